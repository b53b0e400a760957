// The palette bar and the "Palette List Edit" window on the offscreen platform, bound to a
// palette bar model with real palette documents.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>

#include "../palette/PaletteFixture.h"
#include "common/TextFormat.h"
#include "controls/gridpalette/qt/CTintmeshWidget.h"
#include "framework/CSettingsStore.h"
#include "gui/CPaletteBar.h"
#include "gui/CPaletteListEditWindow.h"
#include "palette/CColorHSVDlg.h"
#include "palette/CPaletteListEditDlg.h"

using namespace zq;
using namespace zq::test;

namespace {

// Returns the integer midpoint of the cell rectangle that the grid's core reports, in widget
// coordinates. For example, left 10, right 30, top 4 and bottom 20 give (20, 12).
QPoint CellCentre(CTintmeshWidget* g, int column, int row) {
  const CRect r = g->Core().CellRect(column, row);
  return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Builds the mouse event and delivers it with sendEvent, so the widget's handler has run before
// this returns. Moves carry no triggering button; every other type names the left button. The held
// buttons and modifiers come from the caller.
void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, mods);
  QApplication::sendEvent(w, &e);
}

// A press with the left button held, then a release with nothing held, both at the same point and
// with the same modifiers.
void Click(QWidget* w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Send(w, QEvent::MouseButtonPress, p, Qt::LeftButton, mods);
  Send(w, QEvent::MouseButtonRelease, p, Qt::NoButton, mods);
}

// Uses Qt's own order for a double click: press, release, double-click event, release.
void DoubleClick(QWidget* w, QPoint p) {
  Click(w, p);
  Send(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::NoModifier);
  Send(w, QEvent::MouseButtonRelease, p, Qt::NoButton, Qt::NoModifier);
}

// Returns the combo box texts in list order, so they can be compared to a literal vector.
std::vector<std::string> Items(QComboBox* c) {
  std::vector<std::string> items;
  for (int i = 0; i < c->count(); ++i) items.push_back(c->itemText(i).toStdString());
  return items;
}

// Fills all 256 entries with base + i * 0x010203, kept to 24 bits. For example, base 0x102030
// gives 0x102030 at i = 0 and 0x112233 at i = 1, so neighbouring entries differ.
PaletteSet Shades(PaletteColor base) {
  PaletteSet s;
  for (int i = 0; i < 256; ++i) s[size_t(i)] = (base + PaletteColor(i) * 0x010203u) & 0xFFFFFF;
  return s;
}

// Each test gets a fresh bar window over the fixture's bar model. Every command id the window
// passes to its sink is recorded in sent, so tests can check which commands reached the chain and
// in what order.
class PaletteBarWindow : public PaletteFixture {
protected:
  void SetUp() override {
    window = std::make_unique<CPaletteBar>(bar);
    window->SetCommandSink([this](int id) { sent.push_back(id); });
    window->show();
    // Lets the show and its layout settle before tests query visibility or cell positions.
    QApplication::processEvents();
  }
  void TearDown() override { window.reset(); }

  // A failed ASSERT here returns only from Run; the calling test goes on with the failure
  // recorded.
  void Run(const char* command) {
    QAction* a = window->Command(command);
    ASSERT_NE(a, nullptr) << command;
    a->trigger();
  }
  bool Enabled(const char* command) { return window->Command(command)->isEnabled(); }

  std::unique_ptr<CPaletteBar> window;
  std::vector<int> sent;
};

