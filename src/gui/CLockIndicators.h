#pragma once
// The status bar's "CAP", "NUM" and "SCRL" panes: dark while their lock is on, greyed while
// it is off. On X11 the keyboard's own indicators are read (XKB, through the X library
// loaded at run time); elsewhere the lock keys pressed in the program are counted.
#include <QObject>
#include <array>

class QLabel;
class QStatusBar;
class QTimer;

namespace zq {

class CLockIndicators : public QObject {
public:
  explicit CLockIndicators(QStatusBar* bar);
  ~CLockIndicators() override;

  // Caps Lock, Num Lock, Scroll Lock as last read.
  bool IsOn(int which) const { return m_on[size_t(which)]; }
  // Reads the keyboard again and shows it.
  void Refresh();
  // Whether the state comes from the keyboard itself (false: from the keys seen).
  bool ReadsKeyboard() const { return m_x11 != nullptr; }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  struct X11;
  void Show();

  std::array<QLabel*, 3> m_labels{};
  std::array<bool, 3> m_on{};
  X11* m_x11 = nullptr;
  QTimer* m_timer = nullptr;
};

}  // namespace zq
