/*
 * Shows a target choice model as a modal Qt dialog. The constructor fills a list from the model's
 * lines and preselects the model's current index. OK or a double click writes the chosen row back
 * and lets the model refuse. RunTargetChoiceDialog turns the outcome into IDOK, or into IDCANCEL
 * after calling the model's OnCancel.
 */
#include "gui/CTargetChoiceWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "framework/IPlatform.h"
#include "preview/CTargetChoiceDlg.h"

namespace zq {

CTargetChoiceWindow::CTargetChoiceWindow(CTargetChoiceDlg& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(QString::fromStdString(model.Caption()));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8(CTargetChoiceDlg::kQuestion)));
  m_list = new QListWidget;
  for (const std::string& line : model.Lines()) m_list->addItem(QString::fromStdString(line));
  // A selection out of range, such as -1, leaves no row current, so OK without a click would store
  // -1.
  if (model.selected >= 0 && model.selected < m_list->count()) m_list->setCurrentRow(model.selected);
  layout->addWidget(m_list);
  m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(m_buttons, &QDialogButtonBox::accepted, this, &CTargetChoiceWindow::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &CTargetChoiceWindow::accept);
  layout->addWidget(m_buttons);
}

void CTargetChoiceWindow::accept() {
  m_model.selected = m_list->currentItem() ? m_list->currentRow() : -1;
  // A refused OK keeps the dialog open, but the selection written above stays in the model.
  if (!m_model.OnOK()) return;
  QDialog::accept();
}

int RunTargetChoiceDialog(CTargetChoiceDlg& model, QWidget* parent) {
  CTargetChoiceWindow window(model, parent);
  if (window.exec() == QDialog::Accepted) return IDOK;
  model.OnCancel();
  return IDCANCEL;
}

}  // namespace zq
