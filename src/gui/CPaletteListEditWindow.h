#pragma once
// The "Palette List Edit" window bound to its model (CPaletteListEditDlg): the palette titles
// in bar order, reordered by dragging; the context menu deletes the clicked palette through
// the bar's delete command. It opens centred over the palette bar at its stored client size
// and stores its size when it closes.
#include <QDialog>

class QListWidget;
class QMenu;

namespace zq {

class CDclTypeDoc;
class CPaletteListEditDlg;

class CPaletteListEditWindow : public QDialog {
  Q_OBJECT
public:
  // `centreOver` is the widget the window opens centred over (the palette bar), or none.
  CPaletteListEditWindow(CPaletteListEditDlg& model, QWidget* parent = nullptr, QWidget* centreOver = nullptr);

  QListWidget* List() const { return m_list; }
  // Shows the model's order.
  void SyncFromModel();
  // Makes the model's order the list's order (after the list was rearranged by a drag).
  void TakeListOrder();
  // The context menu's delete for entry `row`.
  void DeleteRow(int row);
  // The context menu for entry `row` (tests look at it; the window shows it at the pointer).
  QMenu* ContextMenuFor(int row);

public slots:
  void accept() override;
  void reject() override;
  void done(int result) override;

protected:
  void showEvent(QShowEvent* e) override;

private:
  CPaletteListEditDlg& m_model;
  QListWidget* m_list;
  QWidget* m_centreOver;
  bool m_placed = false;
  bool m_syncing = false;
  bool m_orderPending = false;
};

// Runs "Palette List Edit" modally; zq::IDOK or zq::IDCANCEL. The window opens centred over
// the palette bar when there is one.
int RunPaletteListEditDialog(CPaletteListEditDlg& model, QWidget* parent);

}  // namespace zq
