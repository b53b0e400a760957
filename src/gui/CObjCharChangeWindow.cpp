/*
 * Builds the "CHARACTER CHANGE" dialog in a grid and binds every control to a field of the
 * CObjCharChangeDlg model. User edits go into the model at once through signal handlers, and
 * SyncFromModel copies the model back into the controls with signals blocked, so the copy does not
 * echo into the model. The switches also enable or disable their fields. "Convert" calls the
 * model, while "Close" only rejects the dialog. RunObjCharChangeDialog shows it modally and always
 * ends with the model's OnCancel.
 */
#include "gui/CObjCharChangeWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "framework/IPlatform.h"
#include "obj/CObjCharChangeDlg.h"

namespace zq {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Numbers are typed as text ("0x" for hexadecimal), as the model reads them.
QLineEdit* TextField(const char* name) {
  auto* field = new QLineEdit;
  field->setObjectName(name);
  // Named so tests and code can find the field by objectName; at most 72 pixels wide.
  field->setMaximumWidth(72);
  return field;
}

}  // namespace

CObjCharChangeWindow::CObjCharChangeWindow(CObjCharChangeDlg& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
  setWindowTitle(Q(model.Caption()));
  setObjectName("ObjCharChange");
  auto* grid = new QGridLayout(this);

  m_documents = new QComboBox;
  m_documents->setObjectName("document");
  m_documents->setMinimumWidth(280);
  auto* docLabel = new QLabel(CObjCharChangeDlg::kDocumentLabel);
  docLabel->setBuddy(m_documents);
  grid->addWidget(docLabel, 0, 0);
  // Rows 0 to 4 hold document, numbers, bank, move and buttons; column 4 takes the spare width
  // through its stretch.
  grid->addWidget(m_documents, 0, 1, 1, 4);

  m_objNumberOn = new QCheckBox(CObjCharChangeDlg::kObjNumberLabel);
  m_objNumberOn->setObjectName("objNumberOn");
  m_number[0] = TextField("first");
  m_number[1] = TextField("last");
  grid->addWidget(m_objNumberOn, 1, 0);
  grid->addWidget(m_number[0], 1, 1);
  grid->addWidget(new QLabel("～"), 1, 2);
  grid->addWidget(m_number[1], 1, 3);

  m_bankOn = new QCheckBox(CObjCharChangeDlg::kBankLabel);
  m_bankOn->setObjectName("bankOn");
  m_bank = new QComboBox;
  m_bank->setObjectName("bank");
  for (const char* text : CObjCharChangeDlg::kBankTexts) m_bank->addItem(text);
  grid->addWidget(m_bankOn, 2, 0);
  grid->addWidget(m_bank, 2, 1);

  m_moveOn = new QCheckBox(CObjCharChangeDlg::kMoveLabel);
  m_moveOn->setObjectName("moveOn");
  m_move[0] = TextField("xMove");
  m_move[1] = TextField("yMove");
  auto* xLabel = new QLabel(CObjCharChangeDlg::kXMoveLabel);
  xLabel->setBuddy(m_move[0]);
  auto* yLabel = new QLabel(CObjCharChangeDlg::kYMoveLabel);
  yLabel->setBuddy(m_move[1]);
  auto* move = new QHBoxLayout;
  move->addWidget(xLabel);
  move->addWidget(m_move[0]);
  move->addWidget(yLabel);
  move->addWidget(m_move[1]);
  move->addStretch(1);
  grid->addWidget(m_moveOn, 3, 0);
  grid->addLayout(move, 3, 1, 1, 4);
  grid->setColumnStretch(4, 1);

  m_convert = new QPushButton(CObjCharChangeDlg::kConvertLabel);
  m_convert->setObjectName("convert");
  m_close = new QPushButton(CObjCharChangeDlg::kCloseLabel);
  m_close->setObjectName("close");
  // Close is not auto-default, so giving it the focus does not make Enter close the dialog.
  m_close->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(m_convert);
  buttons->addWidget(m_close);
  grid->addLayout(buttons, 4, 0, 1, 5);

  connect(m_documents, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int i) { m_model.selectedDocument = i; });
  connect(m_objNumberOn, &QCheckBox::toggled, this, [this](bool on) {
    m_model.objNumberOn = on;
    EnableFields();
  });
  connect(m_bankOn, &QCheckBox::toggled, this, [this](bool on) {
    m_model.bankOn = on;
    EnableFields();
  });
  connect(m_moveOn, &QCheckBox::toggled, this, [this](bool on) {
    m_model.moveOn = on;
    EnableFields();
  });
  std::string* texts[4] = {&m_model.firstText, &m_model.lastText, &m_model.xText, &m_model.yText};
  QLineEdit* fields[4] = {m_number[0], m_number[1], m_move[0], m_move[1]};
  for (int i = 0; i < 4; ++i)
    connect(fields[i], &QLineEdit::textEdited, this, [text = texts[i]](const QString& t) { *text = t.toStdString(); });
  connect(m_bank, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) { m_model.bank = i; });
  connect(m_convert, &QPushButton::clicked, this, [this] { m_model.Convert(); });
  // Close only rejects; the model's OnCancel comes from RunObjCharChangeDialog.
  connect(m_close, &QPushButton::clicked, this, &CObjCharChangeWindow::reject);
  SyncFromModel();
}

void CObjCharChangeWindow::SyncFromModel() {
  {
    // Without the blocker, clear() would emit currentIndexChanged(-1) and set selectedDocument to
    // -1 before the saved index is put back.
    QSignalBlocker block(m_documents);
    m_documents->clear();
    for (const std::string& name : m_model.DocumentNames()) m_documents->addItem(Q(name));
    m_documents->setCurrentIndex(m_model.selectedDocument);
  }
  QSignalBlocker b1(m_objNumberOn), b2(m_bankOn), b3(m_moveOn), b4(m_bank);
  m_objNumberOn->setChecked(m_model.objNumberOn);
  m_bankOn->setChecked(m_model.bankOn);
  m_moveOn->setChecked(m_model.moveOn);
  // Any bank value other than 1 shows the first entry.
  m_bank->setCurrentIndex(m_model.bank == 1 ? 1 : 0);
  m_number[0]->setText(Q(m_model.firstText));
  m_number[1]->setText(Q(m_model.lastText));
  m_move[0]->setText(Q(m_model.xText));
  m_move[1]->setText(Q(m_model.yText));
  // The toggled handlers were blocked, so the enabled states are set here.
  EnableFields();
}

// A switched-off part is not used by "Convert", so its fields rest.
void CObjCharChangeWindow::EnableFields() {
  for (QLineEdit* f : m_number) f->setEnabled(m_model.objNumberOn);
  m_bank->setEnabled(m_model.bankOn);
  for (QLineEdit* f : m_move) f->setEnabled(m_model.moveOn);
}

int RunObjCharChangeDialog(CObjCharChangeDlg& model, QWidget* parent) {
  CObjCharChangeWindow window(model, parent);
  window.exec();
  // The exec result is ignored: Close, Escape or the close box all end in OnCancel and IDCANCEL.
  model.OnCancel();
  return IDCANCEL;
}

}  // namespace zq
