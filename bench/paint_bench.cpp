// Painting a character view: a 1920 x 1080 visible region with grids on, at zooms 1, 8 and 16
// (the cells the clip touches, the off-screen image, the grids, one copy to the window).
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "charedit/CCadDoc.h"
#include "charedit/CCadView.h"
#include "framework/CDrawContext.h"
#include "framework/CScriptedPlatform.h"
#include "framework/CSurface.h"

namespace {

struct FixedHost : zq::IViewHost {
  zq::CSize size;
  void Invalidate(const zq::CRect*) override {}
  zq::CSize ClientSize() const override { return size; }
  void ScrollStateChanged() override {}
  void SetCursorShape(int) override {}
  void SetMouseCapture(bool) override {}
};

void BM_PaintCharacterView(benchmark::State& state) {
  zq::ScopedScriptedPlatform platform;
  const int zoom = int(state.range(0));
  zq::CCadDoc doc;
  doc.CreateNew(zq::kBankFourBit);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) doc.Bank().SetPixelEx(x, y, (x ^ y) & 15, false);
  zq::CCadView view;
  FixedHost host;
  host.size = zq::CSize(1920, 1080);
  view.SetHost(&host);
  view.AttachDocument(&doc);
  view.SetZoom(zoom);
  view.SetGridOn(true);
  zq::CSurface surface(host.size.cx, host.size.cy);
  for (auto _ : state) {
    zq::CDrawContext dc(surface);
    view.OnDraw(dc);
    benchmark::DoNotOptimize(surface.Data());
  }
  zq::bench::ReportRatio(state, surface.ByteSize());
  view.DetachDocument();
}
BENCHMARK(BM_PaintCharacterView)->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
