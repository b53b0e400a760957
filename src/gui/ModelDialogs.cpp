/*
 * Builds Qt windows for several dialog models, each a local QDialog whose widgets write into the
 * model as the user edits. Buttons makes OK call the model's OnOK and close only if it agrees, and
 * Finish runs the dialog modally and calls OnCancel on any other close. Where a Browse button or a
 * choice may change several model values at once, a refill or sync lambda rewrites the widgets
 * from the model with signals blocked, so the rewrite does not echo back. The lambdas hold the
 * model by reference, so it must outlive the dialog.
 */
#include "gui/ModelDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <map>

#include "app/CPrintSettingDlg.h"
#include "chardata/CBmpImportDlg.h"
#include "chardata/CCgxImportDlg.h"
#include "charedit/CPropertyDlg.h"
#include "charedit/CRotateAngleDlg.h"
#include "framework/IPlatform.h"
#include "palette/CColImportDlg.h"
#include "screen/CScrImportDlg.h"
#include "screen/CScrPropertyDlg.h"

namespace zq {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// OK asks the model; a refused OK keeps the dialog open.
QDialogButtonBox* Buttons(QDialog& dlg, CDialogModel& m, const char* cancelText = nullptr) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  if (cancelText) box->button(QDialogButtonBox::Cancel)->setText(cancelText);
  // Captures the stack dialog and the model by reference; both live until Finish returns.
  QObject::connect(box, &QDialogButtonBox::accepted, &dlg, [&dlg, &m] {
    if (m.OnOK()) dlg.accept();
  });
  QObject::connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  return box;
}

int Finish(QDialog& dlg, CDialogModel& m) {
  // Accepted only comes from the OK lambda, so OnOK has already agreed.
  if (dlg.exec() == QDialog::Accepted) return IDOK;
  // Cancel, Escape and the close box all end here.
  m.OnCancel();
  return IDCANCEL;
}

// A line edit with a "Browse" button beside it.
QWidget* PathRow(QLineEdit*& edit, QPushButton*& browse) {
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  edit = new QLineEdit;
  edit->setMinimumWidth(320);
  browse = new QPushButton("Browse");
  h->addWidget(edit, 1);
  h->addWidget(browse);
  return row;
}

}  // namespace

int RunRotateAngleDialog(CRotateAngleDlg& m, QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(Q(m.Caption()));
  auto* form = new QFormLayout(&dlg);
  auto* angle = new QSpinBox;
  angle->setRange(CRotateAngleDlg::kMin, CRotateAngleDlg::kMax);
  angle->setValue(m.Angle());
  // Every change turns the selection at once.
  QObject::connect(angle, &QSpinBox::textChanged, &dlg, [&m](const QString& t) { m.SetText(t.toStdString()); });
  form->addRow("Angle", angle);
  form->addRow(Buttons(dlg, m));
  return Finish(dlg, m);
}

int RunPropertyDialog(CPropertyDlg& m, QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(Q(m.Caption()));
  auto* v = new QVBoxLayout(&dlg);
  auto* group = new QGroupBox(CPropertyDlg::kGroup);
  auto* h = new QHBoxLayout(group);
  auto* combo = new QComboBox;
  combo->setEditable(true);
  combo->setMinimumWidth(360);
  auto* browse = new QPushButton("Browse");
  h->addWidget(combo, 1);
  h->addWidget(browse);
  v->addWidget(group);
  // Signals are blocked while refilling, so clearing and setting the text call neither SetText nor
  // Select.
  auto refill = [&m, combo] {
    QSignalBlocker block(combo);
    combo->clear();
    for (const auto& e : m.Entries()) combo->addItem(Q(e));
    // The model's text is set after the index, so it overrides the selected item's text.
    combo->setCurrentIndex(m.Selected());
    combo->setEditText(Q(m.Text()));
  };
  refill();
  // activated fires only for the user's picks, not for index changes made in code.
  QObject::connect(combo, qOverload<int>(&QComboBox::activated), &dlg, [&m](int i) { m.Select(i); });
  QObject::connect(combo, &QComboBox::editTextChanged, &dlg, [&m, combo](const QString& t) {
    // Text equal to the current item's is not sent, so picking an entry does not also pass it as
    // typed text.
    if (combo->currentIndex() < 0 || combo->itemText(combo->currentIndex()) != t) m.SetText(t.toStdString());
  });
  QObject::connect(browse, &QPushButton::clicked, &dlg, [&m, refill] {
    // A browse may change entries, selection and text together, so the combo is rebuilt whenever
    // it reports a change.
    if (m.Browse()) refill();
  });
  v->addWidget(Buttons(dlg, m, "CANCEL"));
  return Finish(dlg, m);
}

