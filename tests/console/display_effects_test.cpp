// Windows and colour effects: window areas, their edges and precedence, the OBJ window, alpha
// blending, brighter and darker with their targets and coefficients, semi-transparent OBJs.
#include <gtest/gtest.h>

#include "DisplayTestScene.h"

namespace zq::console::test {
namespace {

// Display control bits for window 0, window 1, the OBJ window and OBJs, ORed onto each test's mode
// and background bits.
constexpr uint16_t kWin0 = 1 << 13;
constexpr uint16_t kWin1 = 1 << 14;
constexpr uint16_t kObjWin = 1 << 15;
constexpr uint16_t kObjOn = 1 << 12;

enum Seen { kBg0, kBg1, kBg2, kNothing };

// h0 and h1 are the horizontal edges and v0 and v1 the vertical edges of windows 0 and 1, written
// to effects[0] to effects[3]. Each probe names the layer expected at one point.
struct WindowCase {
  const char* name;
  uint16_t displayControl;
  uint16_t h0, h1, v0, v1;
  struct Probe {
    int x, y;
    Seen seen;
  } probes[6];
};

class Windows : public ::testing::TestWithParam<WindowCase> {};

// Three full-screen backgrounds, BG0 in front. Window 0 shows BG2, window 1 BG0, the OBJ
// window nothing, and outside shows BG1 and BG2; with no window everything shows.
TEST_P(Windows, EachPixelTakesTheFirstWindowItLiesIn) {
  const WindowCase& c = GetParam();
  DisplayTestScene s;
  s.Solid16(0, 1, 1);
  for (int n = 0; n < 3; ++n) {
    // Every cell holds character 1 with palette row 1 + n, so BG n shows Tint(16 * (1 + n) + 1),
    // the colours checked below.
    s.FillTextMap(8 + n, uint16_t(((1 + n) << 12) | 1));
    // The low bits take n, so BG0 gets the lowest value. Where all three backgrounds show, the
    // cases expect BG0.
    s.in.bgControl[size_t(n)] = uint16_t(((8 + n) << 8) | n);
  }
  // Fills the four characters that the 16 x 16 shape at character 0 takes, so the OBJ window
  // covers x and y 50 to 65 without holes. The probes at (52, 52) and (65, 65) lie inside it.
  for (int ch : {0, 1, 32, 33}) s.Solid16(kObjChars, ch, 2);
  // Bit 11 of the first attribute makes this OBJ a window shape rather than a drawn sprite. With
  // windows off, (52, 52) still shows BG0.
  s.Obj(uint16_t(50 | (1 << 11) | (1 << 14)), uint16_t(50 | (1 << 14)), 0);  // 16 x 16 OBJ window shape
  s.in.displayControl = uint16_t(0x0700 | kObjOn | c.displayControl);
  // An edge word holds the first position in its high byte and the end, excluded, in its low byte,
  // so 0x0A14 covers 10 to 19. When the first is larger, the window wraps: 0xE60A covers 230 to
  // 239 and 0 to 9.
  s.in.effects[0] = c.h0;
  s.in.effects[1] = c.h1;
  s.in.effects[2] = c.v0;
  s.in.effects[3] = c.v1;
  // Bit n of each byte enables BG n. Window 0 (0x04) shows BG2 and window 1 (0x01) shows BG0. On
  // the next line, outside (0x06) shows BG1 and BG2, and the OBJ window (0x00) shows nothing.
  s.in.effects[4] = 0x0104;
  s.in.effects[5] = 0x0006;
  s.Render();
  const uint16_t colours[] = {Tint(16 + 1), Tint(32 + 1), Tint(48 + 1), s.Backdrop()};
  for (const auto& p : c.probes) EXPECT_EQ(s.At(p.x, p.y), colours[p.seen]) << c.name << " at " << p.x << "," << p.y;
}

// Where windows overlap, window 0 wins over window 1 (x 25) and window 1 wins over the OBJ window
// (57, 52). A vertical word of 0x00A0 covers every line.
INSTANTIATE_TEST_SUITE_P(
    Cases, Windows,
    ::testing::Values(
        WindowCase{"edges",
                   kWin0,
                   0x0A14,
                   0,
                   0x050F,
                   0,
                   {{10, 5, kBg2}, {19, 14, kBg2}, {20, 5, kBg1}, {9, 5, kBg1}, {10, 15, kBg1}, {10, 4, kBg1}}},
        WindowCase{"wrapping edges",
                   kWin0,
                   0xE60A,
                   0,
                   0x9605,
                   0,
                   {{235, 155, kBg2}, {5, 2, kBg2}, {235, 2, kBg2}, {10, 2, kBg1}, {100, 155, kBg1}, {235, 100, kBg1}}},
        WindowCase{"window 0 over window 1",
                   kWin0 | kWin1,
                   0x0A1E,
                   0x1428,
                   0x00A0,
                   0x00A0,
                   {{15, 0, kBg2}, {25, 0, kBg2}, {35, 0, kBg0}, {45, 0, kBg1}, {39, 159, kBg0}, {40, 159, kBg1}}},
        WindowCase{
            "window 1 over the OBJ window",
            kWin1 | kObjWin,
            0,
            0x383C,
            0,
            0x00A0,
            {{52, 52, kNothing}, {57, 52, kBg0}, {65, 65, kNothing}, {66, 52, kBg1}, {52, 49, kBg1}, {0, 0, kBg1}}},
        WindowCase{"windows off",
                   0,
                   0x0A14,
                   0x0A14,
                   0x050F,
                   0x050F,
                   {{10, 5, kBg0}, {52, 52, kBg0}, {100, 100, kBg0}, {0, 0, kBg0}, {239, 159, kBg0}, {19, 14, kBg0}}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

constexpr uint16_t kC1 = Rgb(20, 10, 0);  // BG0, front, rows 0 to 79
constexpr uint16_t kC2 = Rgb(20, 4, 31);  // BG1, behind, columns 0 to 119
constexpr uint16_t kBd = Rgb(0, 20, 10);  // backdrop

struct BlendCase {
  const char* name;
  uint16_t blend, alpha, brightness;
  uint16_t overBg1, overBackdrop, backdrop, bg1Alone;
};

class Blending : public ::testing::TestWithParam<BlendCase> {};

void BlendScene(DisplayTestScene& s) {
  s.BgColour(0, kBd);
  s.BgColour(17, kC1);
  s.BgColour(33, kC2);
  s.Solid16(0, 1, 1);
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 32; ++col) s.TextEntry(8, row * 32 + col, 0x1001);
  for (int row = 0; row < 32; ++row)
    for (int col = 0; col < 15; ++col) s.TextEntry(9, row * 32 + col, 0x2001);
  s.in.bgControl[0] = 8 << 8;
  s.in.bgControl[1] = (9 << 8) | 1;
  s.in.displayControl = 0x0300;
}

TEST_P(Blending, TopPixelWithThePixelDirectlyBelow) {
  const BlendCase& c = GetParam();
  DisplayTestScene s;
  BlendScene(s);
  s.in.effects[8] = c.blend;
  s.in.effects[9] = c.alpha;
  s.in.effects[10] = c.brightness;
  s.Render();
  EXPECT_EQ(s.At(50, 20), c.overBg1);
  EXPECT_EQ(s.At(200, 20), c.overBackdrop);
  EXPECT_EQ(s.At(200, 100), c.backdrop);
  EXPECT_EQ(s.At(50, 100), c.bg1Alone);
}

// In a blend word, the low byte picks first targets (bit 5 is the backdrop), bits 6 and 7 pick the
// effect (1 alpha, 2 brighter, 3 darker) and the high byte picks second targets. For
// alpha_onto_bg1, (20, 10, 0) and (20, 4, 31) at 8 and 8 give (20, 7, 15), truncating 15.5.
// Brighter at 8 turns 20 into 20 + 11 * 8 / 16 = 25.
INSTANTIATE_TEST_SUITE_P(
    Cases, Blending,
    ::testing::Values(BlendCase{"none", 0x3F3F, 0x0808, 8, kC1, kC1, kBd, kC2},
                      BlendCase{"alpha_onto_bg1", 0x0241, 0x0808, 0, Rgb(20, 7, 15), kC1, kBd, kC2},
                      BlendCase{"alpha_onto_backdrop", 0x2041, 0x0808, 0, kC1, Rgb(10, 15, 5), kBd, kC2},
                      BlendCase{"alpha_sums_clamp_at_31", 0x2243, 0x1010, 0, Rgb(31, 14, 31), Rgb(20, 30, 10), kBd,
                                Rgb(20, 24, 31)},
                      BlendCase{"alpha_coefficients_cap_at_16", 0x0241, 0x141F, 0, Rgb(31, 14, 31), kC1, kBd, kC2},
                      BlendCase{"alpha_17_acts_as_16", 0x0241, 0x0011, 0, kC1, kC1, kBd, kC2},
                      BlendCase{"alpha_needs_a_first_target", 0x2242, 0x0808, 0, kC1, kC1, kBd, Rgb(10, 12, 20)},
                      BlendCase{"brighter", 0x00A1, 0, 8, Rgb(25, 20, 15), Rgb(25, 20, 15), Rgb(15, 25, 20), kC2},
                      BlendCase{"brighter_caps_at_16", 0x0081, 0, 20, 0x7FFF, 0x7FFF, kBd, kC2},
                      BlendCase{"darker", 0x00C2, 0, 4, kC1, kC1, kBd, Rgb(15, 3, 24)},
                      BlendCase{"darker_caps_at_16", 0x00C1, 0, 31, 0, 0, kBd, kC2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Blending, WindowWithoutTheEffectBitKeepsColoursPlain) {
  DisplayTestScene s;
  BlendScene(s);
  s.in.displayControl |= kWin0;
  s.in.effects[0] = 0x0064;  // x 0 to 99
  s.in.effects[2] = 0x00A0;
  // Inside window 0 bits 0 to 4 are set but not bit 5, so (50, 20) keeps kC1. Outside, bit 5 is
  // set and BG0 is brightened fully to white.
  s.in.effects[4] = 0x001F;  // everything but the effect
  s.in.effects[5] = 0x003F;
  s.in.effects[8] = 0x0081;
  s.in.effects[10] = 16;
  s.Render();
  EXPECT_EQ(s.At(50, 20), kC1);
  EXPECT_EQ(s.At(200, 20), 0x7FFF);
}

struct SemiCase {
  const char* name;
  uint16_t objMode;  // ObjAttr0 bits 10-11
  uint16_t blend, alpha, brightness;
  bool effectWindow;
  uint16_t expected;
};

class SemiTransparentObj : public ::testing::TestWithParam<SemiCase> {};

constexpr uint16_t kObjColour = Rgb(0, 31, 16);

TEST_P(SemiTransparentObj, BlendsOntoASecondTargetWhateverTheEffect) {
  const SemiCase& c = GetParam();
  DisplayTestScene s;
  BlendScene(s);
  s.ObjColour(1, kObjColour);
  s.Solid16(kObjChars, 0, 1);
  // An 8 x 8 OBJ of colour 1 at x 16, y 16, lying over BG0 where (20, 20) is probed.
  s.Obj(uint16_t(16 | c.objMode), 16, 0);
  s.in.displayControl |= kObjOn;
  if (!c.effectWindow) {
    s.in.displayControl |= kWin0;
    s.in.effects[0] = 0x00F0;
    s.in.effects[2] = 0x00A0;
    s.in.effects[4] = 0x001F;
  }
  s.in.effects[8] = c.blend;
  s.in.effects[9] = c.alpha;
  s.in.effects[10] = c.brightness;
  s.Render();
  EXPECT_EQ(s.At(20, 20), c.expected);
}

// A semi-transparent OBJ blends with alpha whatever effect is chosen, as long as the pixel below
// is a second target; over_brighter gives (0 * 4 + 20 * 12) / 16 = 15 for red. Otherwise the
// chosen effect applies if the OBJ is a first target, as in falls_back_to_darker.
INSTANTIATE_TEST_SUITE_P(
    Cases, SemiTransparentObj,
    ::testing::Values(SemiCase{"no_effect_set", 1 << 10, 0x0100, 0x0808, 0, true, Rgb(10, 20, 8)},
                      SemiCase{"over_brighter", 1 << 10, 0x0190, 0x0C04, 16, true, Rgb(15, 15, 4)},
                      SemiCase{"below_not_second_target", 1 << 10, 0x0200, 0x0808, 0, true, kObjColour},
                      SemiCase{"falls_back_to_darker", 1 << 10, 0x02D0, 0x0808, 16, true, 0},
                      SemiCase{"window_turns_it_off", 1 << 10, 0x0100, 0x0808, 0, false, kObjColour},
                      SemiCase{"plain_obj_needs_alpha", 0, 0x0100, 0x0808, 0, true, kObjColour},
                      SemiCase{"plain_obj_first_target", 0, 0x0150, 0x0808, 0, true, Rgb(10, 20, 8)},
                      SemiCase{"obj_window_shape_is_not_drawn", 1 << 11, 0x0100, 0x0808, 0, true, kC1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zq::console::test
