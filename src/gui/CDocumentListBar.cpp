/*
 * Builds a floating dock whose list mirrors the document list model. The model's change handler
 * triggers a full rebuild, each row keeps its entry index, and clicks pass that index back to the
 * model's Activate. Closing the dock writes the hidden state back to the model.
 */
#include "gui/CDocumentListBar.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include "app/CDocumentListModel.h"

namespace zq {

QIcon CDocumentListBar::KindIcon(int image) {
  // A page with the kind's letter: C characters, S screens, O OBJs.
  static const struct {
    QColor colour;
    const char* letter;
  } kinds[] = {{QColor(40, 110, 200), "C"}, {QColor(40, 150, 70), "S"}, {QColor(200, 110, 30), "O"}};
  // Only images 0 to 2 have a picture; any other value gets an empty icon.
  if (image < 0 || image > 2) return QIcon();
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::NoPen);
  p.setBrush(kinds[image].colour);
  p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  QFont f = p.font();
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, kinds[image].letter);
  return QIcon(pixmap);
}

CDocumentListBar::CDocumentListBar(CDocumentListModel& model, QWidget* parent)
    : QDockWidget(CDocumentListModel::kCaption, parent), m_model(model), m_list(new QTreeWidget(this)) {
  setObjectName("DocumentListBar");
  // Floating only.
  setAllowedAreas(Qt::NoDockWidgetArea);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  m_list->setColumnCount(1);
  m_list->setHeaderLabels({CDocumentListModel::kColumn});
  m_list->header()->setStretchLastSection(true);
  m_list->setRootIsDecorated(false);
  m_list->setIconSize(QSize(16, 16));
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setMinimumSize(180, 140);
  setWidget(m_list);
  connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnItem(item); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { OnItem(item); });
  // The destructor clears this handler, so the model never calls into a destroyed bar.
  m_model.SetChangeHandler([this] { SyncFromModel(); });
  SyncFromModel();
}

CDocumentListBar::~CDocumentListBar() { m_model.SetChangeHandler(nullptr); }

void CDocumentListBar::SyncFromModel() {
  // While m_syncing is set, the item handlers and closeEvent ignore events, so a rebuild never
  // writes back into the model.
  m_syncing = true;
  m_list->clear();
  int index = 0;
  for (const auto& entry : m_model.Entries()) {
    auto* item = new QTreeWidgetItem(m_list, {QString::fromStdString(entry.text)});
    item->setIcon(0, KindIcon(entry.image));
    // Each row stores its position in Entries, and the tool tip reads Paths at that same position.
    item->setData(0, Qt::UserRole, index++);
    item->setToolTip(0, QString::fromStdString(m_model.Paths()[size_t(item->data(0, Qt::UserRole).toInt())]));
  }
  // Visibility changes only when it differs from the model, so a rebuild does not re-show a dock
  // that is already shown.
  if (isVisible() != m_model.Shown()) setVisible(m_model.Shown());
  m_syncing = false;
}

void CDocumentListBar::OnItem(QTreeWidgetItem* item) {
  if (!item || m_syncing) return;
  m_model.Activate(item->data(0, Qt::UserRole).toInt());
}

void CDocumentListBar::closeEvent(QCloseEvent* e) {
  // The bar's own close button hides it as the command does.
  QDockWidget::closeEvent(e);
  // After the base handler runs, the model records the bar as hidden, unless the close came during
  // a rebuild.
  if (!m_syncing) m_model.SetShown(false);
}

}  // namespace zq
