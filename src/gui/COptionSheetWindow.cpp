/*
 * Builds a tabbed options dialog over a COptionSheet model. Each page builder binds its widgets by
 * reference to a model field and writes every change into it at once. The builders run in tab
 * order, and the model's Page(i) supplies each tab's caption. Number fields are registered in
 * m_numbers under (page, field), so EnableWindowFields can switch the window page's fields on and
 * off and accept can find the field the model refused. The Apply button's enabled state follows
 * CanApply. OK goes through OnOK, and a refusal brings the offending page and field forward.
 */
#include "gui/COptionSheetWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/COptionSheet.h"
#include "framework/IPlatform.h"
#include "gui/CColorSwatch.h"
#include "gui/CRangeSpinBox.h"

namespace zq {
namespace {

// Two radio buttons of one choice kept in `value` (the first one means true); the first.
QRadioButton* AddChoice(QWidget* owner, QBoxLayout* layout, const char* yes, const char* no, bool& value,
                        const QString& name) {
  // The group is parented to owner, so the dialog deletes it; it keeps the two buttons exclusive.
  auto* group = new QButtonGroup(owner);
  auto* first = new QRadioButton(yes);
  auto* second = new QRadioButton(no);
  // The button for true is named name + "1", so "priority1" stands for selectFirst being true.
  first->setObjectName(name + "1");
  second->setObjectName(name + "0");
  group->addButton(first);
  group->addButton(second);
  (value ? first : second)->setChecked(true);
  // Only the first button is connected. Checking the second unchecks the first, which writes
  // false. The reference capture needs the model field to outlive the widgets.
  QObject::connect(first, &QRadioButton::toggled, owner, [&value](bool on) { value = on; });
  layout->addWidget(first);
  layout->addWidget(second);
  // The first button is returned so the caller can add its own slots, as BuildWindowPage does.
  return first;
}

// Radio buttons of one choice kept in `value` as the index of the chosen one; a value that
// names none leaves them all unchecked.
void AddChoices(QWidget* owner, QBoxLayout* layout, const char* const* texts, int count, int& value,
                const QString& name) {
  auto* group = new QButtonGroup(owner);
  for (int i = 0; i < count; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(texts[i]));
    b->setObjectName(name + QString::number(i));
    // The id i is also the index into texts and the value stored.
    group->addButton(b, i);
    // No button is checked when value is outside 0..count-1.
    b->setChecked(i == value);
    layout->addWidget(b);
  }
  QObject::connect(group, &QButtonGroup::idToggled, owner, [&value](int id, bool on) {
    // A switch unchecks one button and checks another; only the newly checked id is stored.
    if (on) value = id;
  });
}

QCheckBox* AddCheck(QWidget* owner, QBoxLayout* layout, const char* text, bool& value, const QString& name) {
  auto* box = new QCheckBox(QString::fromUtf8(text));
  box->setObjectName(name);
  // Set before the connect, so nothing is written back.
  box->setChecked(value);
  QObject::connect(box, &QCheckBox::toggled, owner, [&value](bool on) { value = on; });
  layout->addWidget(box);
  return box;
}

}  // namespace

COptionSheetWindow::COptionSheetWindow(COptionSheet& model, QWidget* parent)
    : QDialog(parent), m_model(model), m_tabs(new QTabWidget) {
  setWindowTitle(QString::fromStdString(model.Caption()));
  setObjectName("OptionSheet");
  auto* layout = new QVBoxLayout(this);
  QWidget* pages[] = {BuildWindowPage(),  BuildGridPage(),     BuildAnimetionPage(), BuildCompPage(),
                      BuildRButtonPage(), BuildShortCutPage(), BuildButtonPage()};
  for (int i = 0; i < COptionSheet::kPageCount; ++i)
    m_tabs->addTab(pages[i], QString::fromStdString(model.Page(i).TabCaption()));
  layout->addWidget(m_tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
  m_apply = buttons->button(QDialogButtonBox::Apply);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &COptionSheetWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &COptionSheetWindow::reject);
  connect(m_apply, &QPushButton::clicked, this, [this] {
    m_model.Apply();
    UpdateApplyButton();
  });
  EnableWindowFields();
  UpdateApplyButton();
}

