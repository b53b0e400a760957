// The OBJ windows' paints: the editor view on a full-HD client at zoom 8 with 128 selected
// OBJs (trackers), also while the selection moves (arrow keys: pending offset) and while it is
// dragged (drop feedback); and the thumbnail list of 256 sequences opened and painted once, at
// the arranged and the maximised window size. Each is reported beside memcpy of the surface
// bytes.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "charedit/CCadDoc.h"
#include "framework/CDataObject.h"
#include "framework/CDrawContext.h"
#include "framework/CScriptedPlatform.h"
#include "framework/CSurface.h"
#include "obj/CObjDoc.h"
#include "obj/CObjFrame.h"
#include "obj/CObjListChildFrm.h"
#include "obj/CObjListView.h"
#include "obj/CObjTree.h"
#include "obj/CObjView.h"
#include "obj/IObjViewHost.h"
#include "obj/ObjServices.h"

namespace {

struct FixedWindow : zq::IViewHost {
  zq::CSize size;
  explicit FixedWindow(zq::CSize s) : size(s) {}
  void Invalidate(const zq::CRect*) override {}
  zq::CSize ClientSize() const override { return size; }
  void ScrollStateChanged() override {}
  void SetCursorShape(int) override {}
  void SetMouseCapture(bool) override {}
};

struct BenchLink : zq::ICharacterDocuments {
  zq::CCadDoc* chars = nullptr;
  zq::CCadDoc* FindCharacterDocument(const std::string&) override { return chars; }
};

// A 4-bit character bank with every dot set, bound to new OBJ documents.
struct Characters {
  zq::CCadDoc chars;
  BenchLink link;
  Characters() {
    chars.CreateNew(2);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) chars.Bank().SetPixelEx(x, y, (x * 3 + y) & 15, false);
    link.chars = &chars;
  }
};

// Entry `i` of a sequence: every width and height, spread over the 256 x 256 area.
zq::ObjEntry SpreadEntry(int i) {
  zq::ObjEntry e;
  e.charNo = uint16_t((i * 37) & 1023);
  e.sizeCode = zq::SizeCode::Make(i & 3, (i >> 2) & 3).Normalized().value;
  e.x = (i * 53) % (256 - e.Size().WidthDots()) - 128;
  e.y = (i * 97) % (256 - e.Size().HeightDots()) - 128;
  e.palette = uint8_t(i & 15);
  e.hFlip = uint8_t(i & 1);
  e.vFlip = uint8_t((i >> 1) & 1);
  return e;
}

// The paint a window asks for: the whole client, scrolled as the view is.
void PaintWhole(zq::CView& view, zq::CSurface& surface) {
  zq::CDrawContext dc(surface);
  const zq::CPoint s = view.GetScrollPosition();
  dc.SetViewportOrg(-s.x, -s.y);
  dc.SetClipRect(surface.Bounds());
  view.OnDraw(dc);
  benchmark::DoNotOptimize(surface.Data());
}

// An editor frame on sequence 0 of 128 selected OBJs, 1920 x 1080 client, zoom 8, grid on.
struct EditorAt8 {
  zq::ScopedScriptedPlatform platform;
  Characters characters;
  zq::IObjViewHost host;
  FixedWindow window{zq::CSize(1920, 1080)};
  FixedWindow treeWindow{zq::CSize(256, 1080)};
  zq::CObjDoc doc{zq::ObjServices().Bind(characters.link)};
  std::unique_ptr<zq::CObjFrame> frame;
  zq::CObjView* view = nullptr;
  zq::CSurface surface{1920, 1080};

  EditorAt8() {
    doc.SetBankPath(0, "/bench/chars.acg");
    for (int i = 0; i < zq::ObjSequence::kMaxEntries; ++i) doc.AppendEntry(0, SpreadEntry(i), 0, 0);
    frame = std::make_unique<zq::CObjFrame>(&host);
    frame->SetDocument(&doc);
    frame->SetStartSequence(0);
    view = static_cast<zq::CObjView*>(frame->AddView(std::make_unique<zq::CObjView>(&host)));
    view->SetHost(&window);
    frame->Tree()->SetHost(&treeWindow);
    view->AttachDocument(&doc);
    frame->OnUpdateFrameTitle();
    view->OnInitialUpdate();
    view->SetGrid(true);
    view->SelectRange(0, zq::ObjSequence::kMaxEntries - 1);
    view->SetZoom(8);
  }
  ~EditorAt8() { frame->OnDestroy(); }
  // The client point of sequence point (x, y).
  zq::CPoint At(int x, int y) const {
    const zq::CPoint s = view->GetScrollPosition();
    return zq::CPoint((x + 128) * 8 - s.x + 4, (y + 128) * 8 - s.y + 4);
  }
};

void BM_PaintObjView(benchmark::State& state) {
  EditorAt8 ed;
  if (ed.view->Selection().Count() != zq::ObjSequence::kMaxEntries) state.SkipWithError("selection not made");
  for (auto _ : state) PaintWhole(*ed.view, ed.surface);
  zq::bench::ReportRatio(state, ed.surface.ByteSize());
}
BENCHMARK(BM_PaintObjView)->Unit(benchmark::kMicrosecond);

