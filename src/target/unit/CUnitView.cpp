/*
 * Keeps the window's view state and decides in Refresh whether to redraw: when the layers changed,
 * when the console's generation moved, or when the frame reports that the tick changes the
 * picture. Title shows the running state read at the last redraw that followed such a change.
 */
#include "target/unit/CUnitView.h"

namespace zq::target {

CUnitView::CUnitView(const console::CConsole& console, CAnimationClock& clock, int first, int second)
    : m_console(console), m_clock(clock), m_first(first), m_second(second), m_pixels(console::kFramePixels) {}

bool CUnitView::SetScale(int scale) {
  if (scale < kMinScale || scale > kMaxScale) return false;
  m_scale = scale;
  return true;
}

void CUnitView::SetLayerShown(uint8_t layer, bool shown) {
  // Bits outside kFrameAllLayers are dropped. Showing a layer already shown leaves the mask equal
  // and asks for no redraw.
  uint8_t layers = uint8_t(shown ? m_layers | layer : m_layers & ~layer) & console::kFrameAllLayers;
  if (layers == m_layers) return;
  m_layers = layers;
  m_stale = true;
}

bool CUnitView::Refresh() {
  // The generation is read before the state, so a change that lands while drawing is drawn
  // on the next round.
  uint64_t generation = m_console.Generation();
  uint64_t tick = m_clock.Tick();
  if (!m_stale && generation == m_generation && !m_frame.ChangesAt(tick)) return false;
  if (m_stale || generation != m_generation) m_running = m_console.Running();
  m_frame.Render(m_console, tick, m_layers, m_pixels);
  m_stale = false;
  m_generation = generation;
  m_tick = tick;
  return true;
}

std::string CUnitView::Title() const {
  std::string title = "ZQ-ZTR unit " + std::to_string(m_first) + "-" + std::to_string(m_second);
  return m_running ? title : title + " (stopped)";
}

std::string CUnitView::FrameFileName() const {
  return "unit-" + std::to_string(m_first) + "-" + std::to_string(m_second) + "-tick-" + std::to_string(m_tick) +
         ".png";
}

}  // namespace zq::target
