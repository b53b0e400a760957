/*
 * Draws the startup picture as colour numbers on a 256 x 256 canvas and converts it into the
 * preview image's layout. Build fills the shown 240 x 160 part with a vertical gradient. It then
 * draws the title twice, first a shadow offset down and right and then the coloured lettering, and
 * adds a two-pixel rule beneath. Next it cuts the canvas into 8 x 8 tiles, stores each distinct
 * non-empty tile once as a 256-colour character, writes the 32 x 32 map of tile numbers, and packs
 * Colours() into 15-bit BG palette entries. StartupPicture caches the result.
 */
#include "common/StartupPicture.h"

#include <algorithm>
#include <array>
#include <map>

#include "common/TargetMap.h"

namespace zq {
namespace {

// Only the top-left 240 x 160 pixels are drawn; the rest of the canvas stays colour 0 and becomes
// blank tiles.
constexpr int kSide = 256;  // the map's 32 x 32 characters, in pixels
constexpr int kShownWidth = 240, kShownHeight = 160;
// Colour numbers: 0 stays black, 1-40 background, 41 shadow, 42-48 rule, 49-208 title, which
// together fill all kStartupColours entries.
constexpr int kBackFirst = 1, kBackCount = 40;  // the background gradient
constexpr int kShadow = 41;
constexpr int kRuleFirst = 42, kRuleCount = 7;  // the rule under the title
constexpr int kTitleFirst = 49, kTitleCount = 160;
// Each glyph pixel becomes a 4 x 4 block, so a letter is 20 x 28 pixels, with kGap pixels between
// letters.
constexpr int kScale = 4, kGap = 4;

// 5 x 7 letters, bit 4 the leftmost pixel.
struct Glyph {
  char letter;
  std::array<uint8_t, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}}, {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
};
constexpr const char kTitle[] = "ZQ-ZTR";

const Glyph& GlyphOf(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.letter == c) return g;
  // Letters missing from kGlyphs draw as the dash entry.
  return kGlyphs[2];
}

// Colours as 8-bit components; the image takes their top five bits.
struct Rgb {
  int r = 0, g = 0, b = 0;
};
constexpr Rgb MakeRgb(int r, int g, int b) { return {r, g, b}; }
// Red goes in bits 0-4, green in 5-9 and blue in 10-14; a component of 248 packs to 31.
uint16_t Pack15(Rgb c) { return uint16_t((c.r >> 3) | ((c.g >> 3) << 5) | ((c.b >> 3) << 10)); }

// Linear step from a at i = 0 to b at i = n - 1, with integer division; n = 1 is guarded and gives
// a.
int Mix(int a, int b, int i, int n) { return a + (b - a) * i / std::max(1, n - 1); }

Rgb Ramp(int i, int n, Rgb a, Rgb b) { return MakeRgb(Mix(a.r, b.r, i, n), Mix(a.g, b.g, i, n), Mix(a.b, b.b, i, n)); }

std::array<Rgb, kStartupColours> Colours() {
  std::array<Rgb, kStartupColours> c{};
  for (int i = 0; i < kBackCount; ++i)
    c[size_t(kBackFirst + i)] = Ramp(i, kBackCount, MakeRgb(0, 0, 32), MakeRgb(48, 8, 88));
  c[kShadow] = MakeRgb(8, 0, 16);
  for (int i = 0; i < kRuleCount; ++i)
    c[size_t(kRuleFirst + i)] = Ramp(i, kRuleCount, MakeRgb(96, 96, 128), MakeRgb(248, 248, 248));
  // Cyan to magenta to gold across the lettering.
  const int half = kTitleCount / 2;
  // The 160 title colours are two 80-entry ramps that both hold magenta at their join.
  for (int i = 0; i < half; ++i) c[size_t(kTitleFirst + i)] = Ramp(i, half, MakeRgb(0, 248, 248), MakeRgb(248, 0, 248));
  for (int i = 0; i < kTitleCount - half; ++i)
    c[size_t(kTitleFirst + half + i)] = Ramp(i, kTitleCount - half, MakeRgb(248, 0, 248), MakeRgb(248, 200, 0));
  return c;
}

using Canvas = std::array<std::array<uint8_t, kSide>, kSide>;

