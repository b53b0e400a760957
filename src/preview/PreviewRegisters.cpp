/*
 * Packs PreviewSettings into the target's display register words: one display control word, one
 * control word per background and eleven effect words. A background's word also depends on the
 * screen shown in its slot. The anonymous helpers turn six-flag arrays and window edges into bit
 * fields.
 */
#include "preview/PreviewRegisters.h"

#include "common/PathRules.h"

namespace zq {
namespace {

// Six flags as six bits, the first in bit 0.
uint16_t Bits(const SixFlags& flags) {
  uint16_t bits = 0;
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) bits = uint16_t(bits | (1u << i));
  return bits;
}

// A blend target is kept backdrop first; the register wants it last.
uint16_t TargetBits(const SixFlags& t) { return Bits(SixFlags{t[1], t[2], t[3], t[4], t[5], t[0]}); }

// The high edge goes in bits 8-15 and the low edge in bits 0-7, each cut to a byte; for example
// Edges(10, 200) is 0x0AC8.
uint16_t Edges(int high, int low) { return uint16_t((high & 0xFF) << 8 | (low & 0xFF)); }

}  // namespace

uint16_t DisplayControlWord(const PreviewSettings& s) {
  unsigned w = unsigned(s.bgMode) & 7u;
  for (int n = 0; n < 4; ++n)
    if (s.bgEnabled[size_t(n)]) w |= 1u << (8 + n);
  // Bit 12 is a single bit for the whole OBJ layer, so any one of the four enabled OBJ slots sets
  // it.
  for (int enabled : s.objEnabled)
    if (enabled) w |= 1u << 12;
  if (s.window0On) w |= 1u << 13;
  if (s.window1On) w |= 1u << 14;
  if (s.objWindowOn) w |= 1u << 15;
  return uint16_t(w);
}

uint16_t BgControlWord(const PreviewSettings& s, int n, const PreviewScreenShape* screen,
                       const std::array<std::string, 5>& bankPaths) {
  if (n < 0 || n > 3 || !s.bgEnabled[size_t(n)]) return 0;
  unsigned w = unsigned(s.bgPriority[size_t(n)]);
  if (s.bgMosaic[size_t(n)]) w |= 1u << 6;
  w |= (unsigned(s.screenBlocks[size_t(n)]) & 31u) << 8;
  if (screen) {
    for (int bank = 0; bank < 4; ++bank)
      if (!screen->characterPath.empty() && PathEqualNoCase(bankPaths[size_t(bank)], screen->characterPath)) {
        w |= (unsigned(s.characterBlocks[size_t(bank)]) & 3u) << 2;
        break;
      }
    if (screen->colours256) w |= 1u << 7;
    if (screen->rotation) {
      // Rotation screens code their side in bits 14-15: 32 gives 1, 64 gives 2, 128 gives 3, and
      // any other width gives 0. Text screens set bit 14 for a width over 32 and bit 15 for a
      // height over 32, so a 64x32 screen sets only bit 14.
      const unsigned size = screen->width == 32 ? 1 : screen->width == 64 ? 2 : screen->width == 128 ? 3 : 0;
      w |= size << 14;
    } else {
      if (screen->width > 32) w |= 1u << 14;
      if (screen->height > 32) w |= 1u << 15;
    }
  }
  return uint16_t(w);
}

std::array<uint16_t, 11> EffectWords(const PreviewSettings& s) {
  std::array<uint16_t, 11> w{};
  w[0] = Edges(s.window0[0], s.window0[1]);
  w[1] = Edges(s.window1[0], s.window1[1]);
  w[2] = Edges(s.window0[2], s.window0[3]);
  w[3] = Edges(s.window1[2], s.window1[3]);
  // Each register pair holds one six-flag set in its low byte and the other in its high byte.
  w[4] = uint16_t(Bits(s.window0Inside) | Bits(s.window1Inside) << 8);
  w[5] = uint16_t(Bits(s.windowOutside) | Bits(s.objWindowContents) << 8);
  w[6] = uint16_t((s.mosaicBgWidth & 15) | (s.mosaicBgHeight & 15) << 4 | (s.mosaicObjWidth & 15) << 8 |
                  (s.mosaicObjHeight & 15) << 12);
  w[7] = 0;
  // The blend targets fill bits 0-5 and 8-13, each with its backdrop flag moved to bit 5. The
  // effect (0-3) goes in bits 6-7.
  w[8] = uint16_t(TargetBits(s.firstTarget) | (s.blendEffect & 3) << 6 | TargetBits(s.secondTarget) << 8);
  w[9] = uint16_t((s.blendA & 31) | (s.blendB & 31) << 8);
  w[10] = uint16_t(s.brightnessY & 31);
  return w;
}

}  // namespace zq
