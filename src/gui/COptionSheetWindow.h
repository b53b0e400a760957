#pragma once
// The "Customize" window bound to its model (COptionSheet): a tab per page in the sheet's
// order, OK, Cancel and Apply. Every control writes its page's value as it changes; OK asks
// the model, and a refused value brings its page to the front with the field selected.
#include <QDialog>
#include <map>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zq {

class COptionSheet;
class CColorSwatch;
class CRangeSpinBox;

class COptionSheetWindow : public QDialog {
  Q_OBJECT
public:
  explicit COptionSheetWindow(COptionSheet& model, QWidget* parent = nullptr);

  QTabWidget* Tabs() const { return m_tabs; }
  QPushButton* ApplyButton() const { return m_apply; }
  // A page's number field by the page's field number (COptionPage); nullptr for none.
  CRangeSpinBox* NumberField(int page, int field) const;
  CColorSwatch* Swatch(int colour) const { return m_swatches[colour]; }
  QListWidget* EditToolList() const { return m_editList; }
  QListWidget* ViewToolList() const { return m_viewList; }

public slots:
  void accept() override;

private:
  QWidget* BuildWindowPage();
  QWidget* BuildGridPage();
  QWidget* BuildAnimetionPage();
  QWidget* BuildCompPage();
  QWidget* BuildRButtonPage();
  QWidget* BuildShortCutPage();
  QWidget* BuildButtonPage();
  // A number field of a page showing `value` and writing it back as it changes.
  CRangeSpinBox* AddNumber(int page, int field, int low, int high, int& value);
  void EnableWindowFields();
  void UpdateApplyButton();

  COptionSheet& m_model;
  QTabWidget* m_tabs;
  QPushButton* m_apply = nullptr;
  QRadioButton* m_dynamic = nullptr;
  std::map<std::pair<int, int>, CRangeSpinBox*> m_numbers;
  CColorSwatch* m_swatches[4] = {};
  QListWidget* m_editList = nullptr;
  QListWidget* m_viewList = nullptr;
};

// Runs "Customize" modally; zq::IDOK or zq::IDCANCEL.
int RunOptionSheetDialog(COptionSheet& model, QWidget* parent);

}  // namespace zq
