#pragma once
// The unit's animation time: ticks of 1/60 s since the unit started, which the window can
// hold still and step one by one. The window and the socket loop read it from their own
// threads, so a frame request shows what the window shows.
#include <chrono>
#include <cstdint>
#include <mutex>

namespace zq::target {

class CAnimationClock {
public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kTicksPerSecond = 60;

  explicit CAnimationClock(Clock::time_point start = Clock::now());

  uint64_t Tick(Clock::time_point now = Clock::now()) const;
  bool Paused() const;
  // Holds the tick still, or lets it run on from where it stood.
  void SetPaused(bool paused, Clock::time_point now = Clock::now());
  // One tick on while paused; nothing while running.
  void Step();

private:
  uint64_t TickLocked(Clock::time_point now) const;

  mutable std::mutex m_mutex;
  Clock::time_point m_start;  // when the tick last ran on from m_base
  uint64_t m_base = 0;
  bool m_paused = false;
};

}  // namespace zq::target