// The object name is "number<page>_<field>", for example "number1_2". A second call with the same
// key replaces the map entry, so NumberField returns the later field.
CRangeSpinBox* COptionSheetWindow::AddNumber(int page, int field, int low, int high, int& value) {
  auto* spin = new CRangeSpinBox(low, high);
  spin->setObjectName(QString("number%1_%2").arg(page).arg(field));
  // The value is set before the connect, so showing it does not write to the model.
  spin->setValue(value);
  spin->setMinimumWidth(64);
  connect(spin, &QSpinBox::valueChanged, this, [&value](int v) { value = v; });
  m_numbers[{page, field}] = spin;
  return spin;
}

// Returns null when no number was registered under that page and field.
CRangeSpinBox* COptionSheetWindow::NumberField(int page, int field) const {
  auto it = m_numbers.find({page, field});
  return it == m_numbers.end() ? nullptr : it->second;
}

QWidget* COptionSheetWindow::BuildWindowPage() {
  using P = CDefaultWinPage;
  auto& page = m_model.window;
  auto* w = new QWidget;
  auto* layout = new QVBoxLayout(w);
  auto* sizing = new QHBoxLayout;
  m_dynamic = AddChoice(this, sizing, P::kDynamic, P::kStatic, page.dynamicSizing, "sizing");
  // This connection comes after the one in AddChoice, so dynamicSizing is already updated when
  // EnableWindowFields reads it.
  connect(m_dynamic, &QRadioButton::toggled, this, &COptionSheetWindow::EnableWindowFields);
  sizing->addStretch();
  layout->addLayout(sizing);
  auto* groups = new QHBoxLayout;
  // There are three groups, each holding zoom, width, height, x and y. They are stored in
  // page.windows[g][value], with the field id and range from P::Field and P::Range.
  for (int g = 0; g < 3; ++g) {
    auto* box = new QGroupBox(P::kGroups[g]);
    auto* grid = new QGridLayout(box);
    auto number = [&](int value) {
      const SpinRange r = P::Range(g, value);
      return AddNumber(COptionSheet::kWindowPage, P::Field(g, value), r.low, r.high,
                       page.windows[size_t(g)][size_t(value)]);
    };
    grid->addWidget(new QLabel(P::kMagnification), 0, 0);
    grid->addWidget(number(P::kZoom), 0, 1);
    grid->addWidget(new QLabel(P::kWindowSize), 1, 0);
    grid->addWidget(number(P::kWidth), 1, 1);
    grid->addWidget(new QLabel(P::kBy), 1, 2);
    grid->addWidget(number(P::kHeight), 1, 3);
    grid->addWidget(new QLabel(P::kWindowPosition), 2, 0);
    grid->addWidget(number(P::kX), 2, 1);
    grid->addWidget(new QLabel(P::kBy), 2, 2);
    grid->addWidget(number(P::kY), 2, 3);
    groups->addWidget(box);
  }
  layout->addLayout(groups);
  layout->addStretch();
  return w;
}

void COptionSheetWindow::EnableWindowFields() {
  const bool enable = !m_model.window.dynamicSizing;
  // Only the window page's numbers are touched. With dynamicSizing true, all of them are disabled.
  for (auto& [key, spin] : m_numbers)
    if (key.first == COptionSheet::kWindowPage) spin->setEnabled(enable);
}

