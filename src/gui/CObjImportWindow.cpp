/*
 * Shows a CObjImportDlg model as a modal dialog with an OBJ path field and a character list, each
 * with a browse button, and keeps the model and the widgets in step. What the user types or picks
 * goes straight into the model. The browse buttons let the model change itself, and when they
 * report a change, SyncFromModel rewrites every widget from the model. OK goes through the model's
 * OnOK, which can keep the dialog open. RunObjImportDialog turns the result into IDOK or IDCANCEL
 * and calls OnCancel only on the cancel path.
 */
#include "gui/CObjImportWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "framework/IPlatform.h"
#include "obj/CObjImportDlg.h"

namespace zq {

CObjImportWindow::CObjImportWindow(CObjImportDlg& model, QWidget* parent)
    : QDialog(parent),
      m_model(model),
      m_obj(new QLineEdit),
      m_characters(new QComboBox),
      m_browseObj(new QPushButton(CObjImportDlg::kBrowseLabel)),
      m_browseCharacter(new QPushButton(CObjImportDlg::kBrowseLabel)) {
  setWindowTitle(QString::fromStdString(model.Caption()));
  setObjectName("ObjImport");
  m_obj->setObjectName("obj");
  m_obj->setMinimumWidth(320);
  m_characters->setObjectName("character");
  m_browseObj->setObjectName("browseObj");
  m_browseCharacter->setObjectName("browseCharacter");
  auto* grid = new QGridLayout(this);
  auto* objLabel = new QLabel(CObjImportDlg::kObjLabel);
  objLabel->setBuddy(m_obj);
  auto* characterLabel = new QLabel(CObjImportDlg::kCharacterLabel);
  characterLabel->setBuddy(m_characters);
  grid->addWidget(objLabel, 0, 0);
  grid->addWidget(m_obj, 0, 1);
  grid->addWidget(m_browseObj, 0, 2);
  grid->addWidget(characterLabel, 1, 0);
  grid->addWidget(m_characters, 1, 1);
  grid->addWidget(m_browseCharacter, 1, 2);
  grid->setColumnStretch(1, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  grid->addWidget(buttons, 2, 0, 1, 3);

  // textEdited fires only for user typing, not for setText, so refilling the field in
  // SyncFromModel never writes back into objPath.
  connect(m_obj, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.objPath = t.toStdString(); });
  // Only the user's choices reach Select, because SyncFromModel blocks this list's signals while
  // it refills it.
  connect(m_characters, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) { m_model.Select(i); });
  connect(m_browseObj, &QPushButton::clicked, this, [this] {
    // The widgets are refreshed only when BrowseObj returns true; otherwise they keep showing what
    // they had.
    if (m_model.BrowseObj()) SyncFromModel();
  });
  connect(m_browseCharacter, &QPushButton::clicked, this, [this] {
    if (m_model.BrowseCharacter()) SyncFromModel();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &CObjImportWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CObjImportWindow::reject);
  // The first fill runs after the connections, but it writes nothing back: setText does not emit
  // textEdited, and the list's signals are blocked.
  SyncFromModel();
}

void CObjImportWindow::SyncFromModel() {
  m_obj->setText(QString::fromStdString(m_model.objPath));
  QSignalBlocker block(m_characters);
  m_characters->clear();
  // The list shows shortened paths; the full path is a tooltip away.
  for (const CObjImportDlg::CharacterItem& item : m_model.Characters()) {
    m_characters->addItem(QString::fromStdString(item.shown));
    // count() - 1 is the row just added, so each tooltip lands on its own item.
    m_characters->setItemData(m_characters->count() - 1, QString::fromStdString(item.full), Qt::ToolTipRole);
  }
  m_characters->setCurrentIndex(m_model.Selected());
}

void CObjImportWindow::accept() {
  // When OnOK returns false, the dialog stays open with the fields as they are.
  if (m_model.OnOK()) QDialog::accept();
}

int RunObjImportDialog(CObjImportDlg& model, QWidget* parent) {
  CObjImportWindow window(model, parent);
  if (window.exec() == QDialog::Accepted) return IDOK;
  // This runs for every end that is not Accepted: Cancel, Escape or the close box.
  model.OnCancel();
  return IDCANCEL;
}

}  // namespace zq
