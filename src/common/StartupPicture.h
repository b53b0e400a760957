#pragma once
// The picture the target shows from the start of the companion program until the first
// preview: the title lettering on a dark gradient, in the preview image's layout (a 32 x 32
// map in screen block 0, 256-colour characters in character blocks 1 and 2, colours in the
// first 209 BG palette entries, the rest zero).
#include "common/ByteOrder.h"

namespace zq {

inline constexpr uint16_t kStartupBlankTile = 0x01F0;
inline constexpr int kStartupColours = 209;

// The image, kImageSize bytes, built on first use.
const Bytes& StartupPicture();

}  // namespace zq