// One arrow key step of the selection and the repaint it asks for (the image is rebuilt with
// the pending offset, the trackers follow).
void BM_PaintObjViewMovingSelection(benchmark::State& state) {
  EditorAt8 ed;
  int step = 0;
  for (auto _ : state) {
    ed.view->MoveSelection((step++ & 1) ? -1 : 1, 0);
    PaintWhole(*ed.view, ed.surface);
  }
  if (ed.view->PendingOffset().y != 0) state.SkipWithError("offset lost");
  zq::bench::ReportRatio(state, ed.surface.ByteSize());
}
BENCHMARK(BM_PaintObjViewMovingSelection)->Unit(benchmark::kMicrosecond);

// One mouse step of a drag of the selection within its view and the repaint it asks for (the
// drop feedback moves by a dot each step).
void BM_PaintObjViewDraggingSelection(benchmark::State& state) {
  EditorAt8 ed;
  const zq::ObjEntry first = ed.view->ShownEntry(0);
  const zq::CPoint press = ed.At(first.x + 1, first.y + 1);
  ed.view->OnLButtonDown(zq::MK_LBUTTON, press);
  ed.view->OnMouseMove(zq::MK_LBUTTON, press + zq::CPoint(2 * zq::CObjView::kDragThreshold, 0));
  zq::CDataObject data;
  if (!ed.view->TakePendingDrag(data)) {
    state.SkipWithError("no drag started");
    return;
  }
  ed.view->OnDragEnter(data, 0, press);
  int step = 0;
  for (auto _ : state) {
    const zq::CPoint at = press + zq::CPoint((step++ & 1) ? 0 : 8, 0);
    benchmark::DoNotOptimize(ed.view->OnDragOver(data, 0, at));
    PaintWhole(*ed.view, ed.surface);
  }
  if (ed.view->DragFeedback().IsEmpty()) state.SkipWithError("no feedback");
  ed.view->OnDragLeave();
  ed.view->EndDrag(zq::DROPEFFECT_NONE);
  zq::bench::ReportRatio(state, ed.surface.ByteSize());
}
BENCHMARK(BM_PaintObjViewDraggingSelection)->Unit(benchmark::kMicrosecond);

// ---- thumbnail list

// The list window where the automatic arrangement puts it in a full-HD main window (arg 0), or
// the list maximised there (arg 1).
zq::CSize ListClient(int64_t maximised) {
  const zq::CSize main(1920, 1000);
  if (maximised) return main;
  const zq::CRect r = zq::CObjListChildFrm::ArrangedRect(main, zq::AnimeOptions().cellSize, false);
  return zq::CSize(r.Width(), r.Height());
}

// 256 sequences of 1 to 8 OBJs each.
struct ListDocument {
  zq::ScopedScriptedPlatform platform;
  Characters characters;
  zq::CObjDoc doc{zq::ObjServices().Bind(characters.link)};
  ListDocument() {
    doc.OnNewDocument();
    doc.SetBankPath(0, "/bench/chars.acg");
    while (doc.SequenceCount() < 256) doc.AddSequence();
    for (int n = 0; n < 256; ++n)
      for (int i = 0; i <= n % 8; ++i) doc.AppendEntry(n, SpreadEntry(n * 8 + i), 0, 0);
  }
};

struct ListWindow {
  FixedWindow window;
  std::unique_ptr<zq::CObjListChildFrm> frame = std::make_unique<zq::CObjListChildFrm>();
  zq::CObjListView* view = nullptr;
  ListWindow(zq::CObjDoc& doc, zq::CSize client) : window(client) {
    frame->SetDocument(&doc);
    view = static_cast<zq::CObjListView*>(frame->AddView(std::make_unique<zq::CObjListView>()));
    view->AttachDocument(&doc);
    view->SetHost(&window);
    frame->OnUpdateFrameTitle();
    view->OnInitialUpdate();
  }
};

// Opening the list on a document whose pictures were never drawn: frame, view, layout, the
// previews of the visible cells and the first paint.
void BM_OpenObjList256(benchmark::State& state) {
  ListDocument d;
  const zq::CSize client = ListClient(state.range(0));
  zq::CSurface surface(client.cx, client.cy);
  int columns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    d.doc.DropAllPreviews();
    state.ResumeTiming();
    ListWindow list(d.doc, client);
    PaintWhole(*list.view, surface);
    columns = list.view->Columns();
  }
  state.counters["columns"] = columns;
  zq::bench::ReportRatio(state, surface.ByteSize());
}
BENCHMARK(BM_OpenObjList256)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A repaint of the open list (pictures kept).
void BM_PaintObjList256(benchmark::State& state) {
  ListDocument d;
  const zq::CSize client = ListClient(state.range(0));
  ListWindow list(d.doc, client);
  zq::CSurface surface(client.cx, client.cy);
  for (auto _ : state) PaintWhole(*list.view, surface);
  zq::bench::ReportRatio(state, surface.ByteSize());
}
BENCHMARK(BM_PaintObjList256)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
