#pragma once
// What screen documents and views ask of the application: the open character documents by
// path, palettes, the preview project and target link, tool state and option values, and the
// broadcasts to the rest of the program. Implemented by the application object; without one
// installed every call has a neutral answer (nothing open, black colours, no target).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "framework/CPlacement.h"
#include "framework/CSurface.h"
#include "framework/Geometry.h"

namespace zq {

class CCadDoc;
class CScrDoc;

// Option values that the screen window reads (grid page, right-click page, shortcut page).
struct ScreenViewOptions {
  COLORREF thickGrid = RGB(0, 255, 0);
  COLORREF thinGrid = RGB(0, 128, 0);
  COLORREF regionColor = RGB(255, 0, 0);
  COLORREF buttonFace = RGB(212, 208, 200);
  bool showRegion = false;   // "Indicate available region"
  int regionX = 0;           // top-left cell of the 30 x 20 region
  int regionY = 0;
  int thickInterval = 8;     // every n-th cell line is thick
  bool zKeyZooms = true;     // Z and X zoom (else Z picks the zoom tool)
  bool rightButtonZoom = false;  // with the zoom tool the right button zooms out
  bool stampDrag = false;    // the stamp spans press cell to pointer cell
};

// "DefaultScrWindow": magnification, position and size in cells of a new screen window.
struct ScreenWindowDefaults {
  int zoom = 3;
  int x = 0;
  int y = 0;
  int width = 20;
  int height = 18;
};

// One entry of the screen window's context menu; an entry with children is a submenu.
struct ScreenMenuItem {
  std::string text;
  int command = 0;
  std::vector<ScreenMenuItem> children;
};

class IScreenAppLink {
public:
  virtual ~IScreenAppLink() = default;

  // ---- documents
  // The open character document with this path (compared without regard to case).
  virtual CCadDoc* FindCharacterDocument(const std::string& /*path*/) { return nullptr; }
  // Full paths of the open character documents, in the order of their document type.
  virtual std::vector<std::string> CharacterDocumentPaths() { return {}; }
  // Opens a character file through the application's ordinary open operation (activating it
  // when it is open already). Only a ".acg" or ".cgx" file is opened; a link naming any other
  // file, or a file being opened already, is not followed.
  virtual void OpenCharacterDocument(const std::string& /*path*/) {}
  // The running number of new screens, for "ZQ-ZTR-CAD%d.ASC": 1, then 2, ...
  virtual int NextNewScreenNumber() { return ++m_newCount; }
  // The set of documents the preview can use changed (refreshes the document list too).
  virtual void DocumentSetChanged() {}
  // A screen file now has another path (Save As).
  virtual void FileRenamed(const std::string& /*oldPath*/, const std::string& /*newPath*/) {}

  // ---- colours
  // The 256 colours (red in the low byte) of the open palette document with this path;
  // false when none is open, and the screen draws black.
  virtual bool PaletteColors(const std::string& /*palettePath*/, std::array<uint32_t, 256>& /*colours*/) {
    return false;
  }
  // The palette (row) of the colour cell selected in the palette bar.
  virtual int SelectedPaletteRow() { return 0; }

  // ---- preview project and target
  // The preview option "Ignore property of all documents": links and palette come from the
  // preview project.
  virtual bool IgnoreDocumentProperties() { return false; }
  virtual std::string PreviewBankPath(int /*slot*/) { return std::string(); }
  virtual void SetPreviewBankPath(int /*slot*/, const std::string& /*path*/) {}
  virtual std::string PreviewBgPalettePath() { return std::string(); }
  // Which bank (0 or 1) renumbering follows while the option is on; other values: none.
  virtual int PreviewBankChoice() { return 0; }
  // The preview project's screen source n (0-3) becomes `path`, with the preview bar refreshed.
  virtual void SetPreviewScreenSource(int /*n*/, const std::string& /*path*/) {}
  // Bit k for every screen block k that shows the screen with exactly this path; 0 while the
  // target is not connected.
  virtual uint32_t PreviewScreenMask(const std::string& /*screenPath*/) { return 0; }
  // Hands one live-update packet to the target transfer.
  virtual void SendLiveUpdate(const Bytes& /*packet*/) {}

  // ---- tools, options, windows
  virtual int CurrentTool() { return 32775; }
  virtual void SelectTool(int /*toolId*/) {}
  // The renumbering setting: screens renumber their cells only while it is 0.
  virtual int RenumberSetting() { return 0; }
  virtual ScreenViewOptions ViewOptions() { return ScreenViewOptions(); }
  virtual ScreenWindowDefaults DefaultScreenWindow() { return ScreenWindowDefaults(); }
  // The placement a new screen view takes: the environment file being loaded ("Sv:%s"), else
  // the settings store ("%s:ScrViewPos%d"); false when neither has one.
  virtual bool StoredViewPlacement(const std::string& /*path*/, int /*viewIndex*/, CPlacement& /*out*/) {
    return false;
  }
  // The stamp pattern in the "ZQ.CADscrdata" layout: the character palette window's while it
  // is open, else that of the open character document named by `link0`. `onlyData` tells that
  // the numbers are already in 8-bit units (a full 8-bit document). False: no pattern.
  virtual bool StampPattern(const std::string& /*link0*/, Bytes& /*pattern*/, bool& /*onlyData*/) {
    return false;
  }
  // Keys O and P: show or hide the palette bar / the preview settings bar.
  virtual void TogglePaletteBar() {}
  virtual void TogglePreviewBar() {}
  // A screen view became active: the character window and the preview follow its link, the
  // fixed layout takes screens as its source.
  virtual void ScreenViewActivated(CScrDoc& /*doc*/) {}
  // The editor pane of the status bar.
  virtual void SetStatusText(const std::string& /*text*/) {}
  // Shows the context menu at a client point of the active screen view; the chosen entry's
  // command goes through the ordinary command routing.
  virtual void ShowContextMenu(const std::vector<ScreenMenuItem>& /*items*/, CPoint /*clientPoint*/) {}

private:
  int m_newCount = 0;
};

IScreenAppLink& ScreenAppLink();
// nullptr restores the neutral link.
void SetScreenAppLink(IScreenAppLink* link);

}  // namespace zq
