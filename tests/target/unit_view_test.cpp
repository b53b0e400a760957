// The unit's window without Qt: its clock, and when its picture is drawn again.
#include <gtest/gtest.h>

#include "common/TargetMap.h"
#include "console/CompanionFile.h"
#include "target/unit/CAnimationClock.h"
#include "target/unit/CUnitView.h"

using namespace zq;
using namespace zq::target;
using std::chrono::milliseconds;

TEST(AnimationClock, RunsAtSixtyTicksASecondAndHoldsStillWhilePaused) {
  const auto t0 = CAnimationClock::Clock::now();
  CAnimationClock clock(t0);
  EXPECT_EQ(clock.Tick(t0), 0u);
  EXPECT_EQ(clock.Tick(t0 + milliseconds(16)), 0u);
  EXPECT_EQ(clock.Tick(t0 + milliseconds(17)), 1u);
  EXPECT_EQ(clock.Tick(t0 + milliseconds(1000)), 60u);
  clock.Step();  // nothing while running
  EXPECT_EQ(clock.Tick(t0 + milliseconds(1000)), 60u);

  clock.SetPaused(true, t0 + milliseconds(1000));
  EXPECT_TRUE(clock.Paused());
  EXPECT_EQ(clock.Tick(t0 + milliseconds(5000)), 60u);
  clock.Step();
  clock.Step();
  EXPECT_EQ(clock.Tick(t0 + milliseconds(6000)), 62u);
  clock.SetPaused(true, t0 + milliseconds(7000));  // already paused: no change
  EXPECT_EQ(clock.Tick(t0 + milliseconds(7000)), 62u);

  // Running on counts from where it stood, not from when it stopped.
  clock.SetPaused(false, t0 + milliseconds(8000));
  EXPECT_EQ(clock.Tick(t0 + milliseconds(8000)), 62u);
  EXPECT_EQ(clock.Tick(t0 + milliseconds(8500)), 92u);
}

class UnitViewTest : public ::testing::Test {
protected:
  void SetUp() override { clock.SetPaused(true); }

  // The console running an animation of two frames, 3 ticks each, in OBJ slot 0.
  void StartAnimation() {
    Bytes companion = console::BuildCompanionFile();
    console.Write(target::kCompanionAddress, companion.data(), companion.size());
    Bytes block;
    ByteWriter w(block);
    const uint32_t at = target::kObjDirectory + 16, record = at + 24;
    for (int f = 0; f < 2; ++f) {
      w.U32(record);
      w.U16(3);
      w.U16(0);
    }
    w.U32(0xFFFFFFFF);
    w.U32(0);
    w.U8(1);
    w.U8(0);
    for (uint16_t v : {0, 0, 0}) w.U16(v);
    uint8_t directory[16] = {16};
    uint8_t display[2] = {0x00, 0x10};
    console.Write(at, block.data(), block.size());
    console.Write(target::kObjDirectory, directory, sizeof directory);
    console.Write(target::kDisplayControl, display, 2);
    ASSERT_TRUE(console.Go());
  }

  console::CConsole console;
  CAnimationClock clock;
  CUnitView view{console, clock, 7, 0};
};

TEST_F(UnitViewTest, ScalesAreWholeNumbersFromOneToSix) {
  const struct {
    int scale;
    bool taken;
    int width;
  } cases[] = {{0, false, 720}, {1, true, 240}, {6, true, 1440}, {7, false, 1440}, {-3, false, 1440}, {2, true, 480}};
  for (const auto& c : cases) {
    EXPECT_EQ(view.SetScale(c.scale), c.taken) << c.scale;
    EXPECT_EQ(view.PictureWidth(), c.width) << c.scale;
    EXPECT_EQ(view.PictureHeight() * 3, c.width * 2) << c.scale;
  }
}

TEST_F(UnitViewTest, ThePictureIsDrawnAgainOnlyWhenWhatItShowsChanged) {
  EXPECT_TRUE(view.Refresh());  // the first picture
  EXPECT_FALSE(view.Refresh());
  EXPECT_EQ(view.Title(), "ZQ-ZTR unit 7-0 (stopped)");

  StartAnimation();
  EXPECT_TRUE(view.Refresh());
  EXPECT_EQ(view.Title(), "ZQ-ZTR unit 7-0");
  const uint64_t start = view.PictureTick();
  EXPECT_FALSE(view.Refresh());

  // Stepping through the animation: a new picture only where a new frame begins.
  for (uint64_t tick = start + 1; tick <= start + 7; ++tick) {
    view.Step();
    EXPECT_EQ(view.Refresh(), tick % 3 == 0) << "tick " << tick;
  }

  // Hidden OBJs stop the redraws; a layer change itself is one.
  view.SetLayerShown(console::kFrameObj, false);
  EXPECT_FALSE(view.LayerShown(console::kFrameObj));
  EXPECT_TRUE(view.Refresh());
  for (int i = 0; i < 6; ++i) {
    view.Step();
    EXPECT_FALSE(view.Refresh());
  }
  view.SetLayerShown(console::kFrameObj, false);  // no change, no redraw
  EXPECT_FALSE(view.Refresh());
  view.SetLayerShown(console::kFrameObj, true);
  EXPECT_TRUE(view.Refresh());

  // Any change of the video state is drawn, and a reset stops the program.
  uint8_t colour[2] = {0x1F, 0};
  console.Write(target::kConsolePalette, colour, 2);
  EXPECT_TRUE(view.Refresh());
  EXPECT_EQ(view.Pixels()[0], 0xFFFF0000u);
  console.Reset(1);
  EXPECT_TRUE(view.Refresh());
  EXPECT_EQ(view.Title(), "ZQ-ZTR unit 7-0 (stopped)");
  EXPECT_EQ(view.FrameFileName(), "unit-7-0-tick-" + std::to_string(view.PictureTick()) + ".png");
}
