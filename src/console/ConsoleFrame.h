#pragma once
// One picture of the console: its video state drawn at an animation tick, with layers hidden
// on request. The unit's window, its frame requests and the command line all draw through
// this, so they show the same dots.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "console/CConsole.h"
#include "console/ConsoleVideoState.h"
#include "console/DisplayRenderer.h"
#include "console/ObjAnimation.h"

namespace zq::console {

inline constexpr size_t kFramePixels = size_t(kDisplayWidth) * kDisplayHeight;

// Layer bits of a frame's mask: a cleared bit hides the layer.
inline constexpr uint8_t kFrameBg0 = 1 << 0;
inline constexpr uint8_t kFrameBg1 = 1 << 1;
inline constexpr uint8_t kFrameBg2 = 1 << 2;
inline constexpr uint8_t kFrameBg3 = 1 << 3;
inline constexpr uint8_t kFrameObj = 1 << 4;
inline constexpr uint8_t kFrameAllLayers = 0x1F;

// The registers the start-up picture is shown with: BG0 on in mode 0; BG0 with character
// block 1, 256 colours, screen block 0.
inline constexpr uint16_t kStartupDisplayControl = 0x0100;
inline constexpr uint16_t kStartupBg0Control = 0x0084;

// A console state showing a picture in the preview image layout (video memory, BG palette,
// OBJ palette) with the start-up registers. A short image leaves the rest zero.
ConsoleVideoState StartupState(std::span<const uint8_t> previewImage);

class ConsoleFrame {
public:
  ConsoleFrame();

  // Draws `state` at `tick` into 240 x 160 pixels of 0xFFRRGGBB, row after row; an output
  // shorter than a frame gets the pixels that fit.
  void Render(const ConsoleVideoState& state, uint64_t tick, uint8_t layers, std::span<uint32_t> out);
  // Draws what `console` shows, its state held still meanwhile. A console whose video state
  // never changed shows the start-up picture, as the real unit does before any program ran.
  void Render(const CConsole& console, uint64_t tick, uint8_t layers, std::span<uint32_t> out);

  // True when drawing the last state drawn at `tick` would give another picture: some OBJ
  // slot shown then shows another of its frames. Looks at nothing but this object.
  bool ChangesAt(uint64_t tick) const;

private:
  DisplayRenderer m_renderer;
  ObjRecordLists m_objs;
  std::array<uint8_t, 2 * kPaletteColours> m_bgPalette{};
  std::array<uint8_t, 2 * kPaletteColours> m_objPalette{};
  // Per slot: the frames' durations and the frame drawn (-1: none or OBJs hidden).
  std::array<std::vector<uint16_t>, kObjSlotCount> m_durations;
  std::array<int, kObjSlotCount> m_shownFrame{};
};

}  // namespace zq::console
