/*
 * Shows a CObjRenumberDlg model as a modal tool with a document choice, a sequence range, a rule
 * line, a list of rules and a history. Field edits and list choices are written straight into the
 * model's public fields. The buttons call model actions and then refresh only the parts those
 * actions can change: SyncRuleLine for the rule line, SyncLists for the two lists, and
 * SyncFromModel for everything. Each refresh blocks the signals of the widgets it refills, so
 * refreshing never writes back into the model. Closing ends exec, and RunObjRenumberDialog always
 * calls OnCancel and returns IDCANCEL.
 */
#include "gui/CObjRenumberWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "framework/IPlatform.h"
#include "obj/CObjRenumberDlg.h"

namespace zq {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The object name is what tests and findChild look the field up by.
QLineEdit* HexField(const char* name) {
  auto* field = new QLineEdit;
  field->setObjectName(name);
  field->setMaximumWidth(64);
  return field;
}

}  // namespace

CObjRenumberWindow::CObjRenumberWindow(CObjRenumberDlg& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(Q(model.Caption()));
  setObjectName("ObjRenumber");
  auto* layout = new QVBoxLayout(this);
  // The label doubles as the object name, which is how Button(label) finds it. Turning autoDefault
  // off keeps Enter from pressing whichever button has focus.
  auto button = [this](const char* label) {
    auto* b = new QPushButton(label);
    b->setObjectName(label);
    b->setAutoDefault(false);
    return b;
  };

  // The document and the sequences the rules apply to.
  auto* top = new QGridLayout;
  m_documents = new QComboBox;
  m_documents->setObjectName("document");
  m_documents->setMinimumWidth(280);
  auto* docLabel = new QLabel(CObjRenumberDlg::kDocumentLabel);
  docLabel->setBuddy(m_documents);
  top->addWidget(docLabel, 0, 0);
  top->addWidget(m_documents, 0, 1, 1, 5);
  m_all = new QRadioButton(CObjRenumberDlg::kAllLabel);
  m_all->setObjectName("all");
  m_range = new QRadioButton(CObjRenumberDlg::kRangeLabel);
  m_range->setObjectName("range");
  // The group is parented to the dialog and makes the two radio buttons exclusive.
  auto* rangeGroup = new QButtonGroup(this);
  rangeGroup->addButton(m_all);
  rangeGroup->addButton(m_range);
  m_rangeField[0] = HexField("rangeFirst");
  m_rangeField[1] = HexField("rangeLast");
  top->addWidget(m_all, 1, 1);
  top->addWidget(m_range, 1, 2);
  top->addWidget(m_rangeField[0], 1, 3);
  top->addWidget(new QLabel("～"), 1, 4);
  top->addWidget(m_rangeField[1], 1, 5);
  top->setColumnStretch(6, 1);
  layout->addLayout(top);

  // The rule line reads as the rule text does: bank, first ～ last -> destination.
  auto* line = new QHBoxLayout;
  QPushButton* set = button(CObjRenumberDlg::kSetLabel);
  // As the default button, "set" is what Enter in any field triggers.
  set->setDefault(true);
  m_bank = new QComboBox;
  m_bank->setObjectName("bank");
  // A row of this list is the value stored in m_model.bank.
  for (const char* text : CObjRenumberDlg::kBankTexts) m_bank->addItem(text);
  m_ruleField[0] = HexField("first");
  m_ruleField[1] = HexField("last");
  m_ruleField[2] = HexField("destination");
  line->addWidget(set);
  line->addWidget(m_bank);
  line->addWidget(m_ruleField[0]);
  line->addWidget(new QLabel("～"));
  line->addWidget(m_ruleField[1]);
  line->addWidget(new QLabel("->"));
  line->addWidget(m_ruleField[2]);
  line->addStretch(1);
  layout->addLayout(line);

  auto* lists = new QGridLayout;
  m_rules = new QListWidget;
  m_rules->setObjectName("rules");
  m_history = new QListWidget;
  m_history->setObjectName("history");
  lists->addWidget(new QLabel(CObjRenumberDlg::kRulesLabel), 0, 0);
  lists->addWidget(m_rules, 1, 0);
  auto* ruleButtons = new QVBoxLayout;
  QPushButton* del = button(CObjRenumberDlg::kDeleteLabel);
  QPushButton* clear = button(CObjRenumberDlg::kClearLabel);
  ruleButtons->addWidget(del);
  ruleButtons->addWidget(clear);
  ruleButtons->addStretch(1);
  lists->addLayout(ruleButtons, 1, 1);
  lists->addWidget(new QLabel(CObjRenumberDlg::kHistoryLabel), 0, 2);
  lists->addWidget(m_history, 1, 2);
  layout->addLayout(lists, 1);

  auto* bottom = new QHBoxLayout;
  QPushButton* apply = button(CObjRenumberDlg::kApplyLabel);
  QPushButton* close = button(CObjRenumberDlg::kCloseLabel);
  bottom->addStretch(1);
  bottom->addWidget(apply);
  bottom->addWidget(close);
  layout->addLayout(bottom);

  connect(m_documents, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int i) { m_model.selectedDocument = i; });
  // Only m_all is connected. Because the buttons are exclusive, choosing "range" unchecks m_all,
  // and this lambda runs with false, which sets all to false and enables the range fields.
  connect(m_all, &QRadioButton::toggled, this, [this](bool on) {
    m_model.all = on;
    for (QLineEdit* f : m_rangeField) f->setEnabled(!on);
  });
  // textEdited, not textChanged, so setText in SyncFromModel does not echo back.
  connect(m_rangeField[0], &QLineEdit::textEdited, this,
          [this](const QString& t) { m_model.rangeFirst = t.toStdString(); });
  connect(m_rangeField[1], &QLineEdit::textEdited, this,
          [this](const QString& t) { m_model.rangeLast = t.toStdString(); });
  connect(m_bank, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) { m_model.bank = i; });
  // Entry i points at the model string for m_ruleField[i] (first, last, destination). The pointers
  // stay valid as long as the model the window is bound to.
  std::string* ruleTexts[3] = {&m_model.firstText, &m_model.lastText, &m_model.destText};
  for (int i = 0; i < 3; ++i)
    connect(m_ruleField[i], &QLineEdit::textEdited, this,
            [text = ruleTexts[i]](const QString& t) { *text = t.toStdString(); });
  connect(set, &QPushButton::clicked, this, [this] {
    // When Set refuses, the fields keep what was typed. Otherwise the rule line and both lists are
    // reread from the model.
    if (!m_model.Set()) return;
    SyncRuleLine();
    SyncLists();
  });
  // SyncLists blocks this list, so only the user's row changes reach selectedRule.
  connect(m_rules, &QListWidget::currentRowChanged, this, [this](int row) { m_model.selectedRule = row; });
  connect(del, &QPushButton::clicked, this, [this] {
    m_model.DeleteSelected();
    // After a delete, SyncLists rebuilds the rules and reselects selectedRule.
    SyncLists();
  });
  connect(clear, &QPushButton::clicked, this, [this] {
    m_model.Clear();
    SyncLists();
  });
  // A click on the line already chosen takes it again (the rule line may have changed since).
  auto choose = [this](int row) {
    // A row of -1 means no row and is ignored.
    if (row < 0) return;
    m_model.ChooseHistory(row);
    SyncRuleLine();
  };
  connect(m_history, &QListWidget::currentRowChanged, this, choose);
  // Both signals are needed. currentRowChanged covers keyboard moves, and itemClicked covers a
  // click on the current row, which does not change it. A click on a new row fires both, so
  // ChooseHistory runs twice for that row.
  connect(m_history, &QListWidget::itemClicked, this,
          [this, choose](QListWidgetItem* item) { choose(m_history->row(item)); });
  // Apply refreshes no widget.
  connect(apply, &QPushButton::clicked, this, [this] { m_model.Apply(); });
  connect(close, &QPushButton::clicked, this, &CObjRenumberWindow::reject);
  SyncFromModel();
}

