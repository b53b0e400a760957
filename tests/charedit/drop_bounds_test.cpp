// Drops on a character document whose block would land outside the bank.
#include <gtest/gtest.h>

#include <climits>

#include "CadTestServices.h"
#include "chardata/CCharClipboard.h"
#include "charedit/CCadDoc.h"
#include "charedit/CadCommands.h"
#include "framework/CScriptedPlatform.h"

using namespace zq;

namespace {

// Two fresh 4-bit documents: one to drag from and one to drop on.
struct DropBounds : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::CadTestServices app;
  CCadDoc source{app.Services()};
  CCadDoc target{app.Services()};

  void SetUp() override {
    ASSERT_TRUE(source.CreateNew(kBankFourBit));
    ASSERT_TRUE(target.CreateNew(kBankFourBit));
  }
};

}  // namespace

TEST_F(DropBounds, BlocksWhollyOutsideTheBankAreRefusedWithNothingChanged) {
  source.SelectRect(0, 0, 7, 7);
  CDataObject data;
  // Character 0 is dragged. Ending the drag with no effect leaves the source unchanged, while data
  // keeps the dragged block.
  ASSERT_TRUE(source.BeginDrag(data, CPoint(0, 0)));
  source.EndDrag(DROPEFFECT_NONE, kToolMark);
  const int w = target.Bank().Width();
  struct Case {
    const char* name;
    CPoint at;
    bool accepted;
  };
  // An 8 × 8 block at w − 4 still overlaps the bank, but at w it starts past the last column. The
  // halved extremes reach far outside the bank in both directions.
  const Case cases[] = {
      {"inside", CPoint(16, 16), true},
      {"overlapping the right edge", CPoint(w - 4, 0), true},
      {"just past the right edge", CPoint(w, 0), false},
      {"above the top", CPoint(0, -8), false},
      {"far away", CPoint(INT32_MAX / 2, INT32_MAX / 2), false},
      {"far the other way", CPoint(INT32_MIN / 2, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(target.AcceptsDrop(data, c.at, kToolMark), c.accepted);
    EXPECT_EQ(target.DropEffectFor(data, c.at, kToolMark, 0) != DROPEFFECT_NONE, c.accepted);
    // A refused drop must also fail in Drop itself and leave the target with no selection and no
    // modification.
    if (c.accepted) continue;
    EXPECT_FALSE(target.Drop(data, c.at, DROPEFFECT_COPY, kToolMark));
    EXPECT_FALSE(target.HasSelection());
    EXPECT_FALSE(target.IsModified());
  }
}

TEST_F(DropBounds, MarkersBeyondAnyImageAreRefused) {
  // Each marker carries one value out of range, so decoding its encoded form must fail.
  const CharMarker markers[] = {
      {INT32_MAX, 0, 7, 7, 0},
      {0, INT32_MIN, 7, 7, 0},
      {0, 0, -1, 7, 0},
      {0, 0, 7, CCharClipboard::kMaxImageSide, 0},
  };
  for (const CharMarker& m : markers) {
    CharMarker out;
    const Bytes block = CCharClipboard::EncodeMarker(m);
    EXPECT_FALSE(CCharClipboard::DecodeMarker(&block, out));
  }
}