QWidget* COptionSheetWindow::BuildGridPage() {
  using P = CGridPage;
  auto& page = m_model.grid;
  auto* w = new QWidget;
  auto* layout = new QVBoxLayout(w);
  // A swatch with its "Edit" button on a row of `grid`.
  auto colourRow = [&](QGridLayout* grid, int row, int colour) {
    auto* swatch = new CColorSwatch;
    swatch->setObjectName(QString("swatch%1").arg(colour));
    swatch->SetColor(page.colours[size_t(colour)]);
    swatch->setMinimumSize(48, 20);
    m_swatches[colour] = swatch;
    auto* edit = new QPushButton(P::kEdit);
    edit->setObjectName(QString("editColour%1").arg(colour));
    connect(edit, &QPushButton::clicked, this, [this, colour] {
      // The swatch is repainted only when EditColour returns true.
      if (m_model.grid.EditColour(colour)) m_swatches[colour]->SetColor(m_model.grid.colours[size_t(colour)]);
    });
    grid->addWidget(new QLabel(P::kColourLabels[colour]), row, 0);
    grid->addWidget(swatch, row, 1);
    grid->addWidget(edit, row, 2);
  };
  auto* top = new QGridLayout;
  colourRow(top, 0, P::kThickGrid);
  colourRow(top, 1, P::kThinGrid);
  top->addWidget(new QLabel(P::kPixelGrid), 2, 0);
  // The pixel grid zoom ranges from 5 to 16.
  top->addWidget(AddNumber(COptionSheet::kGridPage, P::kPixelGridField, 5, 16, page.pixelGridZoom), 2, 1);
  top->setColumnStretch(3, 1);
  layout->addLayout(top);

  auto* screen = new QGroupBox(P::kScreenGroup);
  auto* screenLayout = new QVBoxLayout(screen);
  auto* colour = new QGridLayout;
  colourRow(colour, 0, P::kRegionColour);
  colour->setColumnStretch(3, 1);
  screenLayout->addLayout(colour);
  AddCheck(this, screenLayout, P::kIndicateRegion, page.indicateRegion, "indicateRegion");
  auto* offset = new QGroupBox(P::kRegionOffset);
  auto* offsetLayout = new QHBoxLayout(offset);
  offsetLayout->addWidget(new QLabel(P::kRegionX));
  // The region offsets range from 0 to 12 for X and from 0 to 14 for Y.
  offsetLayout->addWidget(AddNumber(COptionSheet::kGridPage, P::kRegionXField, 0, 12, page.regionX));
  offsetLayout->addWidget(new QLabel(P::kRegionY));
  offsetLayout->addWidget(AddNumber(COptionSheet::kGridPage, P::kRegionYField, 0, 14, page.regionY));
  offsetLayout->addStretch();
  screenLayout->addWidget(offset);
  auto* interval = new QHBoxLayout;
  interval->addWidget(new QLabel(QString::fromUtf8(P::kThickInterval)));
  // The thick-grid interval ranges from 1 to 32.
  interval->addWidget(AddNumber(COptionSheet::kGridPage, P::kIntervalField, 1, 32, page.thickInterval));
  interval->addStretch();
  screenLayout->addLayout(interval);
  layout->addWidget(screen);

  auto* obj = new QGroupBox(P::kObjGroup);
  auto* objLayout = new QGridLayout(obj);
  colourRow(objLayout, 0, P::kCenterLine);
  objLayout->setColumnStretch(3, 1);
  layout->addWidget(obj);
  layout->addStretch();
  return w;
}

QWidget* COptionSheetWindow::BuildAnimetionPage() {
  using P = CAnimetionPage;
  auto& page = m_model.animetion;
  auto* w = new QWidget;
  auto* layout = new QVBoxLayout(w);
  auto* obj = new QGroupBox(P::kObjGroup);
  auto* objLayout = new QHBoxLayout(obj);
  objLayout->addWidget(new QLabel(P::kPriority));
  // Checking "select" sets selectFirst to true.
  AddChoice(this, objLayout, P::kSelect, P::kDrag, page.selectFirst, "priority");
  objLayout->addStretch();
  layout->addWidget(obj);

  auto* anime = new QGroupBox(P::kAnimeGroup);
  auto* grid = new QGridLayout(anime);
  grid->addWidget(new QLabel(P::kSize), 0, 0);
  // The size ranges from 32 to 256 and the magnification from 1 to 32.
  grid->addWidget(AddNumber(COptionSheet::kAnimetionPage, P::kSizeField, 32, 256, page.size), 0, 1);
  grid->addWidget(new QLabel(P::kMagnifySetting), 1, 0);
  auto* magnify = new QHBoxLayout;
  AddChoice(this, magnify, P::kAuto, P::kFixed, page.autoMagnify, "magnify");
  grid->addLayout(magnify, 1, 1, 1, 2);
  grid->addWidget(new QLabel(P::kMagnifications), 2, 0);
  grid->addWidget(AddNumber(COptionSheet::kAnimetionPage, P::kMagnificationField, 1, 32, page.magnification), 2, 1);
  grid->addWidget(new QLabel(P::kEditDirection), 3, 0);
  auto* direction = new QHBoxLayout;
  AddChoice(this, direction, P::kHorizon, P::kVertical, page.horizontal, "direction");
  grid->addLayout(direction, 3, 1, 1, 2);
  grid->setColumnStretch(3, 1);
  layout->addWidget(anime);
  layout->addStretch();
  return w;
}

