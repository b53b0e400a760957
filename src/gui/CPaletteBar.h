#pragma once
// The palette bar: a floating dock of the main window bound to the palette bar model. The
// left pane lists the open palettes (the drawing list with its spin buttons), shows the
// current palette in a 16 x 16 grid with the selected cell's swatch and hexadecimal word, and
// carries the bar's buttons; the right pane, shown while editing between palettes, has its own
// list and grid. Colours move between the panes by copy and paste or by dragging a block.
// Ctrl+click marks colours of the drawing grid; the right row marker sends the palette
// command of its row to the active view; a double click opens the colour edit dialog.
#include <QDockWidget>
#include <functional>
#include <map>
#include <string>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;

namespace zq {

class CColorSwatch;
class CDclTypeDoc;
class CPaletteBarModel;
class CTintmeshWidget;

class CPaletteBar : public QDockWidget {
  Q_OBJECT
public:
  // The bar's identifier among the main window's bars.
  static constexpr int kBarId = 59398;
  // Commands the bar passes to the command chain: the preview's BG and OBJ palette, and the
  // active view's palette commands "SET PALLETTE 0" ... "SET PALLETTE F" (kCmdPalette0 + n).
  static constexpr int kCmdSetBgPalette = 32891;
  static constexpr int kCmdSetObjPalette = 32892;
  static constexpr int kCmdPalette0 = 32959;

  explicit CPaletteBar(CPaletteBarModel& model, QWidget* parent = nullptr);
  ~CPaletteBar() override;

  CPaletteBarModel& Model() const { return m_model; }
  // Where the bar's commands go; by default the application's command chain.
  void SetCommandSink(std::function<void(int)> sink) { m_sink = std::move(sink); }
  // The bar of the process (the list dialog opens centred over it), or none.
  static CPaletteBar* Instance();

  // Shows what the model holds: lists, caption, both grids, swatches, the right pane.
  void SyncFromModel();
  // Applies every button's enable rule.
  void UpdateCommandStates();
  // A floating bar takes the size of what it shows.
  void FitToContents();

  // The bar's commands by name: "up", "down", "new", "delete", "copy", "paste", "undo", "redo",
  // "prev", "next", "rightCopy", "rightPaste", "restore", "rightRedo", "recover",
  // "rearrangeAuto", "rearrangeManually", "editPalettes", "saveLeft", "saveAsLeft",
  // "saveRight", "saveAsRight", "previewBg", "previewObj".
  QAction* Command(const std::string& name) const;
  CTintmeshWidget* LeftGrid() const { return m_leftGrid; }
  CTintmeshWidget* RightGrid() const { return m_rightGrid; }
  QComboBox* DrawList() const { return m_drawList; }
  QComboBox* RightList() const { return m_rightList; }
  QWidget* RightPane() const { return m_rightPane; }
  QLabel* LeftHex() const { return m_leftHex; }
  QLabel* RightHex() const { return m_rightHex; }
  // The context menu as a right-button press shows it (built anew each time).
  QMenu* BuildContextMenu();

protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  QAction* MakeCommand(const std::string& name, const char* texts, const QIcon& icon, std::function<void()> run);
  QWidget* BuildLeftPane();
  QWidget* BuildRightPane();
  CTintmeshWidget* MakeGrid(const char* objectName);
  void LoadGrid(CTintmeshWidget* grid, const CDclTypeDoc* doc);
  void GridPasted(CTintmeshWidget* grid, CDclTypeDoc* doc);
  void LeftSelectionMoved(short index);
  void SyncMarksFromGrid();
  void PushMarksToGrid();
  void ShowSwatch(CColorSwatch* swatch, QLabel* hex, QLabel* cell, const CDclTypeDoc* doc, int index);
  void ApplyExpanded();
  void EdgeDragged();
  void Send(int command);
  void PasteInto(CTintmeshWidget* grid);
  // The bar command a key stands for on a grid (copy, paste, undo, redo), or none.
  const char* KeyCommand(QObject* grid, QKeyEvent* key) const;

  CPaletteBarModel& m_model;
  std::function<void(int)> m_sink;
  std::map<std::string, QAction*> m_commands;

  QWidget* m_leftPane = nullptr;
  QComboBox* m_drawList = nullptr;
  CTintmeshWidget* m_leftGrid = nullptr;
  QWidget* m_leftInfo = nullptr;
  CColorSwatch* m_leftSwatch = nullptr;
  QLabel* m_leftHex = nullptr;
  QLabel* m_leftCell = nullptr;

  QWidget* m_rightPane = nullptr;
  QComboBox* m_rightList = nullptr;
  CTintmeshWidget* m_rightGrid = nullptr;
  CColorSwatch* m_rightSwatch = nullptr;
  QLabel* m_rightHex = nullptr;
  QLabel* m_rightCell = nullptr;
  int m_rightCellIndex = 3;

  bool m_syncing = false;
  bool m_markSync = false;
  bool m_edgePending = false;
};

// Creates the palette bar on the process's palette bar model as a floating dock of `main`
// (at 100, 400; it docks nowhere) and returns it.
CPaletteBar* CreatePaletteBar(QMainWindow* main);

}  // namespace zq
