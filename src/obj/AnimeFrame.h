#pragma once
// One frame of an animation: a sequence shown for a number of display frames.
namespace zq {

struct AnimeFrame {
  int sequence = 0;
  int duration = 4;  // 1 to 127
  bool operator==(const AnimeFrame&) const = default;
};

}  // namespace zq
