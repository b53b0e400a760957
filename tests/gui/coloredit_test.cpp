// The "Color Edit" window on the offscreen platform: its controls drive the colour dialog
// model and show what it holds; through the palette bar, OK is one undo step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "../palette/PaletteFixture.h"
#include "controls/gridpalette/qt/CTintmeshWidget.h"
#include "gui/CColorHSVDlgWindow.h"
#include "gui/CColorStepBar.h"
#include "gui/CColorSwatch.h"
#include "gui/CHueSatField.h"
#include "palette/CColorHSVDlg.h"

using namespace zq;
using namespace zq::test;

namespace {

// Sends a left-button press at p, in w's own coordinates, then the matching release unless release
// is false, which leaves the button held. sendEvent delivers each event at once, so w has handled
// both when this returns. The release carries Qt::NoButton as its held buttons because none is
// down after it.
void Press(QWidget* w, QPoint p, bool release = true) {
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &down);
  if (!release) return;
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(w, &up);
}

// The middle of step `step` of a bar.
QPoint StepPoint(CColorStepBar* bar, int step) {
  const QRect t = bar->TrackRect();
  // The track's width is split evenly over the bar's steps and the middle of one step is taken.
  // With a track 320 pixels wide starting at 0 and 32 steps, step 20 gives 41 * 320 / 64 = 205,
  // inside that step's span of 200 to 210. Multiplying before the integer division keeps the
  // rounding error inside the step.
  return QPoint(t.left() + (2 * step + 1) * t.width() / (2 * bar->Steps()), t.center().y());
}

