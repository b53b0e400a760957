#pragma once
// What an OBJ editor frame and its two panes ask of the application: the current tool and the
// palette bar's palette, the option values, the main frame's bars, other windows of the
// document, the status bar, context menus and the records of window sizes. Handed to the
// frame and views when they are made; every call has a neutral answer by default (Mark tool,
// palette 0, default options, nothing opened, no stored records).
#include <string>
#include <vector>

#include "charedit/CadCommands.h"
#include "framework/CMainFrame.h"
#include "framework/CPlacement.h"
#include "framework/CSurface.h"
#include "obj/CObjViewRecord.h"

namespace zq {

class CFrameWnd;
class CObjDoc;
class CView;

// Option values the OBJ editor reads (grid, right-click, shortcut and animation pages) and the
// system colours it paints with.
struct ObjViewOptions {
  bool zKeyZooms = true;         // Z and X zoom (else Z picks the zoom tool)
  bool rightButtonZoom = false;  // with the zoom tool the right button zooms out
  bool selectFirst = true;       // the obj "Priority" setting: "Select" (true) or "Drag" (false)
  COLORREF centreLine = RGB(255, 0, 0);
  COLORREF gridLine = RGB(160, 160, 160);
  COLORREF outline = RGB(0, 0, 255);  // the OBJ outlines' hatch
  COLORREF buttonFace = RGB(212, 208, 200);
  COLORREF window = RGB(255, 255, 255);
  COLORREF windowText = RGB(0, 0, 0);
  COLORREF highlight = RGB(0, 120, 215);
  COLORREF highlightText = RGB(255, 255, 255);
};

class IObjViewHost {
public:
  virtual ~IObjViewHost() = default;

  // ---- tools and palette
  virtual int CurrentTool() { return kToolMark; }
  virtual void SelectTool(int /*toolId*/) {}
  // The palette (row) of the palette bar's current palette.
  virtual int CurrentPalette() { return 0; }
  virtual ObjViewOptions Options() { return ObjViewOptions(); }

  // ---- main frame and other windows
  // Keys O and P: show or hide the palette bar / the preview settings bar.
  virtual void TogglePaletteBar() {}
  virtual void TogglePreviewBar() {}
  // "OBJWindow": opens the document's animation window, or activates it.
  virtual void ShowAnimationWindow(CObjDoc& /*doc*/) {}
  // "Animation": a new animation frame for the document.
  virtual void OpenAnimationFrame(CObjDoc& /*doc*/) {}
  // The bar's "Window": another editor frame for the document.
  virtual void OpenEditorFrame(CObjDoc& /*doc*/) {}
  // Brings a frame (of this document or another) to the front.
  virtual void ActivateFrame(CFrameWnd& /*frame*/) {}
  // An editor of the document became the active view (the fixed layout follows OBJs then).
  virtual void EditorActivated(CObjDoc& /*doc*/) {}
  // Closes an editor frame that lost its sequence. Called from inside the frame's own views:
  // the window system closes it once the call has returned.
  virtual void CloseFrameLater(CFrameWnd& /*frame*/) {}
  // The editor pane of the status bar.
  virtual void SetStatusText(const std::string& /*text*/) {}
  // Shows a context menu at a client point of the view; the chosen command, 0 for none.
  virtual int TrackContextMenu(CView& /*view*/, const std::vector<CMenuSpec>& /*items*/, CPoint /*client*/) {
    return 0;
  }

  // ---- window records
  // The record of an opening view: the environment file being loaded ("Ov:"), else the
  // settings ("%s:ObjViewPos%d"); false when neither has one.
  virtual bool StoredViewPlacement(const std::string& /*path*/, int /*viewIndex*/, CPlacement& /*out*/) {
    return false;
  }
  // The zoom and client size (in characters) new windows take while the application keeps
  // the size of the last closed one; false to open at the editor's default size.
  virtual bool NewWindowSize(CObjViewRecord::NewWindowSize& /*out*/) { return false; }
  // A frame closes: its view's record (placement with scroll, zoom and grid) and the size it
  // leaves for new windows.
  virtual void ViewClosing(const std::string& /*path*/, int /*viewIndex*/, const CPlacement& /*placement*/,
                           bool /*treeShown*/, const CObjViewRecord::NewWindowSize& /*size*/) {}
};

// The host of frames and views made without one.
IObjViewHost& NeutralObjViewHost();

}  // namespace zq
