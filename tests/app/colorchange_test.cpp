/*
 * Checks the rules of the colour-change bar model's fields. A typed 300 is limited to 255, and the
 * source start and end pull each other along. The destination end follows its start by the source
 * span, while Simple mode ties the source end to the start and the destination end to its start.
 */
#include <gtest/gtest.h>

#include "app/CColorChangeBarModel.h"

using namespace zq;

TEST(ColorChangeBar, FieldRules) {
  CColorChangeBarModel m;
  EXPECT_EQ(m.DestEnd(), 31);
  m.SetSourceStart(300);  // typed 300: shows 255, the end follows
  EXPECT_EQ(m.SourceStart(), 255);
  EXPECT_EQ(m.SourceEnd(), 255);
  m.SetSourceEnd(4);  // below the start: the start follows
  EXPECT_EQ(m.SourceStart(), 4);
  EXPECT_EQ(m.SourceEnd(), 4);
  m.SetSourceEnd(9);
  m.SetDestStart(100);
  // 105 is the destination start 100 plus the source span 9 - 4.
  EXPECT_EQ(m.DestEnd(), 105);
  int lo, hi, st;
  ASSERT_TRUE(m.GetRange(lo, hi, st));
  EXPECT_EQ(lo, 4);
  EXPECT_EQ(hi, 9);
  EXPECT_EQ(st, 100);
}

TEST(ColorChangeBar, SimpleModeKeepsOneColour) {
  CColorChangeBarModel m;
  m.SetSourceStart(3);
  m.SetMode(CColorChangeBarModel::Simple);
  EXPECT_FALSE(m.SourceEndEditable());
  EXPECT_EQ(m.SourceEnd(), 3);
  m.SetSourceEnd(12);  // read-only
  m.SetSourceStart(7);
  m.SetDestStart(40);
  EXPECT_EQ(m.DestEnd(), m.DestStart());
  m.SetMode(CColorChangeBarModel::Plural);
  m.SetSourceEnd(12);
  EXPECT_EQ(m.SourceEnd(), 12);
}
