#pragma once
// The character palette window's frame: its title, and the drop-down list along its top,
// which the window system fills from the document and reports choices to.
#include <functional>

#include "framework/CFrameWnd.h"

namespace zq {

class CChrPaletteDoc;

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

private:
  std::function<void()> m_listObserver;
  std::function<void()> m_goneObserver;
};

}  // namespace zq
