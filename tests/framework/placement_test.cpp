// Restored windows land inside the area that shows them, whatever the stored numbers.
#include <gtest/gtest.h>

#include <climits>

#include "framework/CPlacement.h"

namespace zq {
namespace {

// One case: the stored rectangle, the area size, and the rectangle FitInside should return.
struct FitCase {
  const char* name;
  CRect stored;
  CSize area;
  CRect expected;
};

TEST(FitInside, EveryStoredRectangleLandsInsideTheArea) {
  // The size is kept and the rectangle slid inside: 300 x 300 at (700, 500) in 800 x 600 moves to
  // (500, 300). A larger one shrinks to the area; an empty rectangle or an empty area comes back
  // as is.
  const std::vector<FitCase> cases = {
      {"fits: unchanged", {10, 20, 310, 220}, {800, 600}, {10, 20, 310, 220}},
      {"off the right and bottom", {700, 500, 1000, 800}, {800, 600}, {500, 300, 800, 600}},
      {"negative origin", {-400, -50, -100, 150}, {800, 600}, {0, 0, 300, 200}},
      {"larger than the area", {-10, -10, 5000, 4000}, {800, 600}, {0, 0, 800, 600}},
      {"stored on a far larger screen", {3000, 2000, 3400, 2300}, {1024, 768}, {624, 468, 1024, 768}},
      {"extreme numbers", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {640, 480}, {0, 0, 640, 480}},
      {"empty rectangle untouched", {50, 50, 50, 90}, {800, 600}, {50, 50, 50, 90}},
      {"no area yet: untouched", {900, 900, 1000, 1000}, {0, 0}, {900, 900, 1000, 1000}},
  };
  for (const FitCase& c : cases) {
    const CRect r = FitInside(c.stored, c.area);
    // Edges are checked one by one, so a failure names the edge and the case.
    EXPECT_EQ(r.left, c.expected.left) << c.name;
    EXPECT_EQ(r.top, c.expected.top) << c.name;
    EXPECT_EQ(r.right, c.expected.right) << c.name;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
  }
}

}  // namespace
}  // namespace zq
