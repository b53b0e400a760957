#include "gui/DialogFactory.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "app/CNewTypeDlg.h"
#include "charedit/CNewCharacterDlg.h"
#include "framework/IPlatform.h"
#include "gui/CColorHSVDlgWindow.h"
#include "gui/CPaletteListEditWindow.h"
#include "gui/ModelDialogs.h"
#include "palette/CColImportDlg.h"
#include "palette/CColorHSVDlg.h"
#include "palette/CPaletteListEditDlg.h"
#include "chardata/CBmpImportDlg.h"
#include "chardata/CCgxImportDlg.h"
#include "charedit/CPropertyDlg.h"
#include "charedit/CRotateAngleDlg.h"
#include "screen/CScrImportDlg.h"
#include "screen/CScrPropertyDlg.h"

namespace zq {
namespace {

int RunNewType(CNewTypeDlg& m, QWidget* parent) {
  QStringList items;
  for (const auto& c : m.choices) items << QString::fromStdString(c);
  bool ok = false;
  QString chosen = QInputDialog::getItem(parent, QString::fromStdString(m.Caption()), "File type:", items,
                                         m.selected, false, &ok);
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
  QObject::connect(screenOnly, &QRadioButton::toggled, modeBox, [modeBox](bool on) { modeBox->setEnabled(!on); });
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
  m.type = screenOnly->isChecked() ? CNewCharacterDlg::ScreenOnly : CNewCharacterDlg::Normal;
  m.mode = eight->isChecked() ? CNewCharacterDlg::EightBit : CNewCharacterDlg::FourBit;
  return m.OnOK() ? IDOK : IDCANCEL;
}

}  // namespace

int RunDialogWindow(CDialogModel& model, QWidget* parent) {
  const char* kind = model.Kind();
  if (std::strcmp(kind, "NewType") == 0) return RunNewType(static_cast<CNewTypeDlg&>(model), parent);
  if (std::strcmp(kind, "NewCharacter") == 0)
    return RunNewCharacter(static_cast<CNewCharacterDlg&>(model), parent);
  if (std::strcmp(kind, "ColorHSV") == 0) return RunColorHSVDialog(static_cast<CColorHSVDlg&>(model), parent);
  if (std::strcmp(kind, "PaletteListEdit") == 0)
    return RunPaletteListEditDialog(static_cast<CPaletteListEditDlg&>(model), parent);
  if (std::strcmp(kind, "RotateAngle") == 0) return RunRotateAngleDialog(static_cast<CRotateAngleDlg&>(model), parent);
  if (std::strcmp(kind, "Property") == 0) return RunPropertyDialog(static_cast<CPropertyDlg&>(model), parent);
  if (std::strcmp(kind, "CgxImport") == 0) return RunCgxImportDialog(static_cast<CCgxImportDlg&>(model), parent);
  if (std::strcmp(kind, "ColImport") == 0) return RunColImportDialog(static_cast<CColImportDlg&>(model), parent);
  if (std::strcmp(kind, "BmpImport") == 0) return RunBmpImportDialog(static_cast<CBmpImportDlg&>(model), parent);
  if (std::strcmp(kind, "ScreenProperty") == 0)
    return RunScrPropertyDialog(static_cast<CScrPropertyDlg&>(model), parent);
  if (std::strcmp(kind, "ScreenImport") == 0) return RunScrImportDialog(static_cast<CScrImportDlg&>(model), parent);
  QMessageBox::warning(parent, QString::fromStdString(model.Caption()),
                       QString("The \"%1\" dialog is not available yet.").arg(QString::fromStdString(model.Caption())));
  model.OnCancel();
  return IDCANCEL;
}

}  // namespace zq