int RunCgxImportDialog(CCgxImportDlg& m, QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(Q(m.Caption()));
  auto* form = new QFormLayout(&dlg);
  QLineEdit *chr, *col;
  QPushButton *browseChr, *browseCol;
  form->addRow(CCgxImportDlg::kCharacterLabel, PathRow(chr, browseChr));
  form->addRow(CCgxImportDlg::kColorLabel, PathRow(col, browseCol));
  chr->setText(Q(m.Character()));
  col->setText(Q(m.Color()));
  // textEdited fires only for the user's typing, so the setText calls after a browse do not write
  // back into the model.
  QObject::connect(chr, &QLineEdit::textEdited, &dlg, [&m](const QString& t) { m.SetCharacter(t.toStdString()); });
  QObject::connect(col, &QLineEdit::textEdited, &dlg, [&m](const QString& t) { m.SetColor(t.toStdString()); });
  QObject::connect(browseChr, &QPushButton::clicked, &dlg, [&m, chr, col] {
    if (m.BrowseCharacter()) {
      chr->setText(Q(m.Character()));
      // Browsing for the character file refreshes the colour path as well.
      col->setText(Q(m.Color()));
    }
  });
  QObject::connect(browseCol, &QPushButton::clicked, &dlg, [&m, col] {
    if (m.BrowseColor()) col->setText(Q(m.Color()));
  });
  form->addRow(Buttons(dlg, m));
  return Finish(dlg, m);
}

int RunColImportDialog(CColImportDlg& m, QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(Q(m.Caption()));
  auto* form = new QFormLayout(&dlg);
  QLineEdit* col;
  QPushButton* browse;
  form->addRow(CColImportDlg::kColorLabel, PathRow(col, browse));
  browse->setText(CColImportDlg::kBrowseLabel);
  col->setText(Q(m.Color()));
  QObject::connect(col, &QLineEdit::textEdited, &dlg, [&m](const QString& t) { m.SetColor(t.toStdString()); });
  QObject::connect(browse, &QPushButton::clicked, &dlg, [&m, col] {
    if (m.BrowseColor()) col->setText(Q(m.Color()));
  });
  auto* choice = new QWidget;
  auto* h = new QHBoxLayout(choice);
  h->setContentsMargins(0, 0, 0, 0);
  auto* bg = new QRadioButton(CColImportDlg::kBgLabel);
  auto* obj = new QRadioButton(CColImportDlg::kObjLabel);
  (m.Choice() == CColImportDlg::kObj ? obj : bg)->setChecked(true);
  // Only bg is watched: the two buttons share a parent and are auto-exclusive, so checking obj
  // unchecks bg and fires this with false.
  QObject::connect(bg, &QRadioButton::toggled, &dlg,
                   [&m](bool on) { m.SetChoice(on ? CColImportDlg::kBg : CColImportDlg::kObj); });
  h->addWidget(bg);
  h->addWidget(obj);
  h->addStretch(1);
  form->addRow(choice);
  form->addRow(Buttons(dlg, m));
  return Finish(dlg, m);
}