QWidget* COptionSheetWindow::BuildCompPage() {
  using P = CCompPage;
  auto* w = new QWidget;
  auto* layout = new QVBoxLayout(w);
  auto* whole = new QGroupBox(QString::fromUtf8(P::kWholeGroup));
  auto* wholeLayout = new QVBoxLayout(whole);
  // There are three modes here and two options below. A stored index outside those counts leaves
  // its buttons unchecked.
  AddChoices(this, wholeLayout, P::kModes, 3, m_model.comp.mode, "compMode");
  layout->addWidget(whole);
  auto* files = new QGroupBox(QString::fromUtf8(P::kFilesGroup));
  auto* filesLayout = new QVBoxLayout(files);
  AddChoices(this, filesLayout, P::kOptions, 2, m_model.comp.option, "compOption");
  layout->addWidget(files);
  layout->addStretch();
  return w;
}

QWidget* COptionSheetWindow::BuildRButtonPage() {
  using P = CRButtonPage;
  auto* w = new QWidget;
  auto* layout = new QVBoxLayout(w);
  AddCheck(this, layout, P::kToggleUnit, m_model.rButton.toggleUnit, "rightToggleUnit");
  AddCheck(this, layout, P::kZoomOut, m_model.rButton.zoomOut, "rightZoomOut");
  layout->addStretch();
  return w;
}

QWidget* COptionSheetWindow::BuildShortCutPage() {
  using P = CShortCutPage;
  auto* w = new QWidget;
  auto* layout = new QVBoxLayout(w);
  auto* zoom = new QGroupBox(P::kZoomGroup);
  auto* zoomLayout = new QVBoxLayout(zoom);
  AddChoice(this, zoomLayout, P::kKeysZoom, P::kZoomTool, m_model.shortCut.keysZoom, "zKey");
  layout->addWidget(zoom);
  layout->addStretch();
  return w;
}

QWidget* COptionSheetWindow::BuildButtonPage() {
  using P = CButtonPage;
  auto* w = new QWidget;
  auto* layout = new QHBoxLayout(w);
  // A check list of entries kept in `visible`.
  auto list = [&](const char* caption, int count, auto entry, auto& visible, const QString& name) {
    auto* column = new QVBoxLayout;
    auto* widget = new QListWidget;
    widget->setObjectName(name);
    auto* label = new QLabel(caption);
    label->setBuddy(widget);
    for (int i = 0; i < count; ++i) {
      auto* item = new QListWidgetItem(QString::fromStdString(entry(i)), widget);
      // Without ItemIsSelectable, rows can be checked but not selected.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      // Set before the connect, so the initial state writes nothing.
      item->setCheckState(visible[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    }
    connect(widget, &QListWidget::itemChanged, this, [this, widget, &visible](QListWidgetItem* item) {
      // row(item) gives the index into visible. Any change to an item's data triggers this, not
      // only a checkbox toggle.
      visible[size_t(widget->row(item))] = item->checkState() == Qt::Checked ? 1 : 0;
      UpdateApplyButton();
    });
    column->addWidget(label);
    column->addWidget(widget);
    layout->addLayout(column);
    return widget;
  };
  // The edit tool list has 22 entries and the view tool list has 17.
  m_editList = list(P::kEditTool, 22, &P::EditEntry, m_model.button.edit, "editTool");
  m_viewList = list(P::kViewTool, 17, &P::ViewEntry, m_model.button.view, "viewTool");
  return w;
}

void COptionSheetWindow::UpdateApplyButton() {
  // m_apply is checked for null before use.
  if (m_apply) m_apply->setEnabled(m_model.CanApply());
}

void COptionSheetWindow::accept() {
  if (m_model.OnOK()) {
    QDialog::accept();
    return;
  }
  // The refused field's page comes to the front with the field selected.
  if (m_model.FaultPage() < 0) return;
  m_tabs->setCurrentIndex(m_model.FaultPage());
  // When the refused field is not a registered number, only the tab changes.
  if (CRangeSpinBox* spin = NumberField(m_model.FaultPage(), m_model.Fault().field)) {
    spin->setFocus();
    spin->selectAll();
  }
}

int RunOptionSheetDialog(COptionSheet& model, QWidget* parent) {
  COptionSheetWindow window(model, parent);
  if (window.exec() == QDialog::Accepted) return IDOK;
  // OnCancel runs for every end that is not Accepted.
  model.OnCancel();
  return IDCANCEL;
}

}  // namespace zq
