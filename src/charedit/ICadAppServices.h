#pragma once
// What the character document and view ask of the application: the palettes and the palette
// bar's state, the shared tool state, settings, the broadcasts to screens and OBJs and the
// hand-off of live preview packets. Implemented by CCadApp; without one installed the palette
// questions go to the process's palette bar model, the tool state and settings have their
// documented defaults, there is nothing to notify and the target is not connected.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "charedit/CGridSetting.h"
#include "common/ByteOrder.h"
#include "framework/CPlacement.h"

namespace zq {

class CDclTypeDoc;

class ICadAppServices {
public:
  virtual ~ICadAppServices() = default;

  // ---- palettes and the palette bar
  // Path of the current palette of the palette bar ("" when there is none).
  virtual std::string CurrentPalettePath();
  // The palette bar's current palette document; nullptr when none is open.
  virtual CDclTypeDoc* CurrentPaletteDocument();
  // The open palette document whose path equals `path` (without regard to case).
  virtual CDclTypeDoc* FindPaletteDocument(const std::string& path);
  // Paths of every open palette document, in bar order.
  virtual std::vector<std::string> OpenPalettePaths();
  // Bits per pixel times planes of the display.
  virtual int DisplayBits() const { return 32; }
  // False for the colours marked in the palette bar's drawing grid (transparent in pastes).
  virtual bool IsColorUsable(int index);
  // The selected cell of the drawing grid: column = colour, row = palette.
  virtual void CurrentColor(int& palette, int& colour);
  // Selects a cell of the drawing grid (the eyedropper).
  virtual void SelectColorCell(int column, int row);
  // The Color Change bar's source range and destination start; false when a field is out of
  // range.
  virtual bool GetColorChangeRange(int& low, int& high, int& start) {
    low = 0;
    high = 15;
    start = 16;
    return true;
  }
  // While set, SetRelatedPalette is ignored (the bitmap import fills a palette).
  virtual bool PaletteLinksSuppressed() { return false; }
  // With the preview option that ignores document properties, the preview project supplies
  // the palette name and takes it.
  virtual bool PreviewSuppliesPalette() { return false; }
  virtual std::string PreviewPaletteName() { return std::string(); }
  virtual void SetPreviewPaletteName(const std::string& /*path*/) {}
  // A character document's related palette changed (Properties).
  virtual void PaletteLinkChanged(const std::string& /*documentPath*/) {}

  // ---- tool state
  // The tool the active document applies now (a CadTool), 0 when none.
  virtual int EffectiveTool() { return 0; }
  virtual int PenWidth() { return 1; }
  virtual bool SelectByCharUnit() { return true; }
  virtual bool EyedropperMode() { return false; }
  // The tool last chosen (a CadTool), before the document's selection state is applied.
  virtual int CurrentTool() { return EffectiveTool(); }
  // Chooses a tool as its tool bar button does (ending selections where the tool says so).
  virtual void SelectTool(int /*toolId*/) {}
  // The two mode switches (keys D and I, the right button with the Mark tool).
  virtual void ToggleSelectByCharUnit() {}
  virtual void ToggleEyedropperMode() {}
  // Keys O and P: show or hide the palette bar and the preview settings bar.
  virtual void TogglePaletteBar() {}
  virtual void TogglePreviewBar() {}

  // ---- settings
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

  // ---- window placement and layout
  // While an environment file is being loaded: the fourteen numbers of its view list line
  // that begins with `key` ("Cv:", "Sv:") followed by the document's path. False otherwise.
  virtual bool EnvironmentViewPlacement(const std::string& /*key*/, const std::string& /*path*/, CPlacement& /*out*/) {
    return false;
  }
  // A view took the placement stored as "%s:CharViewPos%d" with an index above 0.
  virtual void StoredViewPlacementTaken(const std::string& /*path*/, int /*index*/) {}
  // A character or screen view of the document was opened (for an environment being
  // collected).
  virtual void ViewOpened(const std::string& /*path*/) {}
  // The fixed window layout: while it is on, frames are placed by it and not limited in size.
  virtual bool FixedLayoutOn() { return false; }
  // Lays out the frames of a kind (1 character, 2 screen) again by the fixed layout.
  virtual void LayOutFixedWindows(int /*kind*/) {}

  // ---- documents
  // 1 for the first new character document of a run, then 2, ...
  virtual int NextNewCharacterNumber() { return ++m_newCount; }
  // The set of documents that the preview can use changed.
  virtual void DocumentSetChanged() {}
  // A document's file was renamed by Save As.
  virtual void FileRenamed(const std::string& /*oldPath*/, const std::string& /*newPath*/) {}
  // Screens and OBJs that use the character file renumber their cells: each old number
  // becomes its new entry (bit 13 toggles the horizontal flip, bit 14 the vertical one).
  virtual void RenumberCharacters(const std::string& /*path*/, const std::vector<int>& /*oldNumbers*/,
                                  const std::vector<int>& /*newNumbers*/) {}
  // Character `number` of the file changed.
  virtual void CharacterChanged(const std::string& /*path*/, int /*number*/) {}
  // Screens and OBJs whose character link names the file repaint their views.
  virtual void RepaintDocumentsUsing(const std::string& /*path*/) {}
  // Any character of the file may have changed, more than the per-character notices carry (a
  // fill over the bank, a revert to the saved file, a large undo, a bit-mode change that moves
  // numbers): screens and OBJs that use the file take every character afresh and repaint.
  virtual void CharacterFileChanged(const std::string& /*path*/) {}

  // ---- preview
  // Bit b set for every preview character block b that shows this file while the target is
  // connected (exact path comparison); 0 otherwise.
  virtual uint32_t PreviewMask(const std::string& /*path*/) { return 0; }
  // A finished live update packet for the target link.
  virtual void SendLiveUpdate(const Bytes& /*packet*/) {}
  // Puts the file into preview slot 0-3 (background blocks) or 4 (OBJ).
  virtual void SetPreviewCharacterSource(int /*slot*/, const std::string& /*path*/) {}

private:
  int m_newCount = 0;
};

ICadAppServices& CadAppServices();
void SetCadAppServices(ICadAppServices* services);

}  // namespace zq
