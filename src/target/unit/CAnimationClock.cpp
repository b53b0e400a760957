/*
 * Computes the tick as a base plus the time that has run since m_start. Pausing folds the elapsed
 * ticks into the base and restarts m_start, so the tick resumes where it stood. One mutex guards
 * all the fields.
 */
#include "target/unit/CAnimationClock.h"

namespace zq::target {

CAnimationClock::CAnimationClock(Clock::time_point start) : m_start(start) {}

uint64_t CAnimationClock::TickLocked(Clock::time_point now) const {
  if (m_paused || now <= m_start) return m_base;
  auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - m_start).count();
  // For example, 1.5 s elapsed is 1,500,000 µs, which gives 1,500,000 * 60 / 1,000,000 = 90 ticks
  // on top of m_base.
  return m_base + uint64_t(elapsed) * kTicksPerSecond / 1000000u;
}

uint64_t CAnimationClock::Tick(Clock::time_point now) const {
  std::lock_guard lock(m_mutex);
  return TickLocked(now);
}

bool CAnimationClock::Paused() const {
  std::lock_guard lock(m_mutex);
  return m_paused;
}

void CAnimationClock::SetPaused(bool paused, Clock::time_point now) {
  std::lock_guard lock(m_mutex);
  if (paused == m_paused) return;
  m_base = TickLocked(now);
  m_paused = paused;
  m_start = now;
}

void CAnimationClock::Step() {
  std::lock_guard lock(m_mutex);
  if (m_paused) ++m_base;
}

}  // namespace zq::target
