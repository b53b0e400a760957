// The animation window and the thumbnail list on Qt: the bar's controls bound to the bar
// model, keypad keys and the double click in the view, a window outliving its frame, and the
// thumbnail list laid out again when its window is resized.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "../obj/AnimeTestSupport.h"
#include "gui/CAnimeFrameWidget.h"
#include "gui/CAnimeViewWidget.h"
#include "gui/CViewWidget.h"

using namespace zq;
using namespace zq::test;

namespace {

// The same string names the character document in the fake link and becomes bank 0's path in the
// document, so the document draws these characters.
constexpr const char* kChars = "/tmp/zq-anime/chars.acg";

// Collects a combo box's item texts in order, so a whole list can be compared at once.
QStringList Items(QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

// Members are built in declaration order: chars refers into link, and doc takes link's services,
// so both need link first. The window is kept apart from the frame, so a test can destroy the
// frame while the window lives on.
struct AnimeWindowQt : ::testing::Test {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  CCadDoc& chars = link.AddCharacters(kChars);
  FakeAnimeHost host;
  CObjDoc doc{link.Services()};
  std::unique_ptr<CAnimeChildFrm> frame = std::make_unique<CAnimeChildFrm>();
  CObjAnimeView* view = nullptr;
  std::unique_ptr<CAnimeFrameWidget> window;

  void SetUp() override {
    doc.OnNewDocument();
    doc.SetBankPath(0, kChars);
    // Characters 0 to 2: a frame of colour n + 1 around an empty middle.
    for (int n = 0; n < 3; ++n)
      for (int i = 0; i < 8; ++i)
        for (int p : {0, 7}) {
          // Characters sit side by side, 8 pixels wide. The first call draws rows 0 and 7 of
          // character n and the second draws columns 0 and 7, both in colour n + 1.
          chars.Bank().SetPixelEx(n * 8 + i, p, n + 1, false);
          chars.Bank().SetPixelEx(n * 8 + p, i, n + 1, false);
        }
    FillSequences(doc, 3);
    // Sequence 1 gets a second entry, character 1 at (8, 8), which the picture strip test reads
    // back in colour 2.
    doc.AppendEntry(1, Entry(1, 8, 8), 0, 0);
    // Clears the modified flag so the setup edits do not count as user changes.
    doc.SetModifiedFlag(false);
    frame->SetDocument(&doc);
    view = static_cast<CObjAnimeView*>(frame->AddView(std::make_unique<CObjAnimeView>(&host)));
    view->AttachDocument(&doc);
    // CreateAnimeFrameWidget returns a base pointer; the cast reaches the bar's controls. The
    // unique_ptr owns the window from here.
    window.reset(static_cast<CAnimeFrameWidget*>(CreateAnimeFrameWidget(frame.get(), view)));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(AnimeViewWidget(window.get()), window->ViewWidget());
    window->resize(720, 320);
    window->show();
    frame->OnUpdateFrameTitle();
    view->OnInitialUpdate();
    // Lets Qt finish layout and pending updates before any test reads geometry or control values.
    QApplication::processEvents();
  }
  void TearDown() override {
    // The frame goes first, so the window always outlives its frame, as one test requires.
    frame.reset();
    window.reset();
  }
};

}  // namespace

TEST_F(AnimeWindowQt, TheBarsControlsShowAndEditTheAnimation) {
  // The star marks the current animation; after a second one is added, the star moves to it.
  EXPECT_EQ(Items(window->AnimeBox()), QStringList({"*SEQ0"}));
  EXPECT_EQ(Items(window->SequenceBox()), QStringList({"OBJ0", "OBJ1", "OBJ2"}));
  // Durations range from 1 to 127 and offsets from 1 to 255; the offset starts at 64.
  EXPECT_EQ(window->DurationBox()->minimum(), 1);
  EXPECT_EQ(window->DurationBox()->maximum(), 127);
  EXPECT_EQ(window->OffsetXBox()->minimum(), 1);
  EXPECT_EQ(window->OffsetYBox()->maximum(), 255);
  EXPECT_EQ(window->OffsetXBox()->value(), 64);

  // Three clicks grow animation 0 from 1 to 4 frames, and the new last frame becomes the current
  // one that the controls edit.
  for (int i = 0; i < 3; ++i) QTest::mouseClick(window->AddButton(), Qt::LeftButton);
  ASSERT_EQ(doc.Animes()[0].FrameCount(), 4);
  EXPECT_EQ(doc.Animes()[0].frames[3].sequence, 0);
  EXPECT_EQ(doc.Animes()[0].frames[2].sequence, 2);
  EXPECT_EQ(window->SequenceBox()->currentText(), "OBJ0");

  // Setting a spin box writes straight into the current frame, frame 3.
  window->DurationBox()->setValue(20);
  EXPECT_EQ(doc.Animes()[0].frames[3].duration, 20);
  // activated is the signal a user's choice emits, unlike setCurrentIndex, so it drives the
  // document change.
  emit window->SequenceBox()->activated(1);
  EXPECT_EQ(doc.Animes()[0].frames[3].sequence, 1);
  // QSpinBox clamps 300 to its maximum of 255, and that clamped value is what reaches offsetY.
  window->OffsetYBox()->setValue(300);
  EXPECT_EQ(doc.Animes()[0].offsetY, 255);
  QTest::mouseClick(window->DelButton(), Qt::LeftButton);
  EXPECT_EQ(doc.Animes()[0].FrameCount(), 3);
  // The view moved to the empty slot: the fields keep their values.
  EXPECT_EQ(window->DurationBox()->value(), 20);

  // A second animation from the view's command shows in the list.
  view->OnCommand(kCmdAnimeAdd);
  // A new animation becomes current: the star moves to SEQ1 and the box selects index 1.
  EXPECT_EQ(Items(window->AnimeBox()), QStringList({" SEQ0", "*SEQ1"}));
  EXPECT_EQ(window->AnimeBox()->currentIndex(), 1);
  emit window->AnimeBox()->activated(0);
  EXPECT_EQ(view->AnimeIndex(), 0);
}

TEST_F(AnimeWindowQt, TypedValuesPastTheLimitsBecomeTheLimits) {
  struct Case {
    const char* field;
    const char* typed;
    int shown;
  };
  // Each case types text and presses Return. The box must show the clamped value, and that same
  // value must land in the document: frame 0's duration, or the animation's offset.
  const Case cases[] = {
      {"duration", "500", 127}, {"duration", "0", 1}, {"duration", "42", 42}, {"x", "300", 255}, {"x", "0", 1},
      {"y", "1000", 255},       {"y", "7", 7}};
  // The window must be active so the focus and the typed keys reach the chosen box.
  window->activateWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    QSpinBox* box = std::string(c.field) == "duration" ? window->DurationBox()
                    : std::string(c.field) == "x"      ? window->OffsetXBox()
                                                       : window->OffsetYBox();
    box->setFocus();
    // Selecting all first makes the typed digits replace the old value instead of being appended
    // to it.
    box->selectAll();
    QTest::keyClicks(box, c.typed);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->value(), c.shown);
    const AnimeData& a = doc.Animes()[0];
    // Matching the box by pointer picks the document field that box edits.
    const int stored = box == window->DurationBox()  ? a.frames[0].duration
                       : box == window->OffsetXBox() ? a.offsetX
                                                     : a.offsetY;
    EXPECT_EQ(stored, c.shown);
  }
}

