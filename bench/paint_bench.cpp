// Painting a character window: the bank scaled into the window's surface.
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

void BM_PaintCharacterWindow(benchmark::State& state) {
  zq::ScopedScriptedPlatform platform;
  const int zoom = int(state.range(0));
  zq::CCadDoc doc;
  doc.CreateNew(2);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) doc.Bank().SetPixelEx(x, y, (x ^ y) & 15, false);
  zq::CCadView view;
  FixedHost host;
  host.size = zq::CSize(256 * zoom, 256 * zoom);  // the whole bank in view
  view.SetHost(&host);
  view.AttachDocument(&doc);
  view.SetZoom(zoom);
  zq::CSurface surface(host.size.cx, host.size.cy);
  for (auto _ : state) {
    zq::CDrawContext dc(surface);
    view.OnDraw(dc);
    benchmark::DoNotOptimize(surface.Data());
  }
  zq::bench::ReportRatio(state, size_t(host.size.cx) * size_t(host.size.cy) * 4);
  view.DetachDocument();
}
BENCHMARK(BM_PaintCharacterWindow)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
