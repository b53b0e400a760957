#pragma once
// One animation ("Anime%d"): up to 255 frames and the offset at which it is shown.
#include <algorithm>
#include <vector>

#include "obj/AnimeFrame.h"

namespace zq {

struct AnimeData {
  static constexpr int kMaxFrames = 255;
  static constexpr int kMinDuration = 1;
  static constexpr int kMaxDuration = 127;

  std::vector<AnimeFrame> frames{AnimeFrame{0, 4}};  // a new animation: sequence 0 for 4
  int offsetX = 64;                                  // stored in files as 16-bit values
  int offsetY = 64;
  int openInView = 0;  // set while an animation view shows it; not stored

  // The console plays 1 to 127 display frames; anything else read from outside is clamped.
  static int ClampDuration(int d) { return std::clamp(d, kMinDuration, kMaxDuration); }

  int FrameCount() const { return int(frames.size()); }
  bool Full() const { return FrameCount() >= kMaxFrames; }
};

}  // namespace zq