// Returns null when no child button has that object name; the names are the labels given to the
// button lambda.
QPushButton* CObjRenumberWindow::Button(const char* label) const { return findChild<QPushButton*>(label); }

void CObjRenumberWindow::SyncFromModel() {
  {
    QSignalBlocker block(m_documents);
    m_documents->clear();
    for (const std::string& name : m_model.DocumentNames()) m_documents->addItem(Q(name));
    // Blocked so that refilling the list does not overwrite selectedDocument.
    m_documents->setCurrentIndex(m_model.selectedDocument);
  }
  (m_model.all ? m_all : m_range)->setChecked(true);
  for (QLineEdit* f : m_rangeField) f->setEnabled(!m_model.all);
  m_rangeField[0]->setText(Q(m_model.rangeFirst));
  m_rangeField[1]->setText(Q(m_model.rangeLast));
  SyncRuleLine();
  SyncLists();
}

void CObjRenumberWindow::SyncRuleLine() {
  {
    QSignalBlocker block(m_bank);
    // Any bank other than 1 is shown as the first entry.
    m_bank->setCurrentIndex(m_model.bank == 1 ? 1 : 0);
  }
  m_ruleField[0]->setText(Q(m_model.firstText));
  m_ruleField[1]->setText(Q(m_model.lastText));
  m_ruleField[2]->setText(Q(m_model.destText));
}

void CObjRenumberWindow::SyncLists() {
  // Both lists are blocked so that clear() and setCurrentRow do not feed selectedRule or
  // ChooseHistory.
  QSignalBlocker blockRules(m_rules), blockHistory(m_history);
  m_rules->clear();
  for (const CObjRenumberDlg::Rule& r : m_model.Rules()) m_rules->addItem(Q(CObjRenumberDlg::RuleText(r)));
  // -1 leaves no rule current.
  m_rules->setCurrentRow(m_model.selectedRule);
  m_history->clear();
  for (const CObjRenumberDlg::Rule& r : m_model.History()) m_history->addItem(Q(CObjRenumberDlg::RuleText(r)));
}

int RunObjRenumberDialog(CObjRenumberDlg& model, QWidget* parent) {
  CObjRenumberWindow window(model, parent);
  // The result of exec is ignored: every change was made by the buttons, so the tool always ends
  // through OnCancel with IDCANCEL.
  window.exec();
  model.OnCancel();
  return IDCANCEL;
}

}  // namespace zq