int RunBmpImportDialog(CBmpImportDlg& m, QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(Q(m.Caption()));
  auto* v = new QVBoxLayout(&dlg);
  auto* colours = new QCheckBox(CBmpImportDlg::kColoursLabel);
  auto* wrap = new QCheckBox(CBmpImportDlg::kWrapLabel);
  auto* full = new QCheckBox(CBmpImportDlg::kFullLabel);
  colours->setChecked(m.colours);
  wrap->setChecked(m.wrap);
  full->setChecked(m.full);
  v->addWidget(colours);
  v->addWidget(wrap);
  v->addWidget(full);
  QObject::connect(colours, &QCheckBox::toggled, &dlg, [&m](bool on) { m.colours = on; });
  QObject::connect(wrap, &QCheckBox::toggled, &dlg, [&m](bool on) { m.wrap = on; });
  QObject::connect(full, &QCheckBox::toggled, &dlg, [&m](bool on) { m.full = on; });
  v->addWidget(Buttons(dlg, m));
  return Finish(dlg, m);
}

int RunScrPropertyDialog(CScrPropertyDlg& m, QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(Q(m.Caption()));
  auto* form = new QFormLayout(&dlg);
  auto* link = new QComboBox;
  link->setEditable(true);
  link->setMinimumWidth(320);
  auto* browse = new QPushButton("Browse");
  auto* linkRow = new QWidget;
  auto* lh = new QHBoxLayout(linkRow);
  lh->setContentsMargins(0, 0, 0, 0);
  lh->addWidget(link, 1);
  lh->addWidget(browse);
  auto* clrChar = new QSpinBox;
  // Shown in hexadecimal, 0 to 3FF.
  clrChar->setRange(0, 1023);
  clrChar->setDisplayIntegerBase(16);
  auto* clrPal = new QSpinBox;
  clrPal->setRange(0, 15);
  auto* clrFlip = new QComboBox;
  for (const char* t : CScrPropertyDlg::kFlipTexts) clrFlip->addItem(t);
  auto* sizeX = new QComboBox;
  auto* sizeY = new QComboBox;
  for (const char* t : CScrPropertyDlg::kSizeTexts) {
    sizeX->addItem(t);
    sizeY->addItem(t);
  }
  auto* rotation = new QComboBox;
  for (const char* t : CScrPropertyDlg::kRotationTexts) rotation->addItem(t);
  auto* bits = new QComboBox;
  for (const char* t : CScrPropertyDlg::kBitModeTexts) bits->addItem(t);

  // Takes everything by reference; the handlers below keep a reference to this lambda, which holds
  // because exec runs before it leaves scope.
  auto sync = [&] {
    // The clear spin boxes and clear flip are not blocked, so their handlers copy the same model
    // values back, which changes nothing.
    QSignalBlocker b1(link), b2(sizeX), b3(sizeY), b4(rotation), b5(bits);
    link->clear();
    for (const auto& f : m.characterFiles) link->addItem(Q(f));
    link->setEditText(Q(m.characterFile));
    clrChar->setValue(m.clearCharacter);
    clrPal->setValue(m.clearPalette);
    clrFlip->setCurrentIndex(m.clearFlip);
    sizeX->setCurrentIndex(m.sizeX);
    sizeY->setCurrentIndex(m.sizeY);
    rotation->setCurrentIndex(m.rotation);
    bits->setCurrentIndex(m.bitMode);
  };
  sync();
  QObject::connect(link, &QComboBox::editTextChanged, &dlg,
                   [&m](const QString& t) { m.characterFile = t.toStdString(); });
  QObject::connect(clrChar, qOverload<int>(&QSpinBox::valueChanged), &dlg, [&m](int v) { m.clearCharacter = v; });
  QObject::connect(clrPal, qOverload<int>(&QSpinBox::valueChanged), &dlg, [&m](int v) { m.clearPalette = v; });
  QObject::connect(clrFlip, qOverload<int>(&QComboBox::currentIndexChanged), &dlg, [&m](int v) { m.clearFlip = v; });
  // Size, rotation and mode go through model methods, then the whole form is resynced so any field
  // the model changed is shown.
  QObject::connect(sizeX, qOverload<int>(&QComboBox::currentIndexChanged), &dlg, [&m, &sync](int v) {
    m.SelectSizeX(v);
    sync();
  });
  QObject::connect(sizeY, qOverload<int>(&QComboBox::currentIndexChanged), &dlg, [&m, &sync](int v) {
    m.SelectSizeY(v);
    sync();
  });
  QObject::connect(rotation, qOverload<int>(&QComboBox::currentIndexChanged), &dlg, [&m, &sync](int v) {
    m.SelectRotation(v);
    sync();
  });
  QObject::connect(bits, qOverload<int>(&QComboBox::currentIndexChanged), &dlg, [&m, &sync](int v) {
    m.SelectBitMode(v);
    sync();
  });
  QObject::connect(browse, &QPushButton::clicked, &dlg, [&m, &sync] {
    if (m.BrowseCharacter()) sync();
  });
  form->addRow("Character", linkRow);
  form->addRow("Clear character", clrChar);
  form->addRow("Clear palette", clrPal);
  form->addRow("Clear flip", clrFlip);
  form->addRow("Width", sizeX);
  form->addRow("Height", sizeY);
  form->addRow("Rotation", rotation);
  form->addRow("Mode", bits);
  form->addRow(Buttons(dlg, m));
  return Finish(dlg, m);
}

