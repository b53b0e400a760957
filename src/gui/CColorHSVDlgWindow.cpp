/*
 * Qt dialog for the CColorHSVDlg colour editor. The left holds a copy of the 256-colour palette;
 * the right holds RGB channel bars and fields, a hue and saturation field with a brightness bar,
 * swatches and a gradient strip; mode boxes and OK and Cancel sit below. Each control calls one
 * model method and then SyncFromModel, which pushes the model's whole state back into every
 * control while m_syncing is set, so the signals that refresh causes are ignored.
 * RunColorHSVDialog builds the window and runs it modally, turning the result into IDOK or
 * IDCANCEL.
 */
#include "gui/CColorHSVDlgWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>
#include <new>

#include "controls/gridpalette/qt/CTintmeshWidget.h"
#include "framework/IPlatform.h"
#include "gui/CColorStepBar.h"
#include "gui/CColorSwatch.h"
#include "gui/CHueSatField.h"
#include "palette/CColorHSVDlg.h"

namespace zq {
namespace {

constexpr const char* kChannelNames[3] = {"R", "G", "B"};
// These give object names such as "redBar", "redField", "redDown" and "redUp".
constexpr const char* kChannelObjects[3] = {"red", "green", "blue"};
// The far end of each channel's bar: pure red, green and blue in colour-table order.
constexpr PaletteColor kChannelEnds[3] = {0x0000FF, 0x00FF00, 0xFF0000};

// The caller names each button and gives it its tip, which names the step.
QToolButton* StepButton(const QString& text, const QString& objectName, const QString& tip) {
  auto* b = new QToolButton;
  b->setText(text);
  b->setObjectName(objectName);
  b->setToolTip(tip);
  b->setAutoRepeat(true);  // held down, the value keeps stepping
  b->setFixedWidth(22);
  return b;
}

}  // namespace

CColorHSVDlgWindow::CColorHSVDlgWindow(CColorHSVDlg& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(QString::fromStdString(model.Caption()));
  setObjectName("ColorEdit");

  auto* root = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  root->addLayout(columns, 1);

  // ---- left: the palette copy ----------------------------------------------------------------
  auto* left = new QVBoxLayout;
  columns->addLayout(left);
  // BuildGrid creates m_grid, so it must run before the grid is added here.
  BuildGrid();
  left->addWidget(m_grid);
  auto* transfer = new QHBoxLayout;
  m_take = new QPushButton(">>");
  m_take->setObjectName("take");
  m_take->setToolTip("Take the selected colour of the palette");
  m_put = new QPushButton("<<");
  m_put->setObjectName("put");
  m_put->setToolTip("Write the current colour into the selected cell");
  transfer->addStretch(1);
  // "<<" (put) sits left of ">>" (take), matching the grid on the left and the current colour on
  // the right.
  transfer->addWidget(m_put);
  transfer->addWidget(m_take);
  left->addLayout(transfer);
  left->addStretch(1);

  // ---- right: the current colour ---------------------------------------------------------------
  auto* right = new QVBoxLayout;
  columns->addLayout(right, 1);

  auto* rgbBox = new QGroupBox("RGB");
  auto* rgb = new QGridLayout(rgbBox);
  rgb->setHorizontalSpacing(4);
  for (int ch = 0; ch < 3; ++ch) {
    auto* label = new QLabel(kChannelNames[ch]);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_bars[ch] = new CColorStepBar(32);
    m_bars[ch]->setObjectName(QString(kChannelObjects[ch]) + "Bar");
    const PaletteColor end = kChannelEnds[ch];
    // Each bar step is drawn with GradientStep from 0 to the channel's end colour; the lambda
    // keeps its own copy of end.
    m_bars[ch]->SetStepColors([end](int a) { return GradientStep(0, end, a); });
    m_fields[ch] = new QSpinBox;
    m_fields[ch]->setObjectName(QString(kChannelObjects[ch]) + "Field");
    // Wider than 0-31 so that a typed value out of range reaches the model, which clamps it.
    m_fields[ch]->setRange(-99, 99);
    // Without keyboard tracking, valueChanged comes only when typing ends or an arrow is used, so
    // typing 25 does not first send 2.
    m_fields[ch]->setKeyboardTracking(false);
    m_fields[ch]->setFixedWidth(52);
    auto* down = StepButton("<", QString(kChannelObjects[ch]) + "Down", "One step less");
    auto* up = StepButton(">", QString(kChannelObjects[ch]) + "Up", "One step more");
    rgb->addWidget(label, ch, 0);
    rgb->addWidget(m_bars[ch], ch, 1);
    rgb->addWidget(m_fields[ch], ch, 2);
    rgb->addWidget(down, ch, 3);
    rgb->addWidget(up, ch, 4);
    const auto channel = CColorHSVDlg::Channel(ch);
    connect(m_bars[ch], &CColorStepBar::Pressed, this, [this, channel](int x, int w) {
      // The press's x and the bar's width go to the model as they are, and the model picks the
      // value.
      m_model.ClickChannelTrack(channel, x, w);
      SyncFromModel();
    });
    // ChannelTyped ignores the changes that SyncFromModel itself makes with setValue.
    connect(m_fields[ch], &QSpinBox::valueChanged, this, [this, ch](int v) { ChannelTyped(ch, v); });
    connect(down, &QToolButton::clicked, this, [this, channel] {
      m_model.StepChannel(channel, -1);
      SyncFromModel();
    });
    connect(up, &QToolButton::clicked, this, [this, channel] {
      m_model.StepChannel(channel, +1);
      SyncFromModel();
    });
  }
  auto* rgbLabel = new QLabel("RGB");
  rgbLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* allDown = StepButton("<", "rgbDown", "All three one step less");
  auto* allUp = StepButton(">", "rgbUp", "All three one step more");
  rgb->addWidget(rgbLabel, 3, 2);
  rgb->addWidget(allDown, 3, 3);
  rgb->addWidget(allUp, 3, 4);
  rgb->setColumnStretch(1, 1);
  connect(allDown, &QToolButton::clicked, this, [this] {
    m_model.StepAll(-1);
    SyncFromModel();
  });
  connect(allUp, &QToolButton::clicked, this, [this] {
    m_model.StepAll(+1);
    SyncFromModel();
  });
  right->addWidget(rgbBox);

  auto* hsvBox = new QGroupBox("Hue / Saturation / Brightness");
  auto* hsv = new QGridLayout(hsvBox);
  m_field = new CHueSatField;
  m_field->setObjectName("hueSatField");
  m_brightness = new CColorStepBar(64);
  m_brightness->setObjectName("brightnessBar");
  // The brightness steps are asked of the model at paint time, which is why SyncFromModel repaints
  // this bar after every change.
  m_brightness->SetStepColors([this](int step) { return m_model.HueBarColor(step); });
  // The bar takes the field's width so that the two line up in their column.
  m_brightness->setFixedWidth(m_field->width());
  hsv->addWidget(m_field, 0, 0);
  hsv->addWidget(m_brightness, 1, 0);

  auto* swatchColumn = new QVBoxLayout;
  m_swatch = new CColorSwatch;
  m_swatch->setObjectName("swatch");
  m_swatch->setFixedSize(64, 48);
  m_swatchText = new QLabel;
  m_swatchText->setObjectName("swatchText");
  m_swatchText->setAlignment(Qt::AlignCenter);
  m_swatchText->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont mono("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPointSizeF(m_swatchText->font().pointSizeF() * 1.2);
  m_swatchText->setFont(mono);
  m_startingLabel = new QLabel("Start");
  m_startingLabel->setAlignment(Qt::AlignCenter);
  m_starting = new CColorSwatch;
  m_starting->setObjectName("starting");
  m_starting->setFixedSize(64, 24);
  m_starting->SetClickable(true);
  m_starting->setToolTip("Back to the starting colour");
  swatchColumn->addWidget(m_swatch, 0, Qt::AlignHCenter);
  swatchColumn->addWidget(m_swatchText);
  swatchColumn->addStretch(1);
  swatchColumn->addWidget(m_startingLabel);
  swatchColumn->addWidget(m_starting, 0, Qt::AlignHCenter);
  hsv->addLayout(swatchColumn, 0, 1, 2, 1);
  hsv->setColumnStretch(1, 1);
  right->addWidget(hsvBox);
  // The model gets the field's size before any press, and again whenever the field is resized.
  m_model.SetFieldSize(m_field->width(), m_field->height());
  connect(m_field, &CHueSatField::Resized, this, [this](int w, int h) {
    m_model.SetFieldSize(w, h);
    SyncFromModel();
  });
  connect(m_field, &CHueSatField::Pressed, this, [this](int x, int y) {
    m_model.ClickField(x, y);
    SyncFromModel();
  });
  connect(m_brightness, &CColorStepBar::Pressed, this, [this](int x, int w) {
    m_model.ClickBrightness(x, w);
    SyncFromModel();
  });
  // A press on the starting swatch puts the starting colour back.
  connect(m_starting, &CColorSwatch::Clicked, this, [this] {
    m_model.RestoreStarting();
    SyncFromModel();
  });

  auto* gradientBox = new QGroupBox("Gradient");
  auto* gradient = new QHBoxLayout(gradientBox);
  m_leftEnd = new CColorSwatch;
  m_leftEnd->setObjectName("leftEnd");
  m_leftEnd->setFixedSize(24, 20);
  m_rightEnd = new CColorSwatch;
  m_rightEnd->setObjectName("rightEnd");
  m_rightEnd->setFixedSize(24, 20);
  auto* setLeft = new QPushButton("set");
  setLeft->setObjectName("setLeft");
  setLeft->setToolTip("The current colour becomes the left end");
  auto* setRight = new QPushButton("set");
  setRight->setObjectName("setRight");
  setRight->setToolTip("The current colour becomes the right end");
  for (QPushButton* b : {setLeft, setRight}) b->setFixedWidth(40);
  m_gradient = new CColorStepBar(32);
  m_gradient->setObjectName("gradientBar");
  // The gradient strip has no slider, but a press on it still picks a colour through
  // ClickGradient.
  m_gradient->SetShowSlider(false);
  m_gradient->setFixedHeight(20);
  m_gradient->SetStepColors([this](int step) { return m_model.GradientColor(step); });
  gradient->addWidget(m_leftEnd);
  gradient->addWidget(setLeft);
  gradient->addWidget(m_gradient, 1);
  gradient->addWidget(setRight);
  gradient->addWidget(m_rightEnd);
  right->addWidget(gradientBox);
  connect(m_gradient, &CColorStepBar::Pressed, this, [this](int x, int w) {
    m_model.ClickGradient(x, w);
    SyncFromModel();
  });
  connect(setLeft, &QPushButton::clicked, this, [this] {
    m_model.SetLeftEnd();
    SyncFromModel();
  });
  connect(setRight, &QPushButton::clicked, this, [this] {
    m_model.SetRightEnd();
    SyncFromModel();
  });
  right->addStretch(1);

  connect(m_take, &QPushButton::clicked, this, [this] {
    m_model.TakeSelected();
    SyncFromModel();
  });
  connect(m_put, &QPushButton::clicked, this, [this] {
    m_model.PutCurrent();
    SyncFromModel();
  });

  // ---- bottom: modes and the answer -------------------------------------------------------------
  auto* bottom = new QHBoxLayout;
  m_sync = new QCheckBox("Sync Mode");
  m_sync->setObjectName("syncMode");
  m_preview = new QCheckBox("Preview");
  m_preview->setObjectName("preview");
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  bottom->addWidget(m_sync);
  bottom->addWidget(m_preview);
  bottom->addStretch(1);
  bottom->addWidget(buttons);
  root->addLayout(bottom);
  connect(m_sync, &QCheckBox::toggled, this, [this](bool on) {
    // SyncFromModel's setChecked emits toggled, and the flag keeps that from writing back. Sync
    // mode also decides which controls are shown, hence the resync.
    if (m_syncing) return;
    m_model.SetSyncMode(on);
    SyncFromModel();
  });
  connect(m_preview, &QCheckBox::toggled, this, [this](bool on) {
    // The preview flag changes no shown value, so no resync follows.
    if (!m_syncing) m_model.SetPreviewFlag(on);
  });
  // These reach the overrides below, so the model can refuse OK.
  connect(buttons, &QDialogButtonBox::accepted, this, &CColorHSVDlgWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CColorHSVDlgWindow::reject);

  SyncFromModel();
}

CColorHSVDlgWindow::~CColorHSVDlgWindow() = default;

void CColorHSVDlgWindow::BuildGrid() {
  m_grid = new CTintmeshWidget;
  m_grid->setObjectName("grid");
  m_grid->UsePlatformServices(true);
  // Square cells: sixteen of 17 pixels with the labels and markers around them.
  m_grid->setFixedSize(300, 300);
  m_grid->SetPaletteSize(256);
  m_grid->SetViewPort(16, 16, 0);
  // Selection slot 0 is the cursor cell, which this window reads back and compares with the
  // model's selected cell.
  m_grid->SetSelection(0, short(m_model.SelectedCell()));
  for (short c = 1; c <= 3; ++c) m_grid->SetSelection(c, -2);
  m_grid->SetEnableLineDraw(true);
  LoadGridColors();
  m_grid->installEventFilter(this);
  connect(m_grid, &CTintmeshWidget::ClickPalette, this, [this](short index) {
    // A press on a cell makes it the model's selected cell through GridPress.
    m_model.GridPress(index);
    SyncFromModel();
  });
  connect(m_grid, &CTintmeshWidget::ThumbMove, this, [this](short, short index) {
    // A negative index is not passed to the model, but the window still resyncs.
    if (index >= 0) m_model.GridPress(index);
    SyncFromModel();
  });
  connect(m_grid, &CTintmeshWidget::KeyUp, this, [this](short, short) {
    // Arrow keys move the grid's cursor without an event of their own.
    const short cell = m_grid->GetSelection(0);
    // Only a move to a different cell is reported, so releasing a key that did not move the cursor
    // changes nothing.
    if (cell >= 0 && cell != m_model.SelectedCell()) {
      m_model.GridPress(cell);
      SyncFromModel();
    }
  });
  connect(m_grid, &CTintmeshWidget::DblClick, this, [this] {
    const short cell = m_grid->GetSelection(0);
    // With no selected cell, a double click does nothing.
    if (cell < 0) return;
    m_model.GridDoubleClick(cell);
    SyncFromModel();
  });
  connect(m_grid, &CTintmeshWidget::Pasted, this, [this](short, short) { GridPasted(); });
  // Colour marks mean something only in the palette bar's drawing grid.
  connect(m_grid, &CTintmeshWidget::MouseUp, this, [this](short, short, int, int) {
    // After every mouse release, the flags of all 256 cells are cleared.
    for (short i = 0; i < 256; ++i)
      if (m_grid->GetFlag(i)) m_grid->SetFlag(i, 0);
  });
}

bool CColorHSVDlgWindow::eventFilter(QObject* watched, QEvent* e) {
  // Copy and paste keys on the grid move blocks between palettes; a paste reports back.
  if (watched == m_grid && (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(e);
    const bool copy = key->matches(QKeySequence::Copy), paste = key->matches(QKeySequence::Paste);
    if (copy || paste) {
      // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress to the grid rather than
      // fire an application shortcut; that KeyPress is then handled here.
      if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
      } else if (copy) {
        m_grid->CopyToClipboard();
      } else if (const short cell = m_grid->GetSelection(0); cell >= 0) {
        // Cells run row by row, 16 to a row, so cell 37 pastes at column 5, row 2.
        m_grid->Paste(cell % 16, cell / 16);
      }
      // Returning true keeps both events from the grid's own key handling, even for a paste with
      // no selected cell.
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void CColorHSVDlgWindow::LoadGridColors() {
  const PaletteSet& colours = m_model.Colors();
  bool changed = false;
  for (short i = 0; i < 256; ++i) {
    const qint32 c = qint32(colours[size_t(i)]);
    // The grid's palette and its Windows-palette copy are both kept equal to the model's colours;
    // cells that already match are not rewritten.
    if (m_grid->GetPalette(i) != c || m_grid->GetWindowsPalette(i) != c) {
      m_grid->SetPalette(i, c);
      m_grid->SetWindowsPalette(i, c);
      changed = true;
    }
  }
  // The grid is redrawn only when some cell changed, so a resync with the same colours costs no
  // repaint.
  if (changed) m_grid->Refresh();
}

void CColorHSVDlgWindow::GridPasted() {
  PaletteSet colours;
  // A paste can change any cell, so the whole 256-colour set is read back and handed to the model.
  for (short i = 0; i < 256; ++i) colours[size_t(i)] = PaletteColor(m_grid->GetPalette(i));
  m_model.GridPasted(colours);
  SyncFromModel();
}

void CColorHSVDlgWindow::ChannelTyped(int channel, int value) {
  // Values set by SyncFromModel are not sent back; a typed value goes to the model as typed.
  if (m_syncing) return;
  m_model.SetChannel(CColorHSVDlg::Channel(channel), value);
  SyncFromModel();
}

void CColorHSVDlgWindow::SyncFromModel() {
  // m_syncing stays set for the whole refresh, so the valueChanged and toggled signals this raises
  // write nothing back to the model.
  m_syncing = true;
  for (int ch = 0; ch < 3; ++ch) {
    const int v = m_model.ChannelValue(CColorHSVDlg::Channel(ch));
    m_fields[ch]->setValue(v);
    m_bars[ch]->SetMarker(v);
  }
  m_field->SetCrossHair(m_model.CursorX(), m_model.CursorRow());
  // The marker is the brightness divided by 8: a brightness of 200 gives step 25.
  m_brightness->SetMarker(m_model.Brightness() / 8);
  m_brightness->update();  // its middle colour follows the field
  m_swatch->SetColor(m_model.Current());
  m_swatchText->setText(QString::fromStdString(m_model.SwatchText()));
  m_leftEnd->SetColor(m_model.GradientLeft());
  m_rightEnd->SetColor(m_model.GradientRight());
  m_gradient->update();
  const bool sync = m_model.SyncMode();
  m_sync->setChecked(sync);
  m_preview->setChecked(m_model.PreviewFlag());
  // In sync mode the take and put buttons are hidden and the starting swatch and its label are
  // shown; otherwise it is the other way round.
  m_take->setVisible(!sync);
  m_put->setVisible(!sync);
  m_starting->setVisible(sync);
  m_startingLabel->setVisible(sync);
  m_starting->SetColor(m_model.Starting());
  LoadGridColors();
  // The selection is set only when it differs, leaving the grid's cursor alone otherwise.
  if (m_grid->GetSelection(0) != m_model.SelectedCell()) m_grid->SetSelection(0, short(m_model.SelectedCell()));
  m_syncing = false;
}

void CColorHSVDlgWindow::accept() {
  // When OnOK refuses, the dialog stays open.
  if (m_model.OnOK()) QDialog::accept();
}

void CColorHSVDlgWindow::reject() {
  // Cancel and closing the window always close the dialog, after the model has been told.
  m_model.OnCancel();
  QDialog::reject();
}

int RunColorHSVDialog(CColorHSVDlg& model, QWidget* parent) {
  std::unique_ptr<CColorHSVDlgWindow> window;
  // Building the window can throw bad_alloc. In that case the user is told, the model is cancelled
  // as if the dialog had been, and IDCANCEL is returned without showing anything.
  try {
    window = std::make_unique<CColorHSVDlgWindow>(model, parent);
  } catch (const std::bad_alloc&) {
    ShowMessage("Not enough memory left.\nThe process cannot be continued.", MB_OK | MB_ICONERROR);
    model.OnCancel();
    return IDCANCEL;
  }
  // Any result other than Accepted counts as IDCANCEL; the window is deleted when this returns.
  return window->exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

}  // namespace zq
