#pragma once
// Where the editor's transfers land in the development unit's 32-bit address space, and the
// layout of the preview image. The editor writes these areas; the unit (doing the companion
// program's work) reads them. All values little-endian.
#include <cstdint>

namespace zq::target {

// ---- the areas the editor writes
inline constexpr uint32_t kCompanionAddress = 0x00000000;  // the companion file, written once
inline constexpr uint32_t kDisplayControl = 0x08100000;    // 2 bytes
inline constexpr uint32_t kBgControl = 0x08100008;         // 4 x 2 bytes, BG0 to BG3
inline constexpr uint32_t kEffectWords = 0x08100040;       // 11 x 2 bytes: windows, mosaic, blending
inline constexpr uint32_t kEffectWordCount = 11;
inline constexpr uint32_t kPreviewImage = 0x08101000;      // kImageSize bytes
inline constexpr uint32_t kObjDirectory = 0x08119400;      // 4 x 4 bytes: block offsets from here, 0 = none
inline constexpr uint32_t kObjFirstBlockOffset = 16;
inline constexpr uint32_t kMailbox = 0x08E00000;           // one live-update packet per write

// ---- the preview image: video memory, then the BG and OBJ palettes
inline constexpr uint32_t kImageSize = 0x18400;
inline constexpr uint32_t kImageBufferSize = 0x20400;  // the editor builds it zero-filled in this
inline constexpr uint32_t kVideoMemorySize = 0x18000;
inline constexpr uint32_t kCharBlockBytes = 0x4000;   // character block k at k x this, k = 0 to 4
inline constexpr uint32_t kScreenBlockBytes = 0x800;  // screen block s at s x this, s = 0 to 31
inline constexpr uint32_t kImageBgPalette = 0x18000;  // 256 x 16-bit colours
inline constexpr uint32_t kImageObjPalette = 0x18200;
inline constexpr uint32_t kPaletteBytes = 0x200;

// ---- the console's own state inside the unit, readable (and writable) at these addresses
inline constexpr uint32_t kConsoleRegisters = 0x04000000;  // the register words at the offsets above
inline constexpr uint32_t kConsoleRegistersSize = 0x60;
inline constexpr uint32_t kConsolePalette = 0x05000000;    // BG palette, then OBJ palette
inline constexpr uint32_t kConsolePaletteSize = 0x400;
inline constexpr uint32_t kConsoleVideoMemory = 0x06000000;  // kVideoMemorySize bytes

// Slot mask of a full transfer.
inline constexpr uint32_t kMaskCharacterBanks = 0x1F;  // bits 0-4
inline constexpr uint32_t kMaskScreens = 0x1E0;        // bits 5-8
inline constexpr uint32_t kMaskObjSlots = 0x1E00;      // bits 9-12
inline constexpr uint32_t kMaskBgPalette = 1u << 13;
inline constexpr uint32_t kMaskObjPalette = 1u << 14;

}  // namespace zq::target
