#pragma once
// Shared by the animation and thumbnail tests: stand-ins for the window behind a view, the
// application roles of the two windows and the bar's window, and an animation window (frame,
// bar and view) on a document without a main frame.
#include <memory>
#include <string>
#include <vector>

#include "ObjTestSupport.h"
#include "framework/CDrawContext.h"
#include "obj/CAnimeBar.h"
#include "obj/CAnimeChildFrm.h"
#include "obj/CObjAnimeView.h"
#include "obj/CObjListChildFrm.h"
#include "obj/CObjListView.h"
#include "support/RecordingWindow.h"

namespace zq::test {

struct FakeAnimeHost : IAnimeViewHost {
  AnimeOptions options;
  std::vector<CObjDoc*> editorsOpened;
  int paletteToggles = 0, previewToggles = 0;
  std::vector<std::vector<CMenuSpec>> menus;
  std::vector<CFrameWnd*> closed;
  std::vector<std::string> characterPaths;
  AnimeOptions Options() const override { return options; }
  void OpenObjEditor(CObjDoc& doc) override { editorsOpened.push_back(&doc); }
  void TogglePaletteBar() override { ++paletteToggles; }
  void TogglePreviewBar() override { ++previewToggles; }
  void ShowContextMenu(CView*, const std::vector<CMenuSpec>& items, CPoint) override { menus.push_back(items); }
  std::vector<std::string> OpenCharacterPaths() override { return characterPaths; }
  void CloseFrameLater(CFrameWnd* frame) override { closed.push_back(frame); }
};

struct FakeListHost : IObjListHost {
  AnimeOptions options;
  int firstEditorShows = -1;
  std::vector<int> switched;
  AnimeOptions Options() const override { return options; }
  int FirstEditorSequence(CObjDoc&) override { return firstEditorShows; }
  void SwitchFirstEditor(CObjDoc&, int sequence) override {
    switched.push_back(sequence);
    firstEditorShows = sequence;
  }
};

struct FakeBarSink : CAnimeBar::ISink {
  int changes = 0, focusRequests = 0;
  bool gone = false;
  void BarChanged() override { ++changes; }
  void FocusDuration() override { ++focusRequests; }
  void BarGone() override { gone = true; }
};

// One animation window on `doc`: the frame owns the view; the view claims its animation.
struct AnimeWindow {
  RecordingWindow window;
  FakeBarSink sink;
  std::unique_ptr<CAnimeChildFrm> frame = std::make_unique<CAnimeChildFrm>();
  CObjAnimeView* view = nullptr;

  AnimeWindow(CObjDoc& doc, IAnimeViewHost* host, CSize client = CSize(400, 300)) {
    window.client = client;
    frame->SetDocument(&doc);
    frame->Bar().SetSink(&sink);
    view = static_cast<CObjAnimeView*>(frame->AddView(std::make_unique<CObjAnimeView>(host)));
    view->AttachDocument(&doc);
    view->SetHost(&window);
    frame->OnUpdateFrameTitle();
    view->OnInitialUpdate();
  }
  ~AnimeWindow() {
    if (frame) frame->Bar().SetSink(nullptr);
  }
  CAnimeBar& Bar() { return frame->Bar(); }
  // Frame sequence numbers of the view's animation.
  std::vector<int> Sequences() const {
    std::vector<int> out;
    if (const AnimeData* a = view->Anime())
      for (const AnimeFrame& f : a->frames) out.push_back(f.sequence);
    return out;
  }
  void Close() {
    frame->Bar().SetSink(nullptr);
    frame.reset();
    view = nullptr;
  }
};

// The view painted whole into a surface of its client size, scrolled as it is.
inline CSurface Paint(CView& view, CSize client) {
  CSurface surface(client.cx, client.cy, 0x123456);
  CDrawContext dc(surface);
  const CPoint s = view.GetScrollPosition();
  dc.SetViewportOrg(-s.x, -s.y);
  view.OnDraw(dc);
  return surface;
}

}  // namespace zq::test
