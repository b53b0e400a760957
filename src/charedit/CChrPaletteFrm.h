#pragma once
// The character palette window's frame: its title, and the drop-down list along its top,
// which the window system fills from the document and reports choices to.
#include <functional>

#include "framework/CFrameWnd.h"
#include "framework/Geometry.h"

namespace zq {

class CChrPaletteDoc;

// The window system's side of the frame: its rectangle in the main window's client area,
// moving it, showing it, and the size of that client area.
struct ChrPaletteWindow {
  std::function<CRect()> rect;
  std::function<void(const CRect&)> move;
  std::function<void(bool)> show;
  std::function<CSize()> mainClient;
};

class CChrPaletteFrm : public CFrameWnd {
public:
  // 100 dialog units.
  static constexpr int kListWidthDialogUnits = 100;

  ~CChrPaletteFrm() override;
  void OnUpdateFrameTitle() override;

  CChrPaletteDoc* PaletteDocument() const;
  // The window system's list: told when the document's list or its selection changed.
  void SetListObserver(std::function<void()> observer) { m_listObserver = std::move(observer); }
  // Told once when the frame is destroyed.
  void SetGoneObserver(std::function<void()> observer) { m_goneObserver = std::move(observer); }
  void ListChanged() {
    if (m_listObserver) m_listObserver();
  }
  // The user chose an entry of the list.
  void OnListChoice(int index);

  void SetWindow(ChrPaletteWindow window) { m_window = std::move(window); }
  // The fixed layout switched: on, the window's place is kept and it takes the left 30 % of
  // the main window's client area beside the screen or OBJ editor; off, it goes back.
  void SetFixedLayout(bool on);
  bool InFixedLayout() const { return m_fixed; }
  // The window was moved or sized: while in the fixed layout it is laid out again.
  void OnFrameMoved();
  // The window's rectangle in the fixed layout for a client area of that size.
  static CRect FixedRect(CSize client) { return CRect(0, 0, client.cx * 30 / 100, client.cy); }

private:
  std::function<void()> m_listObserver;
  std::function<void()> m_goneObserver;
  ChrPaletteWindow m_window;
  bool m_fixed = false;
  bool m_layingOut = false;
  CRect m_beforeFixed{0, 0, 0, 0};
};

}  // namespace zq
