/*
 * Shows a CObjPropertiesDlg model as a modal dialog with two bank rows, each an editable list plus
 * a browse button. The bank index (0 or 1) is both the grid row and the index into the model's
 * text, items and kBankLabels. Edits write model.text at once. Browse lets the model change itself
 * and then triggers a full refresh. OK is accepted only when the model's OnOK agrees.
 */
#include "gui/CObjPropertiesWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "framework/IPlatform.h"
#include "obj/CObjPropertiesDlg.h"

namespace zq {

CObjPropertiesWindow::CObjPropertiesWindow(CObjPropertiesDlg& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
  setWindowTitle(QString::fromStdString(model.Caption()));
  setObjectName("ObjProperties");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QString::fromStdString(model.GroupCaption()));
  auto* grid = new QGridLayout(group);
  for (int bank = 0; bank < 2; ++bank) {
    // Typed text is kept as it is; OK makes it absolute.
    m_list[bank] = new QComboBox;
    m_list[bank]->setObjectName(QString("bank%1").arg(bank));
    m_list[bank]->setEditable(true);
    // With NoInsert, pressing Enter does not add the typed text as an item, so the list keeps
    // exactly what model.items holds.
    m_list[bank]->setInsertPolicy(QComboBox::NoInsert);
    m_list[bank]->setMinimumWidth(360);
    m_browse[bank] = new QPushButton(CObjPropertiesDlg::kBrowseLabel);
    m_browse[bank]->setObjectName(QString("browse%1").arg(bank));
    auto* label = new QLabel(CObjPropertiesDlg::kBankLabels[bank]);
    label->setBuddy(m_list[bank]);
    grid->addWidget(label, bank, 0);
    grid->addWidget(m_list[bank], bank, 1);
    grid->addWidget(m_browse[bank], bank, 2);
    // editTextChanged also fires on programmatic changes, so only the blocker in SyncFromModel
    // keeps clear() and setEditText from writing into model.text.
    connect(m_list[bank], &QComboBox::editTextChanged, this,
            [this, bank](const QString& t) { m_model.text[bank] = t.toStdString(); });
    connect(m_browse[bank], &QPushButton::clicked, this, [this, bank] {
      // The lists are rebuilt only when Browse(bank) returns true.
      if (m_model.Browse(bank)) SyncFromModel();
    });
  }
  grid->setColumnStretch(1, 1);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CObjPropertiesWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CObjPropertiesWindow::reject);
  SyncFromModel();
}

void CObjPropertiesWindow::SyncFromModel() {
  for (int bank = 0; bank < 2; ++bank) {
    QSignalBlocker block(m_list[bank]);
    m_list[bank]->clear();
    for (const std::string& item : m_model.items[bank]) m_list[bank]->addItem(QString::fromStdString(item));
    const QString text = QString::fromStdString(m_model.text[bank]);
    m_list[bank]->setCurrentIndex(m_list[bank]->findText(text, Qt::MatchExactly));
    m_list[bank]->setEditText(text);
  }
}

void CObjPropertiesWindow::accept() {
  // A false OnOK keeps the dialog open.
  if (m_model.OnOK()) QDialog::accept();
}

int RunObjPropertiesDialog(CObjPropertiesDlg& model, QWidget* parent) {
  CObjPropertiesWindow window(model, parent);
  if (window.exec() == QDialog::Accepted) return IDOK;
  // OnCancel runs for every end that is not Accepted, including Escape and the close box.
  model.OnCancel();
  return IDCANCEL;
}

}  // namespace zq
