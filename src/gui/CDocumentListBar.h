#pragma once
// The document list bar: a floating dock that shows the document list model's entries (file
// name and kind image) in one "FileName" column, follows the model's shown state, and brings
// a document to the front on a click or a double click.
#include <QDockWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace zq {

class CDocumentListModel;

class CDocumentListBar : public QDockWidget {
  Q_OBJECT
public:
  explicit CDocumentListBar(CDocumentListModel& model, QWidget* parent = nullptr);
  ~CDocumentListBar() override;

  // Shows what the model holds and whether it is shown.
  void SyncFromModel();
  QTreeWidget* List() const { return m_list; }
  // The 16-pixel images of the kinds (character, screen, OBJ).
  static QIcon KindIcon(int image);

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  void OnItem(QTreeWidgetItem* item);
  CDocumentListModel& m_model;
  QTreeWidget* m_list;
  bool m_syncing = false;
};

}  // namespace zq
