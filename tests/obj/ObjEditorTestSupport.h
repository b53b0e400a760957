#pragma once
// Shared by the OBJ editor tests: an application host that records what the editor asks of
// it, a window of a fixed client size, and editor frames opened as the document type opens
// them.
#include <memory>
#include <string>
#include <vector>

#include "ObjTestSupport.h"
#include "framework/CView.h"
#include "obj/CObjFrame.h"
#include "obj/CObjTree.h"
#include "obj/CObjView.h"
#include "obj/IObjViewHost.h"
#include "obj/ObjCommandIds.h"
#include "support/RecordingWindow.h"

namespace zq::test {

struct FakeViewHost : IObjViewHost {
  int tool = kToolMark;
  int palette = 0;
  ObjViewOptions options;
  int menuAnswer = 0;
  std::vector<CMenuSpec> lastMenu;
  std::vector<CFrameWnd*> activated;
  std::vector<CFrameWnd*> closeRequests;
  int editorFrames = 0;
  int animationWindows = 0;
  std::string status;

  int CurrentTool() override { return tool; }
  void SelectTool(int id) override { tool = id; }
  int CurrentPalette() override { return palette; }
  ObjViewOptions Options() override { return options; }
  void ShowAnimationWindow(CObjDoc&) override { ++animationWindows; }
  void OpenEditorFrame(CObjDoc&) override { ++editorFrames; }
  void ActivateFrame(CFrameWnd& f) override { activated.push_back(&f); }
  void CloseFrameLater(CFrameWnd& f) override { closeRequests.push_back(&f); }
  void SetStatusText(const std::string& text) override { status = text; }
  int TrackContextMenu(CView&, const std::vector<CMenuSpec>& items, CPoint) override {
    lastMenu = items;
    return menuAnswer;
  }
};

// Entries come in selected; most tests start without a selection.
inline void Unselect(CObjDoc& doc) {
  CObjSelection none;
  for (int n = 0; n < doc.SequenceCount(); ++n) doc.ClearSelection(n, none);
}

// A frame with its editor view on `doc`, set up as the document type does it.
struct EditorFrame {
  std::unique_ptr<CObjFrame> frame;
  CObjView* view = nullptr;
  RecordingWindow window{CSize(512, 512)};
  RecordingWindow treeWindow{CSize(512, 512)};

  EditorFrame(CObjDoc& doc, IObjViewHost& host, int start = 0) : frame(std::make_unique<CObjFrame>(&host)) {
    frame->SetDocument(&doc);
    frame->SetStartSequence(start);
    view = static_cast<CObjView*>(frame->AddView(std::make_unique<CObjView>(&host)));
    view->SetHost(&window);
    frame->Tree()->SetHost(&treeWindow);
    view->AttachDocument(&doc);
    frame->OnUpdateFrameTitle();
    view->OnInitialUpdate();
  }
  ~EditorFrame() {
    if (frame) frame->OnDestroy();
  }
  CObjTree& Tree() const { return *frame->Tree(); }
  // The client point of sequence point (x, y) at the view's zoom and scroll position.
  CPoint At(int x, int y) const {
    const CPoint s = view->GetScrollPosition();
    const int z = view->Zoom();
    return CPoint((x + 128) * z - s.x + z / 2, (y + 128) * z - s.y + z / 2);
  }
  void Click(int x, int y, unsigned flags = 0) {
    view->OnLButtonDown(MK_LBUTTON | flags, At(x, y));
    view->OnLButtonUp(flags, At(x, y));
  }
  CCmdUI Update(int id) {
    CCmdUI ui(id);
    view->OnUpdateCommand(ui);
    return ui;
  }
};

}  // namespace zq::test
