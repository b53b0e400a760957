#pragma once
// The display register words the target shows the preview with, built from the project's
// settings and what the screens in the background slots are.
#include <array>
#include <cstdint>
#include <string>

#include "preview/PreviewSettings.h"

namespace zq {

// What a background's control word needs to know of the screen in its slot.
struct PreviewScreenShape {
  int width = 32;  // in characters
  int height = 32;
  bool rotation = false;
  bool colours256 = false;
  std::string characterPath;
};

// Bits 0-2 BG mode, 8 + n BG n shown, 12 any OBJ slot shown, 13 window 0, 14 window 1,
// 15 the OBJ window.
uint16_t DisplayControlWord(const PreviewSettings& s);

// The control word of background n (0 while it is hidden). `screen` is the open screen in its
// slot (null when none is open); `bankPaths` the character sources whose block a screen's
// characters are found in (banks 0-3 are searched, without regard to case).
uint16_t BgControlWord(const PreviewSettings& s, int n, const PreviewScreenShape* screen,
                       const std::array<std::string, 5>& bankPaths);

// The eleven window, mosaic and blending words, in the order the target keeps them.
std::array<uint16_t, 11> EffectWords(const PreviewSettings& s);

}  // namespace zq
