#pragma once
// What the unit's window shows, without the window: the console's picture at the animation
// clock's tick, the scale, the layers shown and the pause. The window's timer asks Refresh()
// sixty times a second; the picture is drawn again only when something it shows changed.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/CConsole.h"
#include "console/ConsoleFrame.h"
#include "target/unit/CAnimationClock.h"

namespace zq::target {

class CUnitView {
public:
  static constexpr int kMinScale = 1;
  static constexpr int kMaxScale = 6;

  CUnitView(const console::CConsole& console, CAnimationClock& clock, int first, int second);

  int Scale() const { return m_scale; }
  // False, and nothing changes, outside kMinScale to kMaxScale.
  bool SetScale(int scale);
  int PictureWidth() const { return console::kDisplayWidth * m_scale; }
  int PictureHeight() const { return console::kDisplayHeight * m_scale; }

  // Layers by their frame mask bits (console::kFrameBg0 ... kFrameObj).
  uint8_t Layers() const { return m_layers; }
  bool LayerShown(uint8_t layer) const { return (m_layers & layer) != 0; }
  void SetLayerShown(uint8_t layer, bool shown);

  bool Paused() const { return m_clock.Paused(); }
  void SetPaused(bool paused) { m_clock.SetPaused(paused); }
  // One tick on; only while paused.
  void Step() { m_clock.Step(); }
  uint64_t ClockTick() const { return m_clock.Tick(); }

  // Draws the picture again when the console's video state, the frame an animation shows or
  // the layers changed since it was last drawn. True when it drew.
  bool Refresh();
  std::span<const uint32_t> Pixels() const { return m_pixels; }
  // The tick the picture was drawn at.
  uint64_t PictureTick() const { return m_tick; }

  // "ZQ-ZTR unit 1-0", with " (stopped)" while the companion program does not run.
  std::string Title() const;
  // A name for saving the picture: "unit-1-0-tick-42.png".
  std::string FrameFileName() const;

private:
  const console::CConsole& m_console;
  CAnimationClock& m_clock;
  int m_first;
  int m_second;
  int m_scale = 3;
  uint8_t m_layers = console::kFrameAllLayers;
  console::ConsoleFrame m_frame;
  std::vector<uint32_t> m_pixels;
  bool m_stale = true;
  uint64_t m_generation = 0;
  uint64_t m_tick = 0;
  bool m_running = false;
};

}  // namespace zq::target
