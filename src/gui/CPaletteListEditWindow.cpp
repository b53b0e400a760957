/*
 * Shows the model's palettes as list rows, each row carrying its document pointer, lets the user
 * reorder them by dragging and folds the new order back into the model. Row changes from a drag
 * schedule one deferred TakeListOrder, while SyncFromModel rebuilds the rows with m_syncing set so
 * that its own clearing and adding schedule nothing. Deleting a row and pressing OK both take the
 * list order first, so the model works on what the user sees. The window centres itself on its
 * first showing and stores its size whenever it closes.
 */
#include "gui/CPaletteListEditWindow.h"

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/IPlatform.h"
#include "gui/CPaletteBar.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteListEditDlg.h"

namespace zq {
namespace {
// The pointer is kept in a role past Qt's own roles, so it travels with the item when a drag moves
// the row.
constexpr int kDocRole = Qt::UserRole + 1;

CDclTypeDoc* DocOf(const QListWidgetItem* item) {
  // A null item, such as a missing current item, gives a null document.
  return item ? static_cast<CDclTypeDoc*>(item->data(kDocRole).value<void*>()) : nullptr;
}
}  // namespace

CPaletteListEditWindow::CPaletteListEditWindow(CPaletteListEditDlg& model, QWidget* parent, QWidget* centreOver)
    : QDialog(parent), m_model(model), m_list(new QListWidget(this)), m_centreOver(centreOver) {
  setWindowTitle(QString::fromStdString(model.Caption()));
  setObjectName("PaletteListEdit");
  auto* layout = new QVBoxLayout(this);
  m_list->setObjectName("list");
  m_list->setDragDropMode(QAbstractItemView::InternalMove);
  m_list->setDefaultDropAction(Qt::MoveAction);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setContextMenuPolicy(Qt::CustomContextMenu);
  m_list->setAlternatingRowColors(true);
  layout->addWidget(m_list, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CPaletteListEditWindow::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CPaletteListEditWindow::reject);

  // A drag inside the list moves rows; the model follows once the drop is complete (a move
  // may arrive as an insertion and a removal).
  auto schedule = [this] {
    // m_orderPending folds the several signals of one drop into a single call, and m_syncing keeps
    // the rebuild in SyncFromModel from scheduling one.
    if (m_syncing || m_orderPending) return;
    m_orderPending = true;
    // The zero delay runs the sync after the drop has finished, once both the insertion and the
    // removal of a move have arrived.
    QTimer::singleShot(0, this, [this] {
      m_orderPending = false;
      TakeListOrder();
    });
  };
  connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, schedule);
  connect(m_list->model(), &QAbstractItemModel::rowsInserted, this, schedule);
  connect(m_list->model(), &QAbstractItemModel::rowsRemoved, this, schedule);
  connect(m_list, &QListWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    QListWidgetItem* item = m_list->itemAt(pos);
    if (!item) return;
    QMenu* menu = ContextMenuFor(m_list->row(item));
    menu->exec(m_list->viewport()->mapToGlobal(pos));
    // The delete has already run from triggered during exec, so the menu can be released
    // afterwards.
    menu->deleteLater();
  });

  // Without a stored size the window opens at 240 x 300.
  int w = 0, h = 0;
  if (m_model.StoredSize(w, h))
    resize(w, h);
  else
    resize(240, 300);
  SyncFromModel();
}

void CPaletteListEditWindow::SyncFromModel() {
  m_syncing = true;
  const auto& order = m_model.Order();
  const auto titles = m_model.Titles();
  m_list->clear();
  // Titles is read with the same index, so it must hold one title for each entry of Order.
  for (size_t i = 0; i < order.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(titles[i]));
    item->setData(kDocRole, QVariant::fromValue(static_cast<void*>(order[i])));
    // Items are not drop-enabled, so a drop lands between rows and never onto one.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    item->setToolTip(QString::fromStdString(order[i]->GetPathName()));
    m_list->addItem(item);
  }
  m_syncing = false;
}

void CPaletteListEditWindow::TakeListOrder() {
  // Move the model's entries one by one until its order matches the rows.
  for (int row = 0; row < m_list->count(); ++row) {
    CDclTypeDoc* doc = DocOf(m_list->item(row));
    const auto& order = m_model.Order();
    // A document that is not found leaves the model unchanged for that row.
    for (int j = row; j < int(order.size()); ++j)
      if (order[size_t(j)] == doc) {
        if (j != row) m_model.Move(j, row);
        break;
      }
  }
  // The selection is remembered by document because the rebuild clears the list.
  CDclTypeDoc* selected = DocOf(m_list->currentItem());
  SyncFromModel();
  for (int row = 0; row < m_list->count(); ++row)
    if (DocOf(m_list->item(row)) == selected) m_list->setCurrentRow(row);
}

QMenu* CPaletteListEditWindow::ContextMenuFor(int row) {
  auto* menu = new QMenu(this);
  QAction* del = menu->addAction("Delete");
  del->setObjectName("delete");
  del->setStatusTip("DELETE PALETTE");
  // The row is captured when the menu is built; DeleteRow takes the list order first, so the
  // list's row and the model's index agree.
  connect(del, &QAction::triggered, this, [this, row] { DeleteRow(row); });
  return menu;
}

void CPaletteListEditWindow::DeleteRow(int row) {
  // The list may have been dragged since the model last looked at it.
  TakeListOrder();
  // A row that no longer exists is ignored.
  if (row < 0 || row >= m_list->count()) return;
  m_model.DeleteAt(row);
  SyncFromModel();
}

void CPaletteListEditWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The window is placed only on its first showing, so a later show keeps wherever the user moved
  // it.
  if (m_placed) return;
  m_placed = true;
  // If the centring widget is missing or hidden, the parent is used; with neither, the window
  // stays where Qt put it.
  QWidget* over = m_centreOver && m_centreOver->isVisible() ? m_centreOver : parentWidget();
  if (!over) return;
  const QRect r = over->frameGeometry();
  // A window's frame geometry is already in global coordinates, while a child widget's centre has
  // to be mapped to global.
  const QPoint centre = over->isWindow() ? r.center() : over->mapToGlobal(over->rect().center());
  move(centre - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void CPaletteListEditWindow::accept() {
  TakeListOrder();
  // If OnOK refuses, the dialog stays open.
  if (m_model.OnOK()) QDialog::accept();
}

void CPaletteListEditWindow::reject() {
  m_model.OnCancel();
  QDialog::reject();
}

void CPaletteListEditWindow::done(int result) {
  // The client area's size is what is kept.
  m_model.StoreSize(width(), height());
  QDialog::done(result);
}

int RunPaletteListEditDialog(CPaletteListEditDlg& model, QWidget* parent) {
  CPaletteBar* bar = CPaletteBar::Instance();
  CPaletteListEditWindow window(model, parent, bar);
  // With no bar, the window centres over `parent` instead.
  return window.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

}  // namespace zq
