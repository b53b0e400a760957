// Writing a rendered screen as PNG: the 128 x 128-cell rotation screen (1024 x 1024 dots) as an
// indexed picture with its palette against the same picture as 24-bit colour. Both report the
// ratio to memcpy of the picture's dots (one byte each), so their ratios compare directly; the
// counter "png_bytes" is the size of the file written.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "charedit/CCadDoc.h"
#include "common/PathRules.h"
#include "common/PngFile.h"
#include "framework/CScriptedPlatform.h"
#include "screen/CScrDoc.h"
#include "screen/ScreenServices.h"

namespace {

constexpr const char* kChars = "/bench/png-chars.acg";

struct PngBenchLink : zq::ICharacterDocuments {
  zq::CCadDoc chars;
  PngBenchLink() {
    chars.CreateNew(3);
    chars.SetPathName(kChars, false);
    // Characters with some structure, as drawn ones have: runs of a colour, a few colours a row.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 128; ++x) chars.Bank().SetPixelEx(x, y, ((x / 3) * 5 + (y / 2) * 11) & 63, false);
  }
  zq::ScreenServices Services() { return zq::ScreenServices().Bind(*this); }
  zq::CCadDoc* FindCharacterDocument(const std::string& path) override {
    return zq::PathEqualNoCase(path, kChars) ? &chars : nullptr;
  }
};

void BM_WriteScreenPng(benchmark::State& state) {
  zq::ScopedScriptedPlatform platform;
  const bool indexed = state.range(0) != 0;
  PngBenchLink link;
  auto doc = std::make_unique<zq::CScrDoc>(link.Services());
  doc->SetModes(128, 128, true, 3);
  doc->SetLinkPath(0, kChars);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      zq::ScrCell c;
      c.character = uint16_t((x * 7 + y * 13) % 256);
      doc->SetCell(x, y, c);
    }
  doc->ComposeAll();
  const zq::CScrMap& map = doc->Map();
  const int w = map.ImageWidth(), h = map.ImageHeight();
  std::vector<uint8_t> values(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) values[size_t(y) * size_t(w) + size_t(x)] = uint8_t(map.ImagePixel(x, y));
  uint32_t table[256];
  // 256 different colours, so that both pictures carry the same information.
  for (int i = 0; i < 256; ++i) table[i] = (uint32_t(i) * 0x9E3779u) & 0xFFFFFFu;
  std::vector<uint32_t> pixels(values.size());
  zq::Bytes out;
  for (auto _ : state) {
    if (indexed) {
      zq::EncodeIndexedPng(w, h, values.data(), w, table, 256, out);
    } else {
      // What the 24-bit render does: each dot through the colour table, then the writer.
      for (size_t i = 0; i < values.size(); ++i) pixels[i] = table[values[i]];
      zq::EncodePng(w, h, pixels.data(), w, out);
    }
    benchmark::DoNotOptimize(out.data());
  }
  zq::bench::ReportRatio(state, values.size());
  state.counters["png_bytes"] = double(out.size());
  state.SetLabel(indexed ? "128x128 rotation, indexed" : "128x128 rotation, 24-bit");
}
BENCHMARK(BM_WriteScreenPng)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