// Cells run 16 to a row, so index 0x27 is column 7 of row 2. The centre is the integer midpoint of
// that cell's rectangle.
QPoint CellCentre(CTintmeshWidget* g, int index) {
  const CRect r = g->Core().CellRect(index % 16, index / 16);
  return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Packs a palette colour as 0xRRGGBB, the form a QImage pixel takes once its alpha byte is masked
// off with 0xFFFFFF: red 0x12, green 0x34 and blue 0x56 give 0x123456.
uint32_t Rgb(PaletteColor c) { return uint32_t(RedOf(c) << 16 | GreenOf(c) << 8 | BlueOf(c)); }

// Builds a fresh default palette on each call. The tests compare against it because the model's
// own colours change as they run.
PaletteSet Defaults() {
  PaletteSet s;
  FillDefaultPalette(s);
  return s;
}

// Builds the dialog model on the default palette with cell 0x27 chosen, and opens its window over
// it. Each test gets a new model and window.
class ColorEditWindow : public ::testing::Test {
protected:
  ColorEditWindow() : model(Defaults(), 0x27, 0x000000, 0xFFFFFF, false, false), window(model) {
    // Showing the window and processing the queued events lets it lay out first. That way the
    // widget sizes and track rectangles the tests derive their press points from are real.
    window.show();
    QApplication::processEvents();
  }
  template <typename T>
  T* Find(const char* name) {
    T* w = window.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString SwatchText() { return Find<QLabel>("swatchText")->text(); }

  // Members are built in declaration order and destroyed in reverse. So the platform exists before
  // the model and window are made, and it is still there while they are torn down.
  ScopedScriptedPlatform platform;
  CColorHSVDlg model;
  CColorHSVDlgWindow window;
};

TEST_F(ColorEditWindow, OpensOnTheCellsColour) {
  EXPECT_EQ(window.windowTitle().toStdString(), "Color Edit");
  EXPECT_EQ(window.Grid()->GetSelection(0), 0x27);
  // Only selection slot 0 holds the cell; slots 1 to 3 read -2.
  for (short c = 1; c <= 3; ++c) EXPECT_EQ(window.Grid()->GetSelection(c), -2);
  EXPECT_TRUE(window.Grid()->GetEnableLineDraw());
  const PaletteColor start = Defaults()[0x27];
  // The channel fields and bars work in five-bit steps: the colour's eight-bit channel shifted
  // right by 3, so a channel of 0xF8 shows as 31.
  EXPECT_EQ(window.ChannelField(0)->value(), (RedOf(start) >> 3));
  EXPECT_EQ(window.ChannelField(2)->value(), (BlueOf(start) >> 3));
  EXPECT_EQ(window.ChannelBar(2)->Marker(), BlueOf(start) >> 3);
  EXPECT_EQ(SwatchText().toStdString(), model.SwatchText());
  EXPECT_EQ(Find<CColorSwatch>("swatch")->Color(), start);
  // Every cell of the dialog's grid is drawn in its palette colour.
  const QImage image = window.Grid()->Render();
  // Samples three cells from different rows and columns. Masking with 0xFFFFFF drops the alpha
  // byte before the comparison with Rgb.
  for (int index : {0x10, 0x5A, 0xEE})
    EXPECT_EQ(image.pixel(CellCentre(window.Grid(), index)) & 0xFFFFFF, Rgb(Defaults()[size_t(index)])) << index;
}

TEST_F(ColorEditWindow, ChannelControlsReachTheModel) {
  // A press on the red track picks the step under the pointer.
  Press(window.ChannelBar(0), StepPoint(window.ChannelBar(0), 20));
  // Step 20 is stored as the five-bit channel value, and the current colour's red is that value
  // shifted back up: 20 << 3 = 160.
  EXPECT_EQ(model.ChannelValue(CColorHSVDlg::kRed), 20);
  EXPECT_EQ(RedOf(model.Current()), 20 << 3);
  EXPECT_EQ(window.ChannelField(0)->value(), 20);
  EXPECT_EQ(window.ChannelBar(0)->Marker(), 20);
  EXPECT_EQ(SwatchText().toStdString(), model.SwatchText());
  EXPECT_EQ(window.Field()->CrossHair(), QPoint(model.CursorX(), model.CursorRow())) << "the field follows";

  // Typed values out of range come back clamped.
  struct Typed {
    int channel, typed, shown;
  } cases[] = {{0, 40, 31}, {0, -3, 0}, {1, 31, 31}, {2, 7, 7}};
  for (const Typed& t : cases) {
    window.ChannelField(t.channel)->setValue(t.typed);
    EXPECT_EQ(window.ChannelField(t.channel)->value(), t.shown) << t.typed;
    EXPECT_EQ(model.ChannelValue(CColorHSVDlg::Channel(t.channel)), t.shown);
  }
  EXPECT_EQ(GreenOf(model.Current()), 255) << "green 31 repeats its top bits";

  // These steps start from what the cases left: red 0, green 31 and blue 7. blueUp takes blue to
  // 8. rgbDown then lowers all three channels by one, with red staying at 0, green going to 30 and
  // blue back to 7.
  Find<QToolButton>("blueUp")->click();
  EXPECT_EQ(window.ChannelField(2)->value(), 8);
  Find<QToolButton>("rgbDown")->click();
  EXPECT_EQ(window.ChannelField(0)->value(), 0) << "not below 0";
  EXPECT_EQ(window.ChannelField(1)->value(), 30);
  EXPECT_EQ(window.ChannelField(2)->value(), 7);
  EXPECT_EQ(Find<CColorSwatch>("swatch")->Color(), model.Current());
}

TEST_F(ColorEditWindow, HueFieldAndBrightnessBar) {
  CHueSatField* field = window.Field();
  // Picks a point a third of the way across the field and three quarters of the way down.
  const QPoint p(field->width() / 3, field->height() * 3 / 4);
  Press(field, p);
  // Hue spans 0 to 1536 across the field's width, and saturation spans 0 to 256 down its height. A
  // field 300 by 256 pressed at (100, 192) gives hue 100 * 1536 / 300 = 512 and saturation 192.
  EXPECT_EQ(model.FieldHue(), p.x() * 1536 / field->width());
  EXPECT_EQ(model.FieldSaturation(), p.y() * 256 / field->height());
  EXPECT_EQ(field->CrossHair(), QPoint(model.CursorX(), model.CursorRow()));
  // The picture under the cross-hair is the hue and saturation at full value.
  const PaletteColor atFull = HsvToRgb(model.FieldHue(), model.FieldSaturation(), 255);
  EXPECT_EQ(field->Picture().pixel(p) & 0xFFFFFF, Rgb(atFull));
  // The top step of the brightness bar shows the colour the model gives for step 31.
  EXPECT_EQ(window.BrightnessBar()->StepColor(31), model.HueBarColor(31));

  Press(window.BrightnessBar(), StepPoint(window.BrightnessBar(), 10));
  // Step 10 stores brightness 80, ten steps of 8. The current colour is then rebuilt from the
  // field's hue and saturation at that value.
  EXPECT_EQ(model.Brightness(), 80);
  EXPECT_EQ(window.BrightnessBar()->Marker(), 10);
  EXPECT_EQ(model.Current(), HsvToRgb(model.FieldHue(), model.FieldSaturation(), 80));
  EXPECT_EQ(window.ChannelField(0)->value(), RedOf(model.Current()) >> 3) << "the channels follow";
}

TEST_F(ColorEditWindow, GradientEndsAndTheTransferButtons) {
  // Red 31 with green and blue at 0 makes the current colour pure red before it is copied to the
  // right end of the gradient.
  window.ChannelField(0)->setValue(31);
  window.ChannelField(1)->setValue(0);
  window.ChannelField(2)->setValue(0);
  const PaletteColor red = model.Current();
  Find<QPushButton>("setRight")->click();
  EXPECT_EQ(model.GradientRight(), red);
  EXPECT_EQ(Find<CColorSwatch>("rightEnd")->Color(), red);
  Press(window.GradientBar(), StepPoint(window.GradientBar(), 31));
  EXPECT_EQ(model.Current(), model.GradientColor(31));
  // The last gradient step, 31, takes its colour from the model's gradient, and its red comes out
  // at 31 * 8 = 248.
  EXPECT_EQ(RedOf(model.Current()), 31 * (248 / 31));

  // A single click selects a cell without taking its colour; "<<" writes the current colour.
  const PaletteColor current = model.Current();
  Press(window.Grid(), CellCentre(window.Grid(), 0x10));
  // The press only moves the selection to 0x10. The current colour is still the one taken from the
  // gradient step.
  EXPECT_EQ(model.SelectedCell(), 0x10);
  EXPECT_EQ(model.Current(), current);
  Find<QPushButton>("put")->click();
  EXPECT_EQ(model.Colors()[0x10], current);
  // After put, the grid redraws, so the cell's centre pixel shows the written colour.
  EXPECT_EQ(window.Grid()->Render().pixel(CellCentre(window.Grid(), 0x10)) & 0xFFFFFF, Rgb(current));
  // ">>" takes a cell's colour.
  Press(window.Grid(), CellCentre(window.Grid(), 0x33));
  Find<QPushButton>("take")->click();
  // take sets both the current and the starting colour from the cell. Here that is 0x33's default,
  // since nothing wrote to it.
  EXPECT_EQ(model.Current(), Defaults()[0x33]);
  EXPECT_EQ(model.Starting(), Defaults()[0x33]);
}

TEST_F(ColorEditWindow, SyncModeWritesAtOnceAndShowsTheStartingColour) {
  auto* take = Find<QPushButton>("take");
  auto* starting = Find<CColorSwatch>("starting");
  // isHidden reports whether the widget itself was hidden, apart from its parents. Outside sync
  // mode, take shows and the starting swatch is hidden. The check box swaps them and hides put as
  // well.
  EXPECT_FALSE(take->isHidden());
  EXPECT_TRUE(starting->isHidden());
  Find<QCheckBox>("syncMode")->click();
  EXPECT_TRUE(model.SyncMode());
  EXPECT_TRUE(take->isHidden());
  EXPECT_TRUE(Find<QPushButton>("put")->isHidden());
  EXPECT_FALSE(starting->isHidden());

  // A press on a cell takes its colour; every change goes into the cell at once.
  Press(window.Grid(), CellCentre(window.Grid(), 0x42));
  const PaletteColor before = Defaults()[0x42];
  // The press took cell 0x42's colour, so the starting swatch shows that cell's default.
  EXPECT_EQ(starting->Color(), before);
  // Setting green to 0 writes the new current colour into cell 0x42, both in the model and in the
  // grid's own palette, with no put.
  window.ChannelField(1)->setValue(0);
  EXPECT_EQ(model.Colors()[0x42], model.Current());
  EXPECT_EQ(PaletteColor(window.Grid()->GetPalette(0x42)), model.Current());
  // The starting swatch puts the colour back.
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), starting->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(starting, &up);
  EXPECT_EQ(model.Current(), before);
  EXPECT_EQ(model.Colors()[0x42], before);
}

TEST_F(ColorEditWindow, APasteOnTheGridComesBackIntoTheCopy) {
  CTintmeshWidget* g = window.Grid();
  // Cells 0 and 1 are selected and copied with Ctrl+C. The selection then moves to the single cell
  // 0x50 before Ctrl+V.
  ASSERT_TRUE(g->SetSelections(0, 0, 1, 0));
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(g, &copy);
  ASSERT_TRUE(g->SetSelection(0, 0x50));
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QApplication::sendEvent(g, &paste);
  // The paste writes the two copied colours from 0x50 onward and stops there, so 0x52 keeps its
  // default.
  EXPECT_EQ(model.Colors()[0x50], Defaults()[0]);
  EXPECT_EQ(model.Colors()[0x51], Defaults()[1]);
  EXPECT_EQ(model.Colors()[0x52], Defaults()[0x52]);
}

// ---- through the palette bar ---------------------------------------------------------------------

class ColorEditThroughTheBar : public PaletteFixture {
protected:
  // Runs the real window modally from inside the scripted dialog answer and lets `script` work
  // it; `ok` presses OK, else Cancel.
  void QueueWindow(bool ok, std::function<void(CColorHSVDlgWindow&)> script) {
    // The scripted platform answers the model's dialog request by running this callback with the
    // model. The script is put on a zero-delay timer before RunColorHSVDialog is called, because
    // that call blocks in the window's modal loop. The timer fires inside that loop, works the
    // window, then clicks OK or Cancel to end it. The window's own result goes into answers.
    platform->QueueDialog(ok ? IDOK : IDCANCEL, [this, ok, script](CDialogModel& m) {
      QTimer::singleShot(0, [ok, script] {
        auto* w = qobject_cast<CColorHSVDlgWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        script(*w);
        auto* box = w->findChild<QDialogButtonBox*>();
        box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
      });
      answers.push_back(RunColorHSVDialog(static_cast<CColorHSVDlg&>(m), nullptr));
    });
  }
  // Holds one result per window run, in order.
  std::vector<int> answers;
};

TEST_F(ColorEditThroughTheBar, OkIsOneUndoStepAndCancelChangesNothing) {
  CDclTypeDoc* doc = NewTitled("a.acl");
  const PaletteSet original = doc->Colors();
  // Records the snapshot count before the edit, to show that OK adds exactly one.
  const int steps = doc->SnapshotCount();
  // Puts red 31 into the starting cell and makes that colour the left gradient end. It then moves
  // both the grid's selection and the model's to 0x44 and puts a colour with blue 0 there, so two
  // cells change in one window.
  QueueWindow(true, [](CColorHSVDlgWindow& w) {
    w.ChannelField(0)->setValue(31);
    w.findChild<QPushButton*>("put")->click();
    w.findChild<QPushButton*>("setLeft")->click();
    w.Grid()->SetSelection(0, 0x44);
    w.Model().GridPress(0x44);
    w.ChannelField(2)->setValue(0);
    w.findChild<QPushButton*>("put")->click();
  });
  // Opens the window on cell 0x21; EditColors returns true for OK.
  ASSERT_TRUE(bar.EditColors(doc, 0x21));
  EXPECT_EQ(answers, std::vector<int>{IDOK});
  EXPECT_EQ(doc->SnapshotCount(), steps + 1) << "two cells changed, one step";
  EXPECT_EQ(RedOf(doc->Color(0x21)), 248);
  EXPECT_EQ(BlueOf(doc->Color(0x44)), 0);
  EXPECT_EQ(bar.GradientLeft(), doc->Color(0x21)) << "the gradient ends are kept";
  // Undoing the single step brings back both cells.
  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(doc->Colors(), original);

  // This time the script changes green and puts it, then Cancel is pressed.
  QueueWindow(false, [](CColorHSVDlgWindow& w) {
    w.ChannelField(1)->setValue(3);
    w.findChild<QPushButton*>("put")->click();
  });
  // EditColors returns false for Cancel, and the document keeps the colours it had after the undo.
  EXPECT_FALSE(bar.EditColors(doc, 0x21));
  EXPECT_EQ(answers.back(), IDCANCEL);
  EXPECT_EQ(doc->Colors(), original);
  // The document is still at snapshot 0 after the undo: the cancelled window added no step, so the
  // redo step survives.
  EXPECT_EQ(doc->CurrentSnapshot(), 0);
  EXPECT_TRUE(doc->CanRedo()) << "a cancelled dialog leaves the redo step alone";
}

}  // namespace
