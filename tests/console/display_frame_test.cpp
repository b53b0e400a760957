// The frame as a whole: register blocks, the two output forms, short outputs, and inputs that
// are short, oversized or nonsense, which must render what they can without reading outside.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>

#include "DisplayTestScene.h"

namespace zq::console::test {
namespace {

TEST(DisplayRegisters, ReadFromTheRegisterAreaLayout) {
  std::vector<uint8_t> block(target::kConsoleRegistersSize);
  auto put = [&](size_t at, uint16_t v) { DisplayTestScene::Put16(block, at, v); };
  put(0x00, 0x1F01);
  // Display control sits at 0x00, the background controls at 0x08 + 2n and the eleven effect words
  // at 0x40 + 2n. BG3 thus reads 0x0300 + 0x84 = 0x0384.
  for (int n = 0; n < 4; ++n) put(0x08 + 2 * size_t(n), uint16_t(0x0100 * n + 0x84));
  for (int n = 0; n < 11; ++n) put(0x40 + 2 * size_t(n), uint16_t(0x1000 + n));
  DisplayInput in;
  in.ReadRegisters(block);
  EXPECT_EQ(in.displayControl, 0x1F01);
  EXPECT_EQ(in.bgControl[3], 0x0384);
  EXPECT_EQ(in.effects[0], 0x1000);
  EXPECT_EQ(in.effects[10], 0x100A);

  // Ten bytes reach only display control and BG0 at 0x08. Fields past the block keep their earlier
  // values, 0x7777 and 0x5555, instead of being cleared.
  DisplayInput cut;
  cut.bgControl[1] = 0x7777;
  cut.effects[0] = 0x5555;
  cut.ReadRegisters(std::span(block).first(10));  // display control and BG0 only
  EXPECT_EQ(cut.displayControl, 0x1F01);
  EXPECT_EQ(cut.bgControl[0], 0x0084);
  EXPECT_EQ(cut.bgControl[1], 0x7777);
  EXPECT_EQ(cut.effects[0], 0x5555);
}

// Each five-bit component c becomes (c << 3) | (c >> 2), so 31 gives 255 and 16 gives 0x84. Red,
// in the low bits of the 15-bit colour, moves to bits 16 to 23, and alpha is 0xFF.
TEST(DisplayColours, FiveBitComponentsWidenToEightBits) {
  EXPECT_EQ(DisplayRenderer::ToArgb(0x0000), 0xFF000000u);
  EXPECT_EQ(DisplayRenderer::ToArgb(0x7FFF), 0xFFFFFFFFu);
  EXPECT_EQ(DisplayRenderer::ToArgb(0x001F), 0xFFFF0000u);
  EXPECT_EQ(DisplayRenderer::ToArgb(0x03E0), 0xFF00FF00u);
  EXPECT_EQ(DisplayRenderer::ToArgb(0x7C00), 0xFF0000FFu);
  EXPECT_EQ(DisplayRenderer::ToArgb(Rgb(1, 16, 30)), 0xFF0884F7u);
}

// A busy frame: four text backgrounds, a 256-colour one among them, and OBJs.
void BusyScene(DisplayTestScene& s) {
  for (int n = 0; n < 4; ++n) {
    // Pixels where x + y + n is a multiple of 4 are colour 0, so every layer has holes through
    // which the layers behind it show.
    s.Char16(0, 1 + n, [n](int x, int y) { return (x + y + n) % 4 ? (x * y + n) % 15 + 1 : 0; });
    for (int cell = 0; cell < 32 * 32; ++cell) s.TextEntry(8 + n, cell, uint16_t(((cell + n) % 16) << 12 | (1 + n)));
    s.in.bgControl[size_t(n)] = uint16_t(((8 + n) << 8) | (3 - n));
  }
  for (int ch = 0; ch < 64; ++ch) s.Char16(kObjChars, ch, [ch](int x, int y) { return (x ^ y ^ ch) & 15; });
  // Forty OBJs, with positions spread by multiples of i and with size bits, bits 10 and 11 of the
  // third attribute, and palette row cycling with i.
  for (int i = 0; i < 40; ++i)
    s.Obj(uint16_t((i * 7) % 150 | (i % 4) << 14), uint16_t((i * 13) % 230 | (i % 4) << 14),
          uint16_t(i % 32 | (i % 4) << 10 | (i % 16) << 12));
  // 0x1F00 shows all four backgrounds and OBJs.
  s.in.displayControl = 0x1F00;
}

TEST(DisplayOutput, ArgbFrameIsTheColourFrameWidened) {
  DisplayTestScene s;
  BusyScene(s);
  const std::vector<uint16_t> colours = s.Render();
  std::vector<uint32_t> argb(colours.size());
  // The same input rendered into 32-bit output. Each pixel must equal the 15-bit frame's pixel
  // widened by ToArgb.
  s.renderer->Render(s.in, argb);
  for (size_t i = 0; i < colours.size(); ++i) ASSERT_EQ(argb[i], DisplayRenderer::ToArgb(colours[i])) << i;
}

TEST(DisplayOutput, ShortOutputGetsThePixelsThatFitAndNothingMore) {
  DisplayTestScene s;
  BusyScene(s);
  const std::vector<uint16_t> full = s.Render();
  // The lengths are none, part of a line, exactly one 240-pixel line, one past it and one short of
  // the whole frame. The 50 extra entries must keep 0x12345678, showing nothing is written past n.
  for (size_t n : {size_t(0), size_t(100), size_t(240), size_t(241), size_t(240 * 160 - 1)}) {
    std::vector<uint32_t> out(n + 50, 0x12345678u);
    s.renderer->Render(s.in, std::span(out).first(n));
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(out[i], DisplayRenderer::ToArgb(full[i])) << n << " " << i;
    for (size_t i = n; i < out.size(); ++i) ASSERT_EQ(out[i], 0x12345678u) << n << " " << i;
  }
}

struct HostileCase {
  const char* name;
  std::function<void(DisplayTestScene&)> change;  // applied to the scene's input after it is set up
  std::function<void(const DisplayTestScene&)> check;
};

// Runs the busy scene with one hostile change and leaves the frame in s.frame.
void RenderChanged(DisplayTestScene& s, const HostileCase& c) {
  BusyScene(s);
  s.Render();
  c.change(s);
  s.renderer->Render15(s.in, s.frame);
}

void EveryPixel(const DisplayTestScene& s, uint16_t colour) {
  for (size_t i = 0; i < s.frame.size(); ++i) ASSERT_EQ(s.frame[i], colour) << i;
}

std::vector<uint8_t> gLong(0x20000, 0xFF);
// Three thousand six-byte entries of random bytes. The fixed seed 7 makes every run see the same
// bytes.
std::vector<uint8_t> gGarbage = [] {
  std::vector<uint8_t> bytes(6 * 3000);
  std::mt19937 random(7);
  for (auto& b : bytes) b = uint8_t(random());
  return bytes;
}();

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, RendersWhatItCan) {
  DisplayTestScene s;
  RenderChanged(s, GetParam());
  GetParam().check(s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileInput,
    ::testing::Values(HostileCase{"no_video_memory", [](DisplayTestScene& s) { s.in.videoMemory = {}; },
                                  [](const DisplayTestScene& s) { EveryPixel(s, s.Backdrop()); }},
                      HostileCase{"video_memory_without_obj_characters",
                                  [](DisplayTestScene& s) {
                                    // Video memory ends where OBJ characters begin and only OBJs
                                    // are shown, so nothing can be drawn.
                                    s.in.videoMemory = std::span(s.vram).first(kObjChars);
                                    s.in.displayControl = 0x1000;
                                  },
                                  [](const DisplayTestScene& s) { EveryPixel(s, s.Backdrop()); }},
                      HostileCase{"no_palettes",
                                  [](DisplayTestScene& s) {
                                    // With both palettes empty even the backdrop has no colour,
                                    // and every pixel comes out as 0.
                                    s.in.bgPalette = {};
                                    s.in.objPalette = {};
                                  },
                                  [](const DisplayTestScene& s) { EveryPixel(s, 0); }},
                      HostileCase{"palettes_of_three_bytes",
                                  [](DisplayTestScene& s) {
                                    // Three bytes hold palette entry 0 but not a whole entry 1.
                                    // With nothing shown, every pixel is that entry.
                                    s.in.bgPalette = std::span(s.bgPalette).first(3);
                                    s.in.objPalette = std::span(s.objPalette).first(3);
                                    s.in.displayControl = 0;
                                  },
                                  [](const DisplayTestScene& s) { EveryPixel(s, Tint(0)); }},
                      HostileCase{"obj_list_of_five_bytes",
                                  [](DisplayTestScene& s) {
                                    // Five bytes, one short of the six that an OBJ entry takes in
                                    // last(6) further on, so no OBJ is read.
                                    s.in.objLists[0] = std::span(s.objs).first(5);
                                    s.in.displayControl = 0x1000;
                                  },
                                  [](const DisplayTestScene& s) { EveryPixel(s, s.Backdrop()); }},
                      HostileCase{"bg_characters_past_the_end",
                                  [](DisplayTestScene& s) {
                                    // Every cell uses character 1023, whose 64 bytes start at
                                    // 0xC000 + 1023 * 64 = 0x1BFC0. The check expects only
                                    // backdrop.
                                    s.FillTextMap(8, 0x03FF);
                                    s.in.bgControl[0] = (3 << 2) | (1 << 7) | (8 << 8);  // 256 colours from 0xC000
                                    s.in.displayControl = 0x0100;
                                  },
                                  [](const DisplayTestScene& s) { EveryPixel(s, s.Backdrop()); }},
                      HostileCase{"screen_blocks_past_the_end",
                                  [](DisplayTestScene& s) {
                                    s.in.bgControl[0] = (31 << 8) | (3 << 14);
                                    s.in.bgOffset[0] = {256, 256};  // the fourth block: 0x11800 onwards holds OBJ data
                                    // Video memory ends at 0xFF00, inside screen block 31 at
                                    // 0xF800, so the block the offsets bring on screen lies beyond
                                    // it.
                                    s.in.videoMemory = std::span(s.vram).first(0xFF00);
                                    s.in.displayControl = 0x0100;
                                  },
                                  [](const DisplayTestScene& s) { EveryPixel(s, s.Backdrop()); }},
                      HostileCase{"video_memory_longer_than_the_console_has",
                                  [](DisplayTestScene& s) {
                                    std::copy(s.vram.begin(), s.vram.end(), gLong.begin());
                                    // These 32 bytes before 0x18000 hold the upper four rows of
                                    // the 256-colour character the OBJ uses. Rows 4 to 7 would
                                    // come from 0x18000 onwards, where gLong still holds 0xFF, yet
                                    // the checks expect backdrop there.
                                    std::fill(gLong.begin() + 0x17FE0, gLong.begin() + 0x18000, uint8_t(9));
                                    s.in.videoMemory = gLong;
                                    s.in.objLists[0] = {};
                                    s.Obj(1 << 13, 0, 1023);  // 256 colours: its lower half would lie past the end
                                    // The list at index 1 holds only the six bytes of the OBJ just
                                    // added, since the list at index 0 was emptied.
                                    s.in.objLists[1] = std::span(s.objs).last(6);
                                    s.in.displayControl = 0x1000;
                                  },
                                  [](const DisplayTestScene& s) {
                                    EXPECT_EQ(s.At(0, 3), Tint(256 + 9));
                                    EXPECT_EQ(s.At(0, 4), s.Backdrop());
                                    EXPECT_EQ(s.At(7, 7), s.Backdrop());
                                  }},
                      HostileCase{"extreme_offsets",
                                  [](DisplayTestScene& s) {
                                    // INT32_MIN is a multiple of 256, so BG0's map, which repeats
                                    // every 256 dots, looks unscrolled. The check compares against
                                    // a fresh busy scene showing BG0 alone with no offset.
                                    s.in.bgOffset = {DisplayOffset{INT32_MIN, INT32_MIN},
                                                     DisplayOffset{INT32_MAX, INT32_MAX},
                                                     DisplayOffset{INT32_MIN, INT32_MAX},
                                                     DisplayOffset{INT32_MAX, INT32_MIN}};
                                    s.in.displayControl = 0x0100;  // BG0: the 256-dot map repeats onto itself
                                  },
                                  [](const DisplayTestScene& s) {
                                    DisplayTestScene plain;
                                    BusyScene(plain);
                                    plain.in.displayControl = 0x0100;
                                    EXPECT_EQ(plain.Render(), s.frame);
                                  }},
                      HostileCase{"extreme_offsets_on_rotation_maps",
                                  [](DisplayTestScene& s) {
                                    // Mode 2 with BG2 and BG3 shown. Rotation maps do not repeat,
                                    // so offsets this large move both entirely off screen.
                                    s.in.bgOffset[2] = {INT32_MAX, INT32_MIN};
                                    s.in.bgOffset[3] = {INT32_MIN, INT32_MAX};
                                    s.in.displayControl = 0x0C02;
                                  },
                                  [](const DisplayTestScene& s) { EveryPixel(s, s.Backdrop()); }},
                      HostileCase{"every_register_bit_set",
                                  [](DisplayTestScene& s) {
                                    // With every bit set the picture is not predicted. The check
                                    // only requires each pixel to stay within 15 bits.
                                    s.in.displayControl = 0xFFFF;
                                    s.in.bgControl.fill(0xFFFF);
                                    s.in.effects.fill(0xFFFF);
                                  },
                                  [](const DisplayTestScene& s) {
                                    for (uint16_t c : s.frame) ASSERT_EQ(c & 0x8000, 0);
                                  }},
                      HostileCase{"thousands_of_garbage_objs",
                                  [](DisplayTestScene& s) {
                                    // Every OBJ list gets the 3000 random entries, with OBJs, the
                                    // OBJ window and all four backgrounds shown, and every mosaic
                                    // nibble at its largest.
                                    s.in.objLists.fill(gGarbage);
                                    s.in.displayControl = 0x9000 | 0x0F00;
                                    s.in.effects[6] = 0xFFFF;
                                  },
                                  [](const DisplayTestScene& s) {
                                    for (uint16_t c : s.frame) ASSERT_EQ(c & 0x8000, 0);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zq::console::test
