/*
 * Binds each dialog model type to a function that shows it as a Qt window, and keeps these
 * bindings in one registry built on first use. RunDialogWindow runs any model through that
 * registry; a model type with no window gets a warning and is cancelled. The two run functions
 * here build their windows inline and return IDOK only when the model's OnOK agrees.
 * MissingDialogWindows checks the registry against the application's model list.
 */
#include "gui/DialogFactory.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/AppDialogModels.h"
#include "framework/IPlatform.h"
#include "gui/CColorHSVDlgWindow.h"
#include "gui/CDialogRegistry.h"
#include "gui/CObjCharChangeWindow.h"
#include "gui/CObjImportWindow.h"
#include "gui/CObjPropertiesWindow.h"
#include "gui/CObjRenumberWindow.h"
#include "gui/COptionSheetWindow.h"
#include "gui/CPaletteListEditWindow.h"
#include "gui/CTargetChoiceWindow.h"
#include "gui/ModelDialogs.h"

namespace zq {
namespace {

int RunNewType(CNewTypeDlg& m, QWidget* parent) {
  QStringList items;
  for (const auto& c : m.choices) items << QString::fromStdString(c);
  bool ok = false;
  // The list is not editable, so the result is one of the items, and indexOf maps it back to an
  // index; with duplicate names the first match wins.
  QString chosen = QInputDialog::getItem(parent, QString::fromStdString(m.Caption()), "File type:", items, m.selected,
                                         false, &ok);
  // Cancelling here returns IDCANCEL without calling the model's OnCancel.
  if (!ok) return IDCANCEL;
  m.selected = int(items.indexOf(chosen));
  return m.OnOK() ? IDOK : IDCANCEL;
}

int RunNewCharacter(CNewCharacterDlg& m, QWidget* parent) {
  QDialog dlg(parent);
  dlg.setWindowTitle(QString::fromStdString(m.Caption()));
  auto* layout = new QVBoxLayout(&dlg);
  auto* typeBox = new QGroupBox("Character type");
  auto* typeLayout = new QVBoxLayout(typeBox);
  auto* normal = new QRadioButton("Normal character");
  auto* screenOnly = new QRadioButton("Screen only (full 8-bit, 1024 characters)");
  typeLayout->addWidget(normal);
  typeLayout->addWidget(screenOnly);
  auto* modeBox = new QGroupBox("Mode");
  auto* modeLayout = new QVBoxLayout(modeBox);
  auto* four = new QRadioButton("4-bit mode (16 colours)");
  auto* eight = new QRadioButton("8-bit mode (256 colours)");
  modeLayout->addWidget(four);
  modeLayout->addWidget(eight);
  (m.type == CNewCharacterDlg::ScreenOnly ? screenOnly : normal)->setChecked(true);
  (m.mode == CNewCharacterDlg::EightBit ? eight : four)->setChecked(true);
  // While screen only is checked, the mode group is disabled; that choice carries its own full
  // 8-bit mode.
  QObject::connect(screenOnly, &QRadioButton::toggled, modeBox, [modeBox](bool on) { modeBox->setEnabled(!on); });
  // toggled fires only on a change, so the starting state is set by hand.
  modeBox->setEnabled(!screenOnly->isChecked());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  layout->addWidget(typeBox);
  layout->addWidget(modeBox);
  layout->addWidget(buttons);
  if (dlg.exec() != QDialog::Accepted) {
    m.OnCancel();
    return IDCANCEL;
  }
  // The model is written only after acceptance. A refused OnOK returns IDCANCEL although the
  // window has already closed.
  m.type = screenOnly->isChecked() ? CNewCharacterDlg::ScreenOnly : CNewCharacterDlg::Normal;
  m.mode = eight->isChecked() ? CNewCharacterDlg::EightBit : CNewCharacterDlg::FourBit;
  return m.OnOK() ? IDOK : IDCANCEL;
}

CDialogRegistry MakeDialogWindows() {
  CDialogRegistry r;
  r.Register<CNewTypeDlg>(RunNewType);
  r.Register<CNewCharacterDlg>(RunNewCharacter);
  r.Register<CPropertyDlg>(RunPropertyDialog);
  r.Register<CRotateAngleDlg>(RunRotateAngleDialog);
  r.Register<CBmpImportDlg>(RunBmpImportDialog);
  r.Register<CCgxImportDlg>(RunCgxImportDialog);
  r.Register<CColImportDlg>(RunColImportDialog);
  r.Register<CColorHSVDlg>(RunColorHSVDialog);
  r.Register<CPaletteListEditDlg>(RunPaletteListEditDialog);
  r.Register<CScrImportDlg>(RunScrImportDialog);
  r.Register<CScrPropertyDlg>(RunScrPropertyDialog);
  r.Register<CObjPropertiesDlg>(RunObjPropertiesDialog);
  r.Register<CObjRenumberDlg>(RunObjRenumberDialog);
  r.Register<CObjCharChangeDlg>(RunObjCharChangeDialog);
  r.Register<CObjImportDlg>(RunObjImportDialog);
  r.Register<CTargetChoiceDlg>(RunTargetChoiceDialog);
  r.Register<COptionSheet>(RunOptionSheetDialog);
  r.Register<CPrintSettingDlg>(RunPrintSettingDialog);
  return r;
}

}  // namespace

const CDialogRegistry& DialogWindows() {
  // Built once on first use by a function-local static and shared by every caller.
  static const CDialogRegistry registry = MakeDialogWindows();
  return registry;
}

int RunDialogWindow(CDialogModel& model, QWidget* parent) {
  int result = IDCANCEL;
  // Run returns false when no window is registered for the model's type; otherwise result holds
  // that window's answer.
  if (DialogWindows().Run(model, parent, result)) return result;
  // Only a model outside AppDialogModels can get here; the tests keep that list covered.
  QMessageBox::warning(parent, QString::fromStdString(model.Caption()),
                       QString("The \"%1\" dialog is not available yet.").arg(QString::fromStdString(model.Caption())));
  model.OnCancel();
  return IDCANCEL;
}

// Compares the registry with the AppDialogModels list and names the types that have no window.
std::vector<std::string> MissingDialogWindows() { return DialogWindows().Missing(AppDialogModels{}); }

}  // namespace zq