int RunScrImportDialog(CScrImportDlg& m, QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(Q(m.Caption()));
  auto* form = new QFormLayout(&dlg);
  QLineEdit* scr;
  QPushButton* browseScr;
  form->addRow("Screen", PathRow(scr, browseScr));
  scr->setText(Q(m.screenPath));
  auto* chr = new QComboBox;
  auto* browseChr = new QPushButton("Browse");
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(chr, 1);
  h->addWidget(browseChr);
  auto refill = [&m, chr] {
    QSignalBlocker b(chr);
    chr->clear();
    for (const auto& f : m.characterFiles) chr->addItem(Q(f));
    // A selected value of -1 leaves the combo with no current item.
    chr->setCurrentIndex(m.selected);
  };
  refill();
  form->addRow("Related Character", row);
  QObject::connect(scr, &QLineEdit::textEdited, &dlg, [&m](const QString& t) { m.screenPath = t.toStdString(); });
  QObject::connect(browseScr, &QPushButton::clicked, &dlg, [&m, scr] {
    if (m.BrowseScreen()) scr->setText(Q(m.screenPath));
  });
  // Unlike refill, which runs blocked, the user's picks go straight into m.selected.
  QObject::connect(chr, qOverload<int>(&QComboBox::currentIndexChanged), &dlg, [&m](int i) { m.selected = i; });
  QObject::connect(browseChr, &QPushButton::clicked, &dlg, [&m, refill] {
    if (m.BrowseCharacter()) refill();
  });
  form->addRow(Buttons(dlg, m));
  return Finish(dlg, m);
}

int RunPrintSettingDialog(CPrintSettingDlg& m, QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(Q(m.Caption()));
  auto* v = new QVBoxLayout(&dlg);
  auto* groups = new QHBoxLayout;
  v->addLayout(groups);
  std::map<std::string, QFormLayout*> forms;
  // Boxes are keyed by group name and added left to right in the order each name first appears.
  for (const CPrintSettingDlg::Field& f : CPrintSettingDlg::Fields()) {
    // operator[] inserts a null pointer for a new group; the reference lets the branch below fill
    // that entry in place.
    QFormLayout*& form = forms[f.group];
    if (!form) {
      auto* box = new QGroupBox(f.group);
      form = new QFormLayout(box);
      groups->addWidget(box, 0, Qt::AlignTop);
    }
    // Copied so the lambdas capture an int, not the field they came from.
    const int index = f.index;
    if (f.check) {
      auto* check = new QCheckBox(f.label);
      // Check fields store 1 or 0; any nonzero value shows as checked.
      check->setChecked(m.Value(index) != 0);
      QObject::connect(check, &QCheckBox::toggled, &dlg, [&m, index](bool on) { m.SetValue(index, on ? 1 : 0); });
      form->addRow(check);
    } else {
      auto* spin = new QSpinBox;
      spin->setRange(f.min, f.max);
      spin->setValue(m.Value(index));
      QObject::connect(spin, &QSpinBox::valueChanged, &dlg, [&m, index](int value) { m.SetValue(index, value); });
      form->addRow(f.label, spin);
    }
  }
  v->addWidget(Buttons(dlg, m));
  return Finish(dlg, m);
}

}  // namespace zq
