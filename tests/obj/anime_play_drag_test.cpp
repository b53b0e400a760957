// Playing an animation in its window (the frame shown at each display frame, the timer, the
// bar's "Play"/"Stop"), and frames dragged from one animation window into another.
#include <gtest/gtest.h>

#include "AnimeTestSupport.h"
#include "framework/CScriptedPlatform.h"
#include "obj/CObjClipboard.h"

using namespace zq;
using namespace zq::test;

namespace {

AnimeData Frames(const std::vector<AnimeFrame>& frames) {
  AnimeData a;
  a.frames = frames;
  return a;
}

struct AnimePlayTest : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  FakeAnimeHost host;
  CObjDoc doc{link.Services()};

  AnimePlayTest() {
    doc.OnNewDocument();
    FillSequences(doc, 3);
    doc.Animes()[0].frames = {{0, 2}, {1, 3}, {2, 1}};
    doc.SetModifiedFlag(false);
  }
};

}  // namespace

TEST(AnimePlay, TheFrameAtATickFollowsTheDurationsAndLoops) {
  struct Case {
    std::vector<AnimeFrame> frames;
    long long tick;
    int frame;
  };
  const std::vector<AnimeFrame> three{{0, 2}, {1, 3}, {2, 1}};
  for (const Case& c : {Case{three, 0, 0}, Case{three, 1, 0}, Case{three, 2, 1}, Case{three, 4, 1}, Case{three, 5, 2},
                        Case{three, 6, 0},  // six ticks make the loop
                        Case{three, 6 * 1000 + 5, 2}, Case{{{4, 127}}, 126, 0}, Case{{}, 0, -1},
                        // A duration outside 1 to 127 plays as the console would: clamped.
                        Case{{{0, 0}, {1, 1}}, 1, 1}, Case{{{0, 500}, {1, 1}}, 127, 1}}) {
    EXPECT_EQ(CObjAnimeView::FrameAtTick(Frames(c.frames), c.tick), c.frame) << c.tick;
  }
}

TEST(AnimePlay, TheStageShowsTheSequenceAtTheAnimationsOffset) {
  AnimeData a;
  a.offsetX = 64;
  a.offsetY = 100;
  EXPECT_EQ(CObjAnimeView::StageArea(a), CRect(-64, -100, 192, 156));
}

TEST_F(AnimePlayTest, PlayRunsOnTheTimerUntilStoppedAndTheBarSaysWhich) {
  AnimeWindow w(doc, &host);
  auto& scripted = static_cast<CScriptedPlatform&>(Platform());
  EXPECT_FALSE(w.Bar().Playing());
  const int before = w.sink.changes;
  w.Bar().Play();
  EXPECT_TRUE(w.view->Playing());
  EXPECT_TRUE(w.Bar().Playing());
  EXPECT_GT(w.sink.changes, before);  // the button shows "Stop"
  EXPECT_EQ(w.view->PlayingFrame(), 0);

  // One timer step is one display frame; the picture is asked for only when the frame changes.
  std::vector<int> shown;
  for (int i = 0; i < 7; ++i) {
    w.window.Reset();
    scripted.FireTimers();
    shown.push_back(w.view->PlayingFrame());
    EXPECT_EQ(w.window.invalidations > 0, i == 1 || i == 4 || i == 5) << i;
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 1, 2, 0, 0}));
  EXPECT_FALSE(doc.IsModified());

  // The stage is drawn where the strip was: something other than the background shows.
  const CSurface playing = Paint(*w.view, w.window.client);
  w.Bar().Play();
  EXPECT_FALSE(w.view->Playing());
  EXPECT_EQ(w.view->PlayingFrame(), -1);
  const long long stoppedAt = w.view->PlayTick();
  scripted.FireTimers();
  EXPECT_EQ(w.view->PlayTick(), stoppedAt);
  const CSurface strip = Paint(*w.view, w.window.client);
  const CRect stage = w.view->StageRect();
  bool differs = false;
  for (int y = stage.top; y < stage.bottom && !differs; ++y)
    for (int x = stage.left; x < stage.right && !differs; ++x) differs = playing.Pixel(x, y) != strip.Pixel(x, y);
  EXPECT_TRUE(differs);

  // A click and Esc end a play too; a window closed while playing leaves no timer behind.
  w.view->StartPlay();
  w.view->OnLButtonDown(0, CPoint(20, 30));
  EXPECT_FALSE(w.view->Playing());
  EXPECT_EQ(w.view->Current(), 0);  // the click only stopped the play
  w.view->StartPlay();
  w.view->OnKeyDown(kKeyEscape, 0);
  EXPECT_FALSE(w.view->Playing());
  w.view->StartPlay();
  w.Close();
  scripted.FireTimers();
}

TEST_F(AnimePlayTest, FramesDraggedIntoAnotherWindowAreCopiedThereAndStayHere) {
  // Into a window of another document, and into another animation window of the same one.
  FakeObjLink otherLink;
  CObjDoc other{otherLink.Services()};
  other.OnNewDocument();
  FillSequences(other, 2);
  other.Animes()[0].frames = {{1, 5}};
  other.SetModifiedFlag(false);

  for (bool sameDocument : {false, true}) {
    doc.Animes()[0].frames = {{0, 2}, {1, 3}, {2, 1}};
    AnimeWindow source(doc, &host);
    CObjDoc& targetDoc = sameDocument ? doc : other;
    if (sameDocument) {
      while (doc.AnimeCount() < 2) doc.AddAnime();
      doc.Animes()[1].frames = {{1, 5}};
    } else {
      other.Animes()[0].frames = {{1, 5}};
    }
    AnimeWindow target(targetDoc, &host);
    ASSERT_EQ(target.view->AnimeIndex(), sameDocument ? 1 : 0);

    // Frames 1 and 2 picked up and dragged with the move effect.
    source.view->OnLButtonDown(0, CPoint(112 + 20, 30));
    source.view->OnLButtonUp(0, CPoint(112 + 20, 30));
    source.view->OnLButtonDown(MK_SHIFT, CPoint(2 * 112 + 20, 30));
    source.view->OnMouseMove(MK_LBUTTON, CPoint(2 * 112 + 40, 30));
    CDataObject data;
    ASSERT_TRUE(source.view->TakePendingDrag(data));
    EXPECT_EQ(target.view->OnDragEnter(data, 0, CPoint(10, 30)), DROPEFFECT_MOVE);
    ASSERT_TRUE(target.view->OnDrop(data, DROPEFFECT_MOVE, CPoint(10, 30)));
    source.view->EndDrag(DROPEFFECT_MOVE);

    EXPECT_EQ(target.Sequences(), (std::vector<int>{1, 2, 1})) << sameDocument;
    const AnimeData* got = target.view->Anime();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->frames[0].duration, 3);
    EXPECT_EQ(got->frames[1].duration, 1);
    EXPECT_EQ(target.view->Current(), 0);
    EXPECT_EQ(target.view->Anchor(), 1);
    EXPECT_TRUE(targetDoc.IsModified());
    // Only a drop into the window the drag started in moves frames.
    EXPECT_EQ(source.Sequences(), (std::vector<int>{0, 1, 2})) << sameDocument;
    doc.SetModifiedFlag(false);
  }
}