TEST_F(PaletteBarWindow, ListsThePalettesAndFollowsTheCurrentOne) {
  EXPECT_FALSE(window->DrawList()->isEnabled());
  EXPECT_TRUE(window->LeftGrid()->isHidden()) << "no grid until a palette is listed";
  EXPECT_EQ(window->windowTitle().toStdString(), "Palette");

  CDclTypeDoc* a = NewTitled("a.acl");
  CDclTypeDoc* b = NewTitled("b.acl");
  CDclTypeDoc* c = NewTitled("c.acl");
  // The edit marks c as modified, which the list shows with a "* " prefix.
  c->ApplyEdit(Shades(0x102030));
  EXPECT_EQ(Items(window->DrawList()), (std::vector<std::string>{"a.acl", "b.acl", "* c.acl"}));
  EXPECT_TRUE(window->DrawList()->isEnabled());
  EXPECT_FALSE(window->LeftGrid()->isHidden());
  // The first listed palette becomes current, and the title follows it.
  EXPECT_EQ(window->DrawList()->currentIndex(), 0);
  EXPECT_EQ(window->windowTitle().toStdString(), "Palette [a.acl]");

  bar.Select(c);
  EXPECT_EQ(window->DrawList()->currentIndex(), 2);
  EXPECT_EQ(window->windowTitle().toStdString(), "Palette [* c.acl]");
  // Samples the first, a middle and the last entry to check that the grid shows the current
  // palette.
  for (short i : {0, 77, 255}) EXPECT_EQ(PaletteColor(window->LeftGrid()->GetPalette(i)), c->Color(i));

  // Picking an entry of the list makes that palette current.
  emit window->DrawList()->activated(1);
  EXPECT_EQ(bar.Current(), b);
  EXPECT_EQ(PaletteColor(window->LeftGrid()->GetPalette(77)), b->Color(77));

  // The spin buttons step through the list, each enabled while there is a neighbour.
  Run("up");
  EXPECT_EQ(bar.Current(), a);
  EXPECT_FALSE(Enabled("up"));
  EXPECT_TRUE(Enabled("down"));
  Run("down");
  Run("down");
  EXPECT_EQ(bar.Current(), c);
  EXPECT_FALSE(Enabled("down"));

  // Deleting the last palette leaves the list disabled and the grid hidden.
  platform->QueueAnswer(IDOK);  // "Palette Delete ?"
  platform->QueueAnswer(IDNO);  // c has unsaved changes: do not save them
  Run("delete");
  EXPECT_EQ(bar.Current(), b) << "the entry at the same position, or the last";
  // The last two palettes have no unsaved changes, so only the delete confirmation is answered.
  for (int i = 0; i < 2; ++i) {
    platform->QueueAnswer(IDOK);
    Run("delete");
  }
  EXPECT_EQ(bar.Count(), 0);
  EXPECT_EQ(window->DrawList()->count(), 0);
  EXPECT_FALSE(window->DrawList()->isEnabled());
  EXPECT_TRUE(window->LeftGrid()->isHidden());
}

