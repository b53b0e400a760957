#pragma once
// The choice of development unit bound to its model (CTargetChoiceDlg): the question, the list
// of devices, OK and Cancel.
#include <QDialog>

class QDialogButtonBox;
class QListWidget;

namespace zq {

class CTargetChoiceDlg;

class CTargetChoiceWindow : public QDialog {
  Q_OBJECT
public:
  explicit CTargetChoiceWindow(CTargetChoiceDlg& model, QWidget* parent = nullptr);

  QListWidget* DeviceList() const { return m_list; }
  QDialogButtonBox* Buttons() const { return m_buttons; }

public slots:
  // OK takes the chosen line into the model.
  void accept() override;

private:
  CTargetChoiceDlg& m_model;
  QListWidget* m_list;
  QDialogButtonBox* m_buttons;
};

// Runs the choice modally; zq::IDOK with the model's selection, or zq::IDCANCEL.
int RunTargetChoiceDialog(CTargetChoiceDlg& model, QWidget* parent);

}  // namespace zq
