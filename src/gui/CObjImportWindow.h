#pragma once
// The "OBJ Import" window bound to its model (CObjImportDlg): the "OBJ" file field and the
// "Related Character" list, each with a "Browse" button.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zq {

class CObjImportDlg;

class CObjImportWindow : public QDialog {
  Q_OBJECT
public:
  explicit CObjImportWindow(CObjImportDlg& model, QWidget* parent = nullptr);

  QLineEdit* ObjField() const { return m_obj; }
  QComboBox* CharacterList() const { return m_characters; }
  QPushButton* BrowseObjButton() const { return m_browseObj; }
  QPushButton* BrowseCharacterButton() const { return m_browseCharacter; }
  // Shows the model's path and list.
  void SyncFromModel();

public slots:
  void accept() override;

private:
  CObjImportDlg& m_model;
  QLineEdit* m_obj;
  QComboBox* m_characters;
  QPushButton* m_browseObj;
  QPushButton* m_browseCharacter;
};

// Runs "OBJ Import" modally; zq::IDOK or zq::IDCANCEL.
int RunObjImportDialog(CObjImportDlg& model, QWidget* parent);

}  // namespace zq
