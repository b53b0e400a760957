// Composing screens: every cell's character drawn into the composed picture, and the redraw
// after one character changed.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchRatio.h"
#include "charedit/CCadDoc.h"
#include "common/PathRules.h"
#include "framework/CScriptedPlatform.h"
#include "screen/CScrDoc.h"
#include "screen/ScreenServices.h"

namespace {

constexpr const char* kChars = "/bench/chars.acg";

// One open character document, found by its path.
struct BenchLink : zq::ICharacterDocuments {
  zq::CCadDoc chars;
  explicit BenchLink(int kind) {
    chars.CreateNew(kind);
    chars.SetPathName(kChars, false);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) chars.Bank().SetPixelEx(x, y, (x * 3 + y) & 15, false);
  }
  zq::ScreenServices Services() { return zq::ScreenServices().Bind(*this); }
  zq::CCadDoc* FindCharacterDocument(const std::string& path) override {
    return zq::PathEqualNoCase(path, kChars) ? &chars : nullptr;
  }
};

void Fill(zq::CScrDoc& doc) {
  for (int y = 0; y < doc.Height(); ++y)
    for (int x = 0; x < doc.Width(); ++x) {
      zq::ScrCell c;
      c.character = uint16_t((x * 7 + y * 13) % (doc.IsRotation() ? 256 : 1024));
      c.palette = uint8_t((x + y) % 16);
      c.hflip = (x & 1) != 0;
      c.vflip = (y & 2) != 0;
      doc.SetCell(x, y, c);
    }
}

void BM_ComposeScreen(benchmark::State& state) {
  zq::ScopedScriptedPlatform platform;
  const bool rotation = state.range(0) != 0;
  BenchLink link(rotation ? 3 : 2);
  auto doc = std::make_unique<zq::CScrDoc>(link.Services());
  if (rotation) doc->SetModes(128, 128, true, 3);
  doc->SetLinkPath(0, kChars);
  Fill(*doc);
  for (auto _ : state) {
    doc->ComposeAll();
    benchmark::DoNotOptimize(doc->Map().Image());
  }
  zq::bench::ReportRatio(state, size_t(doc->Map().ImageWidth()) * size_t(doc->Map().ImageHeight()));
  state.SetLabel(rotation ? "128x128 rotation" : "64x64 text");
}
BENCHMARK(BM_ComposeScreen)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One character of the linked file changed: only the cells that show it are drawn again; the
// ratio is against the whole composed picture that a full composition would write.
void BM_CharacterChanged(benchmark::State& state) {
  zq::ScopedScriptedPlatform platform;
  BenchLink link(2);
  zq::CScrDoc doc(link.Services());
  doc.SetLinkPath(0, kChars);
  Fill(doc);
  int cells = 0;
  for (int y = 0; y < doc.Height(); ++y)
    for (int x = 0; x < doc.Width(); ++x) cells += doc.Cell(x, y).character == 0x12;
  for (auto _ : state) {
    doc.OnCharacterChanged(kChars, 0x12);
    benchmark::DoNotOptimize(doc.Map().Image());
  }
  zq::bench::ReportRatio(state, size_t(doc.Map().ImageWidth()) * size_t(doc.Map().ImageHeight()));
  state.SetLabel(std::to_string(cells) + " of 4096 cells");
}
BENCHMARK(BM_CharacterChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