void DrawTitle(Canvas& px, int x0, int y0, int dx, bool shadow) {
  const int letters = int(sizeof kTitle) - 1;
  const int width = letters * 5 * kScale + (letters - 1) * kGap;
  for (int l = 0; l < letters; ++l) {
    const Glyph& g = GlyphOf(kTitle[l]);
    const int gx = x0 + l * (5 * kScale + kGap);
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col) {
        // Bit 4 is column 0, so 0x10 >> col tests the columns left to right.
        if (!(g.rows[size_t(row)] & (0x10 >> col))) continue;
        for (int y = 0; y < kScale; ++y)
          for (int x = 0; x < kScale; ++x) {
            // dx shifts both x and y, so the shadow lands 3 pixels right and down; the farthest
            // pixel is at x 50 + 139 + 3 = 192, y 52 + 27 + 3 = 82, inside the canvas.
            const int px_ = gx + col * kScale + x + dx, py = y0 + row * kScale + y + dx;
            // Colour follows distance from the title's left edge rather than the letter: along 0
            // gives 49, and along 139 gives 49 + 22240 / 140 = 207.
            const int along = std::clamp(px_ - x0, 0, width - 1);
            px[size_t(py)][size_t(px_)] = uint8_t(shadow ? kShadow : kTitleFirst + along * kTitleCount / width);
          }
      }
  }
}

Bytes Build() {
  Canvas px{};
  for (int y = 0; y < kShownHeight; ++y)
    for (int x = 0; x < kShownWidth; ++x)
      px[size_t(y)][size_t(x)] = uint8_t(kBackFirst + y * kBackCount / kShownHeight);
  const int letters = int(sizeof kTitle) - 1;
  const int width = letters * 5 * kScale + (letters - 1) * kGap;
  // width = 6 * 20 + 5 * 4 = 140, so x0 = (240 - 140) / 2 = 50.
  const int x0 = (kShownWidth - width) / 2, y0 = 52;
  // The shadow goes first so that the lettering overwrites it wherever they overlap.
  DrawTitle(px, x0, y0, 3, true);
  DrawTitle(px, x0, y0, 0, false);
  // Two rows, y = 88 and 89, 8 pixels below the letters, shaded left to right through the 7 rule
  // colours.
  for (int x = x0; x < x0 + width; ++x)
    for (int y = y0 + 7 * kScale + 8; y < y0 + 7 * kScale + 10; ++y)
      px[size_t(y)][size_t(x)] = uint8_t(kRuleFirst + (x - x0) * kRuleCount / width);

  Bytes image(target::kImageSize, 0);
  const uint32_t characters = target::kCharBlockBytes;  // character block 1
  // Distinct non-empty tiles are numbered 0, 1, 2 and so on in order of first appearance; a
  // repeated tile reuses its number and is stored once.
  std::map<std::array<uint8_t, 64>, uint16_t> tiles;
  for (int ty = 0; ty < 32; ++ty)
    for (int tx = 0; tx < 32; ++tx) {
      std::array<uint8_t, 64> tile{};
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tile[size_t(y * 8 + x)] = px[size_t(ty * 8 + y)][size_t(tx * 8 + x)];
      uint16_t entry = kStartupBlankTile;
      if (std::any_of(tile.begin(), tile.end(), [](uint8_t v) { return v != 0; })) {
        auto [it, added] = tiles.emplace(tile, uint16_t(tiles.size()));
        entry = it->second;
        // Tile n is stored at character block 1 plus n * 64; 256 tiles fill block 1, and any
        // further tiles continue into block 2.
        if (added) std::copy(tile.begin(), tile.end(), image.begin() + characters + entry * 64u);
      }
      // Map entries start at offset 0 (screen block 0), two bytes each, row by row; 32 x 32
      // entries fill one screen block.
      PutLE16(image.data() + (ty * 32 + tx) * 2, entry);
    }
  const auto colours = Colours();
  for (size_t i = 0; i < colours.size(); ++i)
    PutLE16(image.data() + target::kImageBgPalette + i * 2, Pack15(colours[i]));
  return image;
}

}  // namespace

const Bytes& StartupPicture() {
  // Built once, on the first call; every later call returns the same bytes.
  static const Bytes image = Build();
  return image;
}

}  // namespace zq
