#pragma once
// The splash screen: a borderless picture of the program's title, centred over the main
// window; it goes after 2000 ms or at the first key or mouse button pressed anywhere.
#include <QPointer>
#include <QWidget>

class QTimer;

namespace zq {

class CSplashWindow : public QWidget {
public:
  static constexpr int kShowMs = 2000;
  explicit CSplashWindow(QWidget* mainWindow);
  ~CSplashWindow() override;

  // Shows it over the main window; it deletes itself when it closes.
  static CSplashWindow* ShowOver(QWidget* mainWindow);
  // The picture, drawn by code.
  static QImage Picture();

protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  void Finish();

  QPointer<QWidget> m_main;
  QImage m_picture;
  bool m_finished = false;
};

}  // namespace zq
