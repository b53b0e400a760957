// One display frame: four text backgrounds, both windows and the OBJ window, alpha blending and
// 128 OBJs, into 240 x 160 pixels of 32 bits.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchRatio.h"
#include "common/TargetMap.h"
#include "console/DisplayRenderer.h"

namespace {

// Writes v little-endian: the low byte at `at`, the high byte at `at + 1`, so 0x1234 becomes 0x34
// then 0x12. There is no bounds check, so the caller keeps `at + 1` inside the vector.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t v) {
  bytes[at] = uint8_t(v);
  bytes[at + 1] = uint8_t(v >> 8);
}

// state.range(0) comes from DenseRange(0, 3) and is the OBJ size code. It is shifted into bits 14
// and 15 of both the first and the second attribute word of every OBJ.
void BM_DisplayFrame(benchmark::State& state) {
  const int objSizeCode = int(state.range(0));
  std::vector<uint8_t> vram(zq::target::kVideoMemorySize);
  // Gives every byte of video memory a varying value, so characters are not blank. For example, i
  // = 32 gives 224 + 1 = 225, and larger values are cut to their low byte.
  for (size_t i = 0; i < vram.size(); ++i) vram[i] = uint8_t(i * 7 + (i >> 5));
  // Maps in screen blocks 24 to 27, characters from block 0.
  for (int n = 0; n < 4; ++n)
    for (int cell = 0; cell < 1024; ++cell)
      Put16(vram, size_t(24 + n) * 0x800 + size_t(cell) * 2, uint16_t((cell * 5 + n) & 0xFFFF));
  std::vector<uint8_t> bgPalette(0x200), objPalette(0x200);
  for (size_t i = 0; i < 0x200; ++i) {
    bgPalette[i] = uint8_t(i * 13);
    objPalette[i] = uint8_t(i * 29);
  }
  std::vector<uint8_t> objs;
  for (int i = 0; i < 128; ++i) {
    // The i % 16 test comes first, so i = 0, 16, 32 and so on get 2 << 10. Other multiples of 5
    // get 1 << 10, and every other OBJ gets 0.
    const uint16_t mode = i % 16 == 0 ? (2 << 10) : i % 5 == 0 ? (1 << 10) : 0;
    const uint16_t a0 = uint16_t(((i * 29) % 176) | mode | (objSizeCode << 14));
    // The subtraction can go negative and the 9-bit mask wraps it: i = 0 gives -16 & 0x1FF =
    // 0x1F0.
    const uint16_t a1 = uint16_t((((i * 13) % 256) - 16) & 0x1FF) | uint16_t(objSizeCode << 14) |
                        uint16_t((i & 3) << 12);
    // The low 10 bits wrap at 1024: i = 28 gives 1036 & 1023 = 12.
    const uint16_t a2 = uint16_t(((i * 37) & 1023) | ((i & 3) << 10) | ((i & 15) << 12));
    // Each word is pushed low byte first, giving six bytes per OBJ and 768 bytes for the 128 OBJs.
    for (uint16_t w : {a0, a1, a2}) {
      objs.push_back(uint8_t(w));
      objs.push_back(uint8_t(w >> 8));
    }
  }
  zq::console::DisplayInput in;
  in.videoMemory = vram;
  in.bgPalette = bgPalette;
  in.objPalette = objPalette;
  in.objLists[0] = objs;
  in.displayControl = 0x1F00 | (1 << 13) | (1 << 14) | (1 << 15);
  for (int n = 0; n < 4; ++n) in.bgControl[size_t(n)] = uint16_t(((24 + n) << 8) | (n & 3) | (n == 3 ? 0x80 : 0));
  in.effects = {0x1090, 0x60E0, 0x1070, 0x3090, 0x1F3F, 0x3F2F, 0, 0, 0x3E51, 0x0A06, 0};

  zq::console::DisplayRenderer renderer;
  std::vector<uint32_t> frame(size_t(zq::console::kDisplayWidth) * zq::console::kDisplayHeight);
  for (auto _ : state) {
    renderer.Render(in, frame);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  // The reference is a memcpy of the whole 32-bit frame, frame.size() × 4 bytes.
  zq::bench::ReportRatio(state, frame.size() * sizeof(uint32_t));
}
// OBJs of 8, 16, 32 and 64 dots square.
BENCHMARK(BM_DisplayFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
