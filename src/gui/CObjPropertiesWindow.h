#pragma once
// The "Properties" window of an OBJ document bound to its model (CObjPropertiesDlg): a
// "Character" group with an editable list and a "Browse" button for each of the two banks.
#include <QDialog>

class QComboBox;
class QPushButton;

namespace zq {

class CObjPropertiesDlg;

class CObjPropertiesWindow : public QDialog {
  Q_OBJECT
public:
  explicit CObjPropertiesWindow(CObjPropertiesDlg& model, QWidget* parent = nullptr);

  QComboBox* BankList(int bank) const { return m_list[bank]; }
  QPushButton* BrowseButton(int bank) const { return m_browse[bank]; }
  // Shows the model's lists and texts.
  void SyncFromModel();

public slots:
  void accept() override;

private:
  CObjPropertiesDlg& m_model;
  QComboBox* m_list[2];
  QPushButton* m_browse[2];
};

// Runs "Properties" modally; zq::IDOK or zq::IDCANCEL.
int RunObjPropertiesDialog(CObjPropertiesDlg& model, QWidget* parent);

}  // namespace zq
