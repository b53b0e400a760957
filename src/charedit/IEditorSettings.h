#pragma once
// The editor settings role: option values the character and screen editors read (grid, the
// default windows, keys and right button, condensing and renumbering). The application answers
// from its settings; the defaults read the settings store as it is.
#include <array>

#include "charedit/CGridSetting.h"

namespace zq {

class IEditorSettings {
public:
  virtual ~IEditorSettings() = default;

  virtual CGridSetting GridSetting();
  // The default window of a kind (1 character, 2 screen): zoom, x, y, width and height in
  // characters ("DefaultChrWindow", "DefaultScrWindow").
  virtual std::array<int, 5> DefaultWindow(int kind);
  // "Dynamic sizing" ("DefaultWindow" 1): a closing editor window leaves its zoom, position and
  // size as the defaults of its kind.
  virtual bool DynamicSizing();
  virtual void SetDefaultWindow(int kind, const std::array<int, 5>& values);
  // "ZKeyMode" 1: the Z and X keys zoom; 0: Z picks the zoom tool.
  virtual bool ZKeyZooms();
  // "RButtonSeting": with the Mark tool the right button switches between character unit and
  // 1 dot unit; with the zoom tool it zooms out.
  virtual bool RightClickTogglesCharUnit();
  virtual bool RightClickZoomsOut();
  virtual int CompressMode();
  virtual int CompressOption();
  // The option for renumbering related documents: screens renumber their cells only while it
  // is 0, and 1 or 2 keep OBJ data unchanged.
  virtual int RelatedRenumbering() { return 0; }
  // While set, a character document's related palette is not changed (the bitmap import
  // fills a palette).
  virtual bool PaletteLinksSuppressed() { return false; }
};

IEditorSettings& NeutralEditorSettings();

}  // namespace zq
