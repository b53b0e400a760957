// Drawing an OBJ sequence: 128 entries of 64 x 64 dots into the editor's 256 x 256 8-bit image.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "charedit/CCadDoc.h"
#include "framework/CScriptedPlatform.h"
#include "obj/CObjDoc.h"
#include "obj/ObjServices.h"

namespace {

// Returns the one bound document whatever path is asked for, so the path given to SetBankPath only
// has to be set.
struct BenchLink : zq::ICharacterDocuments {
  zq::CCadDoc* chars = nullptr;
  zq::CCadDoc* FindCharacterDocument(const std::string&) override { return chars; }
};

void BM_RenderSequence128Of64x64(benchmark::State& state) {
  zq::ScopedScriptedPlatform platform;
  zq::CCadDoc chars;
  chars.CreateNew(2);
  // Colour values run (x * 3 + y) & 15, which is 0 to 15. For example, x = 5, y = 2 gives 17 & 15
  // = 1.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) chars.Bank().SetPixelEx(x, y, (x * 3 + y) & 15, false);
  BenchLink link;
  link.chars = &chars;
  {
    zq::CObjDoc doc(zq::ObjServices().Bind(link));
    doc.SetBankPath(0, "/bench/chars.acg");
    for (int i = 0; i < 128; ++i) {
      zq::ObjEntry e;
      e.charNo = uint16_t((i * 37) & 1023);
      e.sizeCode = zq::SizeCode::Make(3, 3).value;
      // Positions run from -128 to 63. For example, i = 20 gives 260 % 192 = 68, and 68 - 128 =
      // -60.
      e.x = (i * 13) % 192 - 128;
      e.y = (i * 29) % 192 - 128;
      e.palette = uint8_t(i & 15);
      e.hFlip = uint8_t(i & 1);
      e.vFlip = uint8_t((i >> 1) & 1);
      doc.AppendEntry(0, e, 0, 0);
    }
    zq::CCharCanvas image;
    image.Create(256, 256, 1, 8, 0);
    for (auto _ : state) {
      bool ok = doc.RenderSequence(0, image, 128, 128);
      benchmark::DoNotOptimize(ok);
      benchmark::DoNotOptimize(image.Bits());
    }
    // The reference is 256 × 256 bytes, one byte per dot of the 8-bit image.
    zq::bench::ReportRatio(state, size_t(256) * 256);
  }
}
BENCHMARK(BM_RenderSequence128Of64x64)->Unit(benchmark::kMicrosecond);

}  // namespace
