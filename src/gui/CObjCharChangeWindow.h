#pragma once
// The "CHARACTER CHANGE" window bound to its model (CObjCharChangeDlg): the OBJ document, the
// "OBJ Number", "Bank" and "OBJ Move" switches with their fields, "Convert" and "Close".
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zq {

class CObjCharChangeDlg;

class CObjCharChangeWindow : public QDialog {
  Q_OBJECT
public:
  explicit CObjCharChangeWindow(CObjCharChangeDlg& model, QWidget* parent = nullptr);

  QComboBox* DocumentList() const { return m_documents; }
  QCheckBox* ObjNumberSwitch() const { return m_objNumberOn; }
  QLineEdit* NumberField(int i) const { return m_number[i]; }  // 0 first, 1 last
  QCheckBox* BankSwitch() const { return m_bankOn; }
  QComboBox* BankList() const { return m_bank; }
  QCheckBox* MoveSwitch() const { return m_moveOn; }
  QLineEdit* MoveField(int i) const { return m_move[i]; }  // 0 x, 1 y
  QPushButton* ConvertButton() const { return m_convert; }
  QPushButton* CloseButton() const { return m_close; }
  // Shows everything the model holds.
  void SyncFromModel();

private:
  void EnableFields();

  CObjCharChangeDlg& m_model;
  QComboBox* m_documents;
  QCheckBox* m_objNumberOn;
  QLineEdit* m_number[2];
  QCheckBox* m_bankOn;
  QComboBox* m_bank;
  QCheckBox* m_moveOn;
  QLineEdit* m_move[2];
  QPushButton* m_convert;
  QPushButton* m_close;
};

// Runs "CHARACTER CHANGE" modally until it is closed; zq::IDCANCEL (its changes are made by
// "Convert").
int RunObjCharChangeDialog(CObjCharChangeDlg& model, QWidget* parent);

}  // namespace zq
