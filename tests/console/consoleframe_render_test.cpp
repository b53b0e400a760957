/*
 * Tests ConsoleFrame, which draws a ConsoleVideoState, or a CConsole's current state, into ARGB
 * pixels at a tick with the chosen layers. A small scene with two solid backgrounds and a
 * two-frame OBJ animation checks layer hiding, animation timing and ChangesAt. A random full state
 * checks that the output matches DisplayRenderer given the same DisplayInput and the lists from
 * ObjRecordsAt. Other cases cover the startup picture a fresh console shows, how StartupState
 * reads a preview image, and that drawing allocates nothing, counted by replacing the global
 * operator new.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "common/ByteOrder.h"
#include "common/StartupPicture.h"
#include "common/TargetMap.h"
#include "console/CConsole.h"
#include "console/ConsoleFrame.h"

using namespace zq;
using namespace zq::console;

// Counts the program's allocations, so a test can see that drawing a frame makes none. The
// replacements pair malloc with free, which the compiler cannot see through once inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
// Relaxed order is enough: only the total is read, never how it orders with other memory.
std::atomic<size_t> g_allocations{0};
}
void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, so a zero request asks for one byte and keeps new's rule of a
  // non-null result.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Both replaced delete forms free what the replaced new got from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// In the r | g << 5 | b << 10 layout, these are one full component each and a grey of equal
// halves, so each layer is recognisable.
constexpr uint16_t kBg0Colour = 0x001F, kBg1Colour = 0x03E0, kObjColour = 0x7C00, kBackdrop = 0x4210;
// OBJ characters start four character blocks into video memory.
constexpr uint32_t kObjChars = 4 * target::kCharBlockBytes;

// Fills a 16-colour character (32 bytes, 8 x 8 at 4 bits) with one nibble in both halves of every
// byte.
void Solid16(ConsoleVideoState& s, uint32_t at, int nibble) {
  for (uint32_t i = 0; i < 32; ++i) s.videoMemory[at + i] = uint8_t(nibble | (nibble << 4));
}

// BG0 (priority 0) and BG1 (priority 1) each filled with one solid character; slot 0 plays an
// 8 x 8 OBJ that shows at the origin for 5 ticks, then 16 dots to the right for 5 ticks.
ConsoleVideoState Scene() {
  ConsoleVideoState s;
  s.bgPalette[0] = kBackdrop;
  s.bgPalette[1] = kBg0Colour;
  s.bgPalette[2] = kBg1Colour;
  s.objPalette[3] = kObjColour;
  // Characters 1 and 2 use BG colours 1 and 2, and OBJ character 5 uses OBJ colour 3, matching the
  // palette entries set above.
  Solid16(s, 1 * 32, 1);
  Solid16(s, 2 * 32, 2);
  Solid16(s, kObjChars + 5 * 32, 3);
  for (uint32_t cell = 0; cell < 1024; ++cell) {
    // Every cell of screen block 30 names character 1, and every cell of block 31 names character
    // 2.
    PutLE16(s.videoMemory.data() + 30 * target::kScreenBlockBytes + 2 * cell, 1);
    PutLE16(s.videoMemory.data() + 31 * target::kScreenBlockBytes + 2 * cell, 2);
  }
  s.displayControl = 0x1300;  // BG0, BG1 and OBJ on, mode 0
  // The screen block number goes in from bit 8: BG0 reads block 30 and BG1 reads block 31.
  s.bgControl[0] = 30 << 8;
  s.bgControl[1] = (31 << 8) | 1;
  // The third attribute word, 5, names the OBJ character filled at kObjChars + 5 * 32.
  s.objSlots[0].frames = {{5, {{0x0000, 0x0000, 5}}}, {5, {{0x0000, 0x0010, 5}}}};
  s.running = true;
  return s;
}

class ConsoleFrameTest : public ::testing::Test {
protected:
  uint32_t At(int x, int y) const { return pixels[size_t(y) * kDisplayWidth + size_t(x)]; }
  ConsoleFrame frame;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kFramePixels);
};

}  // namespace

TEST_F(ConsoleFrameTest, HiddenLayersLetWhatLiesBehindThemShow) {
  const ConsoleVideoState s = Scene();
  const uint32_t bg0 = DisplayRenderer::ToArgb(kBg0Colour), bg1 = DisplayRenderer::ToArgb(kBg1Colour),
                 obj = DisplayRenderer::ToArgb(kObjColour), back = DisplayRenderer::ToArgb(kBackdrop);
  // At the origin the topmost visible layer among OBJ, BG0 and BG1 shows; elsewhere there is no
  // OBJ, so BG0, then BG1, then the backdrop. BG2 and BG3 are off in the scene, so showing only
  // them with OBJ leaves the backdrop away from the OBJ.
  const struct {
    uint8_t layers;
    uint32_t atOrigin, elsewhere;
  } cases[] = {
      {kFrameAllLayers, obj, bg0},
      {kFrameAllLayers & ~kFrameObj, bg0, bg0},
      {kFrameAllLayers & ~kFrameBg0, obj, bg1},
      {kFrameObj | kFrameBg2 | kFrameBg3, obj, back},
      {kFrameBg1, bg1, bg1},
      {0, back, back},
  };
  for (const auto& c : cases) {
    frame.Render(s, 0, c.layers, pixels);
    EXPECT_EQ(At(kObjOriginX, kObjOriginY), c.atOrigin) << "layers " << int(c.layers);
    // (7, 7) is the OBJ's last dot; one dot right of its first row is already outside it.
    EXPECT_EQ(At(kObjOriginX + 7, kObjOriginY + 7), c.atOrigin) << "layers " << int(c.layers);
    EXPECT_EQ(At(0, 0), c.elsewhere) << "layers " << int(c.layers);
    EXPECT_EQ(At(kObjOriginX + 8, kObjOriginY), c.elsewhere) << "layers " << int(c.layers);
  }
}

TEST_F(ConsoleFrameTest, TheOBJMovesWithTheAnimationAndTheFrameKnowsWhenItWill) {
  const ConsoleVideoState s = Scene();
  const uint32_t bg0 = DisplayRenderer::ToArgb(kBg0Colour), obj = DisplayRenderer::ToArgb(kObjColour);
  // Tick 4 still falls in the first 5-tick frame.
  frame.Render(s, 4, kFrameAllLayers, pixels);
  EXPECT_EQ(At(kObjOriginX, kObjOriginY), obj);
  EXPECT_EQ(At(kObjOriginX + 16, kObjOriginY), bg0);
  // ChangesAt(t) tells whether drawing at tick t gives a different picture from the one just
  // drawn: tick 5 starts frame two, and tick 10 wraps back to frame one.
  EXPECT_FALSE(frame.ChangesAt(0));
  EXPECT_TRUE(frame.ChangesAt(5));
  EXPECT_FALSE(frame.ChangesAt(10));  // round again to the frame shown
  frame.Render(s, 5, kFrameAllLayers, pixels);
  EXPECT_EQ(At(kObjOriginX, kObjOriginY), bg0);
  EXPECT_EQ(At(kObjOriginX + 16, kObjOriginY), obj);
  EXPECT_TRUE(frame.ChangesAt(10));

  // Hidden OBJs, or an animation of one frame, never change with the tick.
  frame.Render(s, 5, kFrameAllLayers & ~kFrameObj, pixels);
  EXPECT_FALSE(frame.ChangesAt(10));
  ConsoleVideoState still = s;
  // Only one frame is left in the animation.
  still.objSlots[0].frames.resize(1);
  frame.Render(still, 0, kFrameAllLayers, pixels);
  EXPECT_FALSE(frame.ChangesAt(7));
}

TEST_F(ConsoleFrameTest, DrawsExactlyWhatTheRendererDrawsFromTheSameState) {
  // Every register, both palettes, all video memory and four animations at once.
  ConsoleVideoState s;
  std::mt19937 random(7);
  // The fixed seed gives the same random state on every run.
  for (uint8_t& b : s.videoMemory) b = uint8_t(random());
  for (size_t i = 0; i < 256; ++i) {
    s.bgPalette[i] = uint16_t(random());
    s.objPalette[i] = uint16_t(random());
  }
  // Every bit of the high byte is set; the low byte is 0.
  s.displayControl = 0xFF00;
  s.bgControl = {0x1C01, 0x1D82, 0x5E03, 0x9F00};
  s.effectWords = {0x1090, 0x60E0, 0x1070, 0x3090, 0x1F3F, 0x3F2F, 0x0011, 0, 0x3E51, 0x0A06, 0x0004};
  for (size_t slot = 0; slot < 4; ++slot)
    for (uint16_t f = 0; f < 3; ++f) {
      // Durations from 1 to 6 differ per slot, so the slots move out of step.
      ObjFrame frame{uint16_t(f + slot + 1), {}};
      for (int e = 0; e < 20; ++e)
        frame.entries.push_back({uint16_t(random() & 0xF3FF), uint16_t(random() & 0xF1FF), uint16_t(random())});
      s.objSlots[slot].frames.push_back(frame);
    }

  // DisplayInput takes the palettes as little-endian bytes while the state holds words, so they
  // are packed here.
  std::array<uint8_t, 0x200> bgPalette, objPalette;
  for (size_t i = 0; i < 256; ++i) {
    PutLE16(bgPalette.data() + 2 * i, s.bgPalette[i]);
    PutLE16(objPalette.data() + 2 * i, s.objPalette[i]);
  }
  DisplayRenderer renderer;
  std::vector<uint32_t> expected(kFramePixels);
  for (uint64_t tick : {0u, 3u, 17u}) {
    // ObjRecordsAt picks each slot's records for this tick; the renderer gets them as its four OBJ
    // lists.
    ObjRecordLists objs = ObjRecordsAt(s, tick);
    DisplayInput in;
    in.videoMemory = s.videoMemory;
    in.bgPalette = bgPalette;
    in.objPalette = objPalette;
    in.displayControl = s.displayControl;
    in.bgControl = s.bgControl;
    in.effects = s.effectWords;
    for (size_t i = 0; i < 4; ++i) in.objLists[i] = objs[i];
    renderer.Render(in, expected);
    frame.Render(s, tick, kFrameAllLayers, pixels);
    EXPECT_EQ(pixels, expected) << "tick " << tick;
  }
}

TEST_F(ConsoleFrameTest, AConsoleShowsTheStartupPictureUntilItsVideoStateFirstChanges) {
  CConsole console;
  std::vector<uint32_t> fresh(kFramePixels);
  // Reference: the startup picture drawn straight from StartupState.
  frame.Render(StartupState(StartupPicture()), 0, kFrameAllLayers, fresh);
  // A fresh console, whose video state was never written, must draw the same.
  frame.Render(console, 0, kFrameAllLayers, pixels);
  EXPECT_EQ(pixels, fresh);
  // The picture has lettering on a gradient: far more than one colour.
  std::vector<uint32_t> colours = pixels;
  std::sort(colours.begin(), colours.end());
  // More than 16 distinct colours remain after sort and unique.
  EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 16);

  // A colour written into the console's own palette is the console's state from then on.
  uint8_t backdrop[2] = {0x1F, 0x00};
  // Bytes 1F 00 are the word 0x001F for BG entry 0; from now on the corners show that backdrop,
  // not the picture.
  ASSERT_TRUE(console.Write(target::kConsolePalette, backdrop, 2));
  frame.Render(console, 0, kFrameAllLayers, pixels);
  EXPECT_EQ(At(0, 0), DisplayRenderer::ToArgb(0x001F));
  EXPECT_EQ(At(239, 159), DisplayRenderer::ToArgb(0x001F));
}

TEST(ConsoleFrameStartup, APreviewImageBecomesAStateWithTheStartupRegisters) {
  Bytes image(target::kImageSize);
  // Neighbouring bytes differ, and the i >> 9 term shifts the pattern every 512 bytes.
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7 + (i >> 9));
  ConsoleVideoState s = StartupState(image);
  EXPECT_TRUE(std::equal(s.videoMemory.begin(), s.videoMemory.end(), image.begin()));
  EXPECT_EQ(s.bgPalette[0], GetLE16(image.data() + target::kImageBgPalette));
  EXPECT_EQ(s.bgPalette[255], GetLE16(image.data() + target::kImageBgPalette + 510));
  EXPECT_EQ(s.objPalette[3], GetLE16(image.data() + target::kImageObjPalette + 6));
  // These register values come from StartupState, not from the image.
  EXPECT_EQ(s.displayControl, 0x0100);
  EXPECT_EQ(s.bgControl, (std::array<uint16_t, 4>{0x0084, 0, 0, 0}));
  EXPECT_TRUE(s.objSlots[0].Empty());

  // A short image fills what it holds; the rest stays zero.
  ConsoleVideoState part = StartupState(std::span(image).first(target::kImageBgPalette + 3));
  EXPECT_EQ(part.videoMemory.back(), image[target::kVideoMemorySize - 1]);
  EXPECT_EQ(part.bgPalette[0], s.bgPalette[0]);
  EXPECT_EQ(part.bgPalette[1], 0);
  EXPECT_EQ(part.objPalette[0], 0);
}

TEST_F(ConsoleFrameTest, DrawingAFrameAllocatesNothing) {
  const ConsoleVideoState s = Scene();
  CConsole console;
  uint8_t colour[2] = {0x10, 0x42};
  ASSERT_TRUE(console.Write(target::kConsolePalette, colour, 2));
  // Both kinds of source are drawn once before counting, so any growth on first use falls outside
  // the count.
  frame.Render(s, 0, kFrameAllLayers, pixels);
  frame.Render(console, 0, kFrameAllLayers, pixels);
  size_t before = g_allocations.load();
  for (uint64_t tick = 0; tick < 20; ++tick) {
    // Alternating layer masks and ticks that cross OBJ frame changes must not allocate either.
    frame.Render(s, tick, tick % 2 ? kFrameAllLayers : kFrameBg0, pixels);
    frame.Render(console, tick, kFrameAllLayers, pixels);
  }
  EXPECT_EQ(g_allocations.load(), before);
}
