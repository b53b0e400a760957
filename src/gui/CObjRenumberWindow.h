#pragma once
// The "CharacterNumberChange" tool window bound to its model (CObjRenumberDlg): the OBJ
// document, the sequence range, the rule line with "set", the current rules with "delete" and
// "clear", the history, and the apply and close buttons.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zq {

class CObjRenumberDlg;

class CObjRenumberWindow : public QDialog {
  Q_OBJECT
public:
  explicit CObjRenumberWindow(CObjRenumberDlg& model, QWidget* parent = nullptr);

  QComboBox* DocumentList() const { return m_documents; }
  QRadioButton* AllButton() const { return m_all; }
  QRadioButton* RangeButton() const { return m_range; }
  QLineEdit* RangeField(int i) const { return m_rangeField[i]; }  // 0 first, 1 last
  QComboBox* BankList() const { return m_bank; }
  QLineEdit* RuleField(int i) const { return m_ruleField[i]; }  // 0 first, 1 last, 2 destination
  QListWidget* RuleList() const { return m_rules; }
  QListWidget* HistoryList() const { return m_history; }
  QPushButton* Button(const char* label) const;
  // Shows everything the model holds.
  void SyncFromModel();

private:
  void SyncRuleLine();
  void SyncLists();

  CObjRenumberDlg& m_model;
  QComboBox* m_documents;
  QRadioButton* m_all;
  QRadioButton* m_range;
  QLineEdit* m_rangeField[2];
  QComboBox* m_bank;
  QLineEdit* m_ruleField[3];
  QListWidget* m_rules;
  QListWidget* m_history;
};

// Runs the tool modally until it is closed; zq::IDCANCEL (its changes are made by its buttons).
int RunObjRenumberDialog(CObjRenumberDlg& model, QWidget* parent);

}  // namespace zq