TEST_F(AnimeWindowQt, KeypadKeysStepDurationsAndADoubleClickFocusesTheDuration) {
  window->activateWindow();
  window->ViewWidget()->setFocus();
  QApplication::processEvents();
  // KeypadModifier marks the plus as the keypad key. A result of 5 here, then 3 after two minuses,
  // means each key steps the duration by 1 from a start of 4.
  QTest::keyClick(window->ViewWidget(), Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(doc.Animes()[0].frames[0].duration, 5);
  QTest::keyClick(window->ViewWidget(), Qt::Key_Minus, Qt::KeypadModifier);
  QTest::keyClick(window->ViewWidget(), Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(doc.Animes()[0].frames[0].duration, 3);
  // The keys of the main keyboard are not the keypad's.
  QTest::keyClick(window->ViewWidget(), Qt::Key_Plus);
  EXPECT_EQ(doc.Animes()[0].frames[0].duration, 3);
  // The duration box follows the document after key edits made in the view.
  EXPECT_EQ(window->DurationBox()->value(), 3);

  QTest::mouseDClick(window->ViewWidget()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
  // The focus change from the double click is only seen after pending events run.
  QApplication::processEvents();
  EXPECT_TRUE(window->DurationBox()->hasFocus());
}

TEST_F(AnimeWindowQt, ThePictureStripShowsTheFramesAndTheWindowOutlivesItsFrame) {
  for (int i = 0; i < 2; ++i) QTest::mouseClick(window->AddButton(), Qt::LeftButton);
  // Frame 1 becomes current first, then frame 2 with true. The checks below read this as a
  // highlighted range ending at the current frame 2.
  view->SetCurrent(1, false);
  view->SetCurrent(2, true);
  // Render paints the strip into an image, so pixels are checked without the screen. The grab
  // saved to /tmp is only for a person to look at.
  const QImage strip = window->ViewWidget()->Render();
  window->grab().save("/tmp/zq-anime-window.png");
  // Frame 1 shows sequence 1: its two characters, the second at (8, 8) in colour 2.
  const CRect pic = view->PictureRect(1);
  const CRect area = view->PictureArea();
  // scale is strip pixels per picture-area pixel. Bank point (8, 8) is shifted by the area's
  // origin, scaled, and moved half a scaled pixel in to hit that pixel's middle.
  const int scale = pic.Width() / area.Width();
  const QPoint second(pic.left + (8 - area.left) * scale + scale / 2, pic.top + (8 - area.top) * scale + scale / 2);
  // The preview image puts the sequence origin at (128, 128), so point (8, 8) is read at (136,
  // 136). Masking with 0xFFFFFF drops the alpha.
  EXPECT_EQ(strip.pixel(second) & 0xFFFFFF, uint32_t(doc.PreviewImage(1)->GetPixel(128 + 8, 128 + 8)));
  // The selected range has its highlight frame; the current frame its bar.
  EXPECT_EQ(strip.pixel(pic.left - 5, pic.top + 20) & 0xFFFFFF, ColorRefToPixel(CObjAnimeView::kHighlight));
  EXPECT_EQ(strip.pixel(view->FrameRect(2).left + 1, 5) & 0xFFFFFF, ColorRefToPixel(CObjAnimeView::kHighlight));

  // With the frame gone, an Add click, a null view and a Render must all still work in the
  // surviving window.
  frame.reset();
  QTest::mouseClick(window->AddButton(), Qt::LeftButton);
  EXPECT_EQ(window->ViewWidget()->View(), nullptr);
  window->ViewWidget()->Render();
}

TEST(ObjListQt, TheThumbnailListIsLaidOutAgainWhenItsWindowIsResized) {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  FakeListHost host;
  CCadDoc& chars = link.AddCharacters(kChars);
  CObjDoc doc{link.Services()};
  doc.OnNewDocument();
  doc.SetBankPath(0, kChars);
  for (int n = 0; n < 5; ++n)
    for (int i = 0; i < 8; ++i) chars.Bank().SetPixelEx(n * 8 + i, i, n + 1, false);
  FillSequences(doc, 5);
  // Sequence 4 gets an extra entry, and sequence 2 is opened, before the list is built.
  doc.AppendEntry(4, Entry(3, -16, -16, 1, 1), 0, 0);
  doc.SetSequenceOpen(2, true);
  auto frame = std::make_unique<CObjListChildFrm>();
  frame->SetDocument(&doc);
  auto* view = static_cast<CObjListView*>(frame->AddView(std::make_unique<CObjListView>(&host)));
  view->AttachDocument(&doc);
  CViewWidget widget(view);
  widget.resize(400, 300);
  widget.show();
  view->OnInitialUpdate();
  QApplication::processEvents();
  const int wide = view->Columns();
  // Cells are 112 pixels wide, so a viewport 396 pixels wide holds 3 columns.
  EXPECT_EQ(wide, widget.viewport()->width() / 112);
  widget.resize(250, 300);
  QApplication::processEvents();
  EXPECT_EQ(view->Columns(), widget.viewport()->width() / 112);
  EXPECT_LT(view->Columns(), wide);
  // Cell 3 is the second row's second cell now.
  QTest::mouseClick(widget.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(112 + 20, 112 + 20));
  EXPECT_EQ(host.switched, std::vector<int>({3}));
  widget.grab().save("/tmp/zq-obj-list.png");
  // Unlinks the view before the widget is destroyed at the end of the scope, ahead of the frame
  // that owns the view.
  widget.DetachView();
}