TEST_F(PaletteBarWindow, ButtonsFollowTheirEnableRules) {
  // Each rule gives one command's expected enabled state at each of the three stages below.
  struct Rule {
    const char* command;
    bool none, fresh, edited;  // no palette; one unmodified palette; after an edit
  };
  const Rule rules[] = {
      {"new", true, true, true},
      {"delete", false, true, true},
      {"undo", false, false, true},
      {"redo", false, false, false},
      {"saveLeft", false, false, true},
      {"saveAsLeft", false, true, true},
      {"previewBg", false, true, true},
      {"previewObj", false, true, true},
      {"rearrangeAuto", false, false, false},
      {"rearrangeManually", false, true, true},
      {"editPalettes", false, true, true},
      {"paste", false, false, false},
  };
  for (const Rule& r : rules) EXPECT_EQ(Enabled(r.command), r.none) << r.command << " with no palette";
  CDclTypeDoc* a = NewTitled("a.acl");
  for (const Rule& r : rules) EXPECT_EQ(Enabled(r.command), r.fresh) << r.command << " when fresh";
  PaletteSet s = a->Colors();
  s[9] = 0x00FF00;
  a->ApplyEdit(s);
  for (const Rule& r : rules) EXPECT_EQ(Enabled(r.command), r.edited) << r.command << " after an edit";
  // Undo brings a back to its saved colours, which disables save again and enables redo.
  Run("undo");
  EXPECT_TRUE(Enabled("redo"));
  EXPECT_FALSE(Enabled("undo"));
  EXPECT_FALSE(Enabled("saveLeft")) << "back at the saved state";

  // Copy needs a selection (a press dragged over two cells), paste a block on the clipboard.
  CTintmeshWidget* g = window->LeftGrid();
  // A press on column 4 and a drag to column 5 of row 2 select two cells; the release ends the
  // drag.
  Send(g, QEvent::MouseButtonPress, CellCentre(g, 4, 2), Qt::LeftButton, Qt::NoModifier);
  Send(g, QEvent::MouseMove, CellCentre(g, 5, 2), Qt::LeftButton, Qt::NoModifier);
  Send(g, QEvent::MouseButtonRelease, CellCentre(g, 5, 2), Qt::NoButton, Qt::NoModifier);
  EXPECT_TRUE(Enabled("copy"));
  EXPECT_FALSE(Enabled("paste"));
  Run("copy");
  EXPECT_TRUE(Enabled("paste"));

  // The preview items go to the command chain.
  Run("previewBg");
  Run("previewObj");
  // The sink receives the ids in the order the actions were triggered.
  EXPECT_EQ(sent, (std::vector<int>{CPaletteBar::kCmdSetBgPalette, CPaletteBar::kCmdSetObjPalette}));

  // The context menu carries the bar's commands with their texts.
  std::unique_ptr<QMenu> menu(window->BuildContextMenu());
  std::vector<std::string> texts;
  QMenu* previewAs = nullptr;
  for (QAction* act : menu->actions()) {
    if (act->menu()) previewAs = act->menu();
    if (!act->isSeparator()) texts.push_back(act->text().toStdString());
  }
  // The save texts carry the current document's title, here a.acl.
  for (const char* t : {"NEW PALETTE", "DELETE PALETTE", "Copy Palette", "Paste", "Undo", "Redo", "Save a.acl",
                        "Save a.acl As...", "Rearrange auto", "Rearrange manually", "Edit palettes", "Preview As"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
  ASSERT_NE(previewAs, nullptr);
  // The "Preview As" submenu holds exactly BG and OBJ; only BG's text and tooltip are checked.
  ASSERT_EQ(previewAs->actions().size(), 2);
  EXPECT_EQ(previewAs->actions()[0]->text().toStdString(), "BG");
  EXPECT_EQ(previewAs->actions()[0]->toolTip().toStdString(), "Set BG Palette");
  EXPECT_EQ(window->Command("copy")->statusTip().toStdString(),
            "COPY SELECTED RANGE OF PALLETTE AND SAVE IN ON CLIPBOARD");
}

TEST_F(PaletteBarWindow, CopyAndPasteBetweenThePanesIsOneUndoableEdit) {
  CDclTypeDoc* a = NewTitled("a.acl");
  CDclTypeDoc* b = NewTitled("b.acl");
  const PaletteSet before = b->Colors();
  // Records b's undo depth before the paste, so the paste can be shown to add exactly one step.
  const int steps = b->SnapshotCount();
  EXPECT_TRUE(window->RightPane()->isHidden());
  Run("editPalettes");
  EXPECT_FALSE(window->RightPane()->isHidden());
  EXPECT_EQ(bar.RightDocument(), b) << "the first palette that is not the current one";
  EXPECT_EQ(window->Command("editPalettes")->text().toStdString(), "Finish edit");

  // A 2 x 2 block from the top-left of a to column 5, row 2 of b.
  ASSERT_TRUE(window->LeftGrid()->SetSelections(0, 0, 1, 1));
  Run("copy");
  // The right grid takes a single index with 16 cells per row: 5 + 2 * 16 = 37 is column 5 of row
  // 2.
  ASSERT_TRUE(window->RightGrid()->SetSelection(0, 5 + 2 * 16));
  // Refreshes enable states after the selection was set in code, before rightPaste is checked.
  window->UpdateCommandStates();
  ASSERT_TRUE(Enabled("rightPaste"));
  Run("rightPaste");
  // Each destination cell 5 + i + (2 + j) * 16 must hold source cell i + j * 16. For example, j =
  // 1 and i = 1 map cell 17 of a to cell 54 of b.
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) EXPECT_EQ(b->Color(5 + i + (2 + j) * 16), a->Color(i + j * 16));
  EXPECT_EQ(b->Color(7 + 2 * 16), before[7 + 2 * 16]) << "nothing beyond the block";
  // The whole block is one snapshot, so a single undo removes all four cells.
  EXPECT_EQ(b->SnapshotCount(), steps + 1);
  EXPECT_TRUE(b->IsModified());
  EXPECT_EQ(a->SnapshotCount(), 1) << "the source is not touched";

  // Undo by key on the focused grid.
  EXPECT_TRUE(Enabled("restore"));
  // Ctrl+Z goes straight to the right grid; the undo must act on b, the right pane's document.
  QKeyEvent undoKey(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
  QApplication::sendEvent(window->RightGrid(), &undoKey);
  EXPECT_EQ(b->Colors(), before);
  EXPECT_FALSE(b->IsModified());
  EXPECT_EQ(PaletteColor(window->RightGrid()->GetPalette(5 + 2 * 16)), before[5 + 2 * 16]);
  Run("rightRedo");
  // Redo puts the block back: cell 37 of b holds a's cell 0 again.
  EXPECT_EQ(b->Color(5 + 2 * 16), a->Color(0));

  // The same command toggles: a second trigger ends the edit, hides the right pane and collapses
  // the bar.
  Run("editPalettes");
  EXPECT_TRUE(window->RightPane()->isHidden());
  EXPECT_FALSE(bar.Expanded());
}

TEST_F(PaletteBarWindow, DraggingTheEdgePastTheMiddleExpandsAndCollapses) {
  NewTitled("a.acl");
  NewTitled("b.acl");
  // The width with one pane is the reference; twice that is past the middle, and 10 pixels more is
  // not.
  const int collapsed = window->width();
  window->resize(collapsed * 2, window->height());
  QApplication::processEvents();
  EXPECT_TRUE(bar.Expanded());
  EXPECT_FALSE(window->RightPane()->isHidden());
  window->resize(collapsed + 10, window->height());
  QApplication::processEvents();
  EXPECT_FALSE(bar.Expanded());
  EXPECT_TRUE(window->RightPane()->isHidden());
}

TEST_F(PaletteBarWindow, CtrlClickMarksBelongToTheGridCells) {
  NewTitled("a.acl");
  CDclTypeDoc* b = NewTitled("b.acl");
  CTintmeshWidget* g = window->LeftGrid();
  // Column 4 of row 1 is index 4 + 16 = 20. The mark sits on the bar and bit 1 of the grid's flag.
  Click(g, CellCentre(g, 4, 1), Qt::ControlModifier);
  EXPECT_TRUE(bar.IsMarked(20));
  EXPECT_FALSE(bar.IsColorUsable(20));
  EXPECT_EQ(g->GetFlag(20) & 1, 1);
  EXPECT_FALSE(bar.IsMarked(21));

  // Marks belong to the bar, not to a palette, so switching documents keeps cell 20 marked.
  bar.Select(b);
  EXPECT_TRUE(bar.IsMarked(20)) << "another palette keeps the marks";
  EXPECT_EQ(g->GetFlag(20) & 1, 1);

  // A second Ctrl+click on the same cell removes the mark and clears the whole flag.
  Click(g, CellCentre(g, 4, 1), Qt::ControlModifier);
  EXPECT_FALSE(bar.IsMarked(20));
  EXPECT_EQ(g->GetFlag(20), 0);

  // Ctrl+click inside a selected range marks the whole range.
  Send(g, QEvent::MouseButtonPress, CellCentre(g, 2, 3), Qt::LeftButton, Qt::NoModifier);
  Send(g, QEvent::MouseMove, CellCentre(g, 5, 3), Qt::LeftButton, Qt::NoModifier);
  Send(g, QEvent::MouseButtonRelease, CellCentre(g, 5, 3), Qt::NoButton, Qt::NoModifier);
  Click(g, CellCentre(g, 3, 3), Qt::ControlModifier);
  for (int i = 0x32; i <= 0x35; ++i) {
    EXPECT_TRUE(bar.IsMarked(i)) << i;
    EXPECT_EQ(g->GetFlag(short(i)) & 1, 1) << i;
  }
  EXPECT_FALSE(bar.IsMarked(0x36));

  // The right grid marks nothing.
  Run("editPalettes");
  // Column 2 of row 2 is index 34 in the right grid.
  Click(window->RightGrid(), CellCentre(window->RightGrid(), 2, 2), Qt::ControlModifier);
  EXPECT_EQ(window->RightGrid()->GetFlag(34), 0);
  EXPECT_FALSE(bar.IsMarked(34));
}

TEST_F(PaletteBarWindow, TheRightRowMarkerSendsThePaletteCommandOfItsRow) {
  NewTitled("a.acl");
  CTintmeshWidget* g = window->LeftGrid();
  const TintmeshLayout& layout = g->Core().Layout();
  // The marker strip comes from the grid's layout; the click uses its horizontal centre and row
  // 6's vertical centre.
  const CRect marker = layout.strips[kHitRightMarker];
  ASSERT_FALSE(marker.IsEmpty());
  Click(g, QPoint((marker.left + marker.right) / 2, CellCentre(g, 0, 6).y()));
  // The id sent is kCmdPalette0 plus the row, so row 6 sends kCmdPalette0 + 6.
  EXPECT_EQ(sent, std::vector<int>{CPaletteBar::kCmdPalette0 + 6});
  EXPECT_EQ(bar.SelectedRow(), 6);
  EXPECT_EQ(bar.SelectedColumn(), 3) << "the marker keeps the column";

  // Other strips move the cell but send nothing.
  const CRect labels = layout.strips[kHitLeftLabel];
  ASSERT_FALSE(labels.IsEmpty());
  // A click on the label strip at row 0xB moves the selected row, while sent still holds only the
  // marker's one id.
  Click(g, QPoint((labels.left + labels.right) / 2, CellCentre(g, 0, 0xB).y()));
  EXPECT_EQ(bar.SelectedRow(), 0xB);
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(PaletteBarWindow, TheGridsDrawTheDocumentsColours) {
  CDclTypeDoc* a = NewTitled("a.acl");
  PaletteSet s = a->Colors();
  // Red 224, green 64 and blue 32 read back as the pixel 0xE04020.
  s[7 + 3 * 16] = MakePaletteColor(224, 64, 32);
  a->ApplyEdit(s);
  CTintmeshWidget* g = window->LeftGrid();
  const QPoint centre = CellCentre(g, 7, 3);
  EXPECT_EQ(g->Render().pixel(centre) & 0xFFFFFF, 0xE04020u);
  Run("undo");
  const PaletteColor old = a->Color(7 + 3 * 16);
  // Rebuilds the expected RGB pixel from the colour that undo restored.
  EXPECT_EQ(g->Render().pixel(centre) & 0xFFFFFF, uint32_t(RedOf(old) << 16 | GreenOf(old) << 8 | BlueOf(old)));

  // A click shows the cell's colour in the swatch and its word in hexadecimal.
  Click(g, centre);
  EXPECT_EQ(bar.SelectedIndex(), 7 + 3 * 16);
  // The hex label holds PackColor15 of the colour as four lowercase hex digits.
  EXPECT_EQ(window->LeftHex()->text().toStdString(), Format("%04x", unsigned(PackColor15(old))));
}

TEST_F(PaletteBarWindow, DoubleClickEditsThatCellInTheColourDialog) {
  CDclTypeDoc* a = NewTitled("a.acl");
  const int steps = a->SnapshotCount();
  int seenCell = -1;
  // The queued callback runs on the colour dialog when it opens, and IDOK then closes it.
  platform->QueueDialog(IDOK, [&](CDialogModel& m) {
    auto& d = static_cast<CColorHSVDlg&>(m);
    seenCell = d.SelectedCell();
    d.SetChannel(CColorHSVDlg::kRed, 31);
    d.PutCurrent();
  });
  CTintmeshWidget* g = window->LeftGrid();
  DoubleClick(g, CellCentre(g, 5, 2));
  EXPECT_EQ(seenCell, 5 + 2 * 16);
  // A red channel of 31 is stored as a red of 248 (31 * 8).
  EXPECT_EQ(RedOf(a->Color(5 + 2 * 16)), 248);
  EXPECT_EQ(a->SnapshotCount(), steps + 1);
  EXPECT_EQ(RedOf(PaletteColor(g->GetPalette(5 + 2 * 16))), 248) << "the grid shows the result";
}

TEST_F(PaletteBarWindow, CreatedAsAFloatingBarOfTheMainWindow) {
  // Releases the fixture's bar first, so the bar built by CreatePaletteBar is the one Instance
  // must report.
  window.reset();
  NewTitled("a.acl");
  QMainWindow main;
  CPaletteBar* created = CreatePaletteBar(&main);
  EXPECT_EQ(created->parentWidget(), &main);
  EXPECT_EQ(&created->Model(), &bar) << "the process's palette bar model";
  EXPECT_TRUE(created->isFloating());
  EXPECT_EQ(created->allowedAreas(), Qt::NoDockWidgetArea);
  // The floating bar opens at the fixed position (100, 400).
  EXPECT_EQ(created->pos(), QPoint(100, 400));
  EXPECT_EQ(CPaletteBar::Instance(), created);
  EXPECT_EQ(created->windowTitle().toStdString(), "Palette [a.acl]");
}

// ---- "Palette List Edit" --------------------------------------------------------------------------

std::vector<std::string> Rows(QListWidget* list) {
  // Collects the list texts in row order.
  std::vector<std::string> rows;
  for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
  return rows;
}

TEST_F(PaletteBarWindow, ListEditReordersByDragAndDeletesFromItsMenu) {
  CDclTypeDoc* a = NewTitled("a.acl");
  CDclTypeDoc* b = NewTitled("b.acl");
  CDclTypeDoc* c = NewTitled("c.acl");
  CPaletteListEditDlg model(bar);
  CPaletteListEditWindow w(model, nullptr, window.get());
  EXPECT_EQ(w.windowTitle().toStdString(), "Palette List Edit");
  EXPECT_EQ(Rows(w.List()), (std::vector<std::string>{"a.acl", "b.acl", "c.acl"}));

  // What a drop does to the rows: c taken out and put first.
  QListWidgetItem* item = w.List()->takeItem(2);
  w.List()->insertItem(0, item);
  QApplication::processEvents();
  // Only the dialog's model takes the new order; the bar keeps a, b, c until the order is applied.
  EXPECT_EQ(model.Order(), (std::vector<CDclTypeDoc*>{c, a, b}));
  EXPECT_EQ(bar.Documents(), (std::vector<CDclTypeDoc*>{a, b, c})) << "the bar waits for OK";

  platform->QueueAnswer(IDOK);  // "Palette Delete ?"
  // In the order c, a, b, row 1 is a, so the one menu action deletes a after the queued
  // confirmation.
  std::unique_ptr<QMenu> menu(w.ContextMenuFor(1));
  ASSERT_EQ(menu->actions().size(), 1);
  menu->actions()[0]->trigger();
  EXPECT_EQ(platform->LastMessage(), "Palette Delete ?");
  EXPECT_EQ(bar.Count(), 2);
  EXPECT_FALSE(bar.IsListed(a));
  EXPECT_EQ(Rows(w.List()), (std::vector<std::string>{"c.acl", "b.acl"}));

  // Cancelled question: nothing goes.
  platform->QueueAnswer(IDCANCEL);
  w.DeleteRow(0);
  EXPECT_EQ(bar.Count(), 2);
  EXPECT_EQ(w.List()->count(), 2);

  // Accepting does not reorder the bar; the test applies the model's order itself with Rearrange.
  w.accept();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  bar.Rearrange(model.Order());
  EXPECT_EQ(Items(window->DrawList()), (std::vector<std::string>{"c.acl", "b.acl"}));
}

TEST_F(PaletteBarWindow, ListEditKeepsItsClientSize) {
  NewTitled("a.acl");
  CSettingsStore& s = platform->Settings();
  // A stored width of 30 is rejected, so the window opens at some other width.
  s.WriteInt("WindowStatus", "DclSortSX", 30);  // too small: ignored
  s.WriteInt("WindowStatus", "DclSortSY", 300);
  {
    CPaletteListEditDlg model(bar);
    CPaletteListEditWindow w(model);
    EXPECT_NE(w.width(), 30);
    w.resize(333, 222);
    w.reject();
  }
  EXPECT_EQ(s.GetInt("WindowStatus", "DclSortSX", 0), 333);
  EXPECT_EQ(s.GetInt("WindowStatus", "DclSortSY", 0), 222);
  // A new window over a new model opens at the stored size.
  CPaletteListEditDlg model(bar);
  CPaletteListEditWindow w(model);
  EXPECT_EQ(w.size(), QSize(333, 222));
}

}  // namespace
