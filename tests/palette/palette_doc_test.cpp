/*
 * Drives whole palette documents through the bar: naming of new palettes, snapshot undo and redo
 * with the saved step, duplicate opens, Save As with its name checks, delete, sorting, the right
 * pane and grid marks. Each test queues the scripted platform's answers, chosen files and dialog
 * callbacks before the call that consumes them, in the order they are asked. It then reads back
 * the messages shown and the link's broadcast log.
 */
#include <unistd.h>

#include "PaletteFixture.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/CSettingsStore.h"
#include "palette/CPaletteListEditDlg.h"

using namespace zq;
using namespace zq::test;

namespace {

PaletteSet Defaults() {
  PaletteSet s;
  FillDefaultPalette(s);
  return s;
}

// One colour edit, as the bar's paste or the colour dialog's OK make it.
void Edit(CDclTypeDoc* d, int index, PaletteColor c) {
  PaletteSet set = d->Colors();
  set[size_t(index)] = c;
  // Each ApplyEdit makes one undo snapshot, whatever number of cells changed.
  d->ApplyEdit(set);
}

std::vector<std::string> Titles(const CPaletteBarModel& bar) {
  std::vector<std::string> t;
  for (CDclTypeDoc* d : bar.Documents()) t.push_back(d->GetTitle());
  return t;
}

class PaletteDocs : public PaletteFixture {};

TEST_F(PaletteDocs, NewDocumentsTakeTheFirstFreeNumberedName) {
  CDclTypeDoc* first = bar.NewPalette();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetPathName(), Path("ZQ-ZTR-CAD1.ACL"));
  EXPECT_EQ(first->GetTitle(), "ZQ-ZTR-CAD1.ACL");
  EXPECT_EQ(first->Colors(), Defaults());
  EXPECT_FALSE(first->IsModified());
  EXPECT_EQ(bar.Current(), first);
  EXPECT_EQ(bar.Caption(), "Palette [ZQ-ZTR-CAD1.ACL]");
  EXPECT_TRUE(bar.GridVisible());
  // Numbering takes the lowest number whose name no open palette holds, so renaming the first
  // frees 1 again.
  EXPECT_EQ(bar.NewPalette()->GetTitle(), "ZQ-ZTR-CAD2.ACL");
  EXPECT_EQ(bar.Current(), first) << "a later palette is listed but not selected";
  first->SetPathName(Path("mine.acl"), false);
  EXPECT_EQ(bar.NewPalette()->GetTitle(), "ZQ-ZTR-CAD1.ACL");
  // Without the preview project's folder the current directory is used.
  link.folder.clear();
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(bar.NewPalette()->GetPathName(), MakeAbsolutePath(std::string(cwd) + "/ZQ-ZTR-CAD1.ACL"));
  // One broadcast for each of the four new palettes.
  EXPECT_GE(link.Count("set changed"), 4);
}

TEST_F(PaletteDocs, TheApplicationOptionMakesNewPalettesCurrent) {
  bar.NewPalette();
  link.selectNew = true;
  CDclTypeDoc* second = bar.NewPalette();
  EXPECT_EQ(bar.Current(), second);
}

TEST_F(PaletteDocs, ThreeUndosAfterThreeEditsGiveTheNewDocumentBack) {
  CDclTypeDoc* d = bar.NewPalette();
  Edit(d, 1, 0x111111);
  Edit(d, 2, 0x222222);
  Edit(d, 3, 0x333333);
  EXPECT_TRUE(d->IsModified());
  EXPECT_EQ(d->DisplayName(), "* ZQ-ZTR-CAD1.ACL");
  EXPECT_EQ(bar.Caption(), "Palette [* ZQ-ZTR-CAD1.ACL]");
  EXPECT_TRUE(bar.UndoCurrent());
  EXPECT_TRUE(bar.UndoCurrent());
  EXPECT_TRUE(d->IsModified());
  // The third undo reaches the new document's snapshot, which is the saved one, so the modified
  // mark goes.
  EXPECT_TRUE(bar.UndoCurrent());
  EXPECT_EQ(d->Colors(), Defaults());
  EXPECT_EQ(d->ColorTable()[1], ColorTableEntry(Defaults()[1]));
  EXPECT_FALSE(d->IsModified());
  EXPECT_FALSE(bar.CanUndoCurrent());
  EXPECT_FALSE(bar.UndoCurrent());
  EXPECT_EQ(d->Colors(), Defaults());
  // And forward again.
  EXPECT_TRUE(bar.RedoCurrent());
  EXPECT_EQ(d->Color(1), 0x111111u);
  EXPECT_TRUE(d->IsModified());
  // Three edits, three undos and one redo give 3 + 3 + 1 = 7 broadcasts for the document.
  EXPECT_GE(link.Count("changed"), 7);
}

TEST_F(PaletteDocs, ANewEditDiscardsTheRedoBranchAndTheSavedStepWithIt) {
  CDclTypeDoc* d = bar.NewPalette();
  Edit(d, 1, 0x111111);
  Edit(d, 2, 0x222222);
  ASSERT_TRUE(d->WritePaletteFile(d->GetPathName()));  // step 2 matches the file
  ASSERT_TRUE(d->Undo());
  EXPECT_TRUE(d->IsModified());
  ASSERT_TRUE(d->Redo());
  EXPECT_FALSE(d->IsModified()) << "back at the saved step";
  ASSERT_TRUE(d->Undo());
  // Editing from step 1 drops the redo steps and the saved step 2 with them, leaving new, edit 1
  // and edit 5, and SavedSnapshot becomes −1.
  Edit(d, 5, 0x555555);
  EXPECT_FALSE(d->CanRedo());
  EXPECT_EQ(d->SnapshotCount(), 3);
  EXPECT_EQ(d->Color(2), Defaults()[2]);
  EXPECT_EQ(d->SavedSnapshot(), -1);
  ASSERT_TRUE(d->Undo());
  EXPECT_TRUE(d->IsModified()) << "the saved step is gone";
}

struct StarvedDoc : CDclTypeDoc {
  int allowed = 1000;
  // Refuses once the allowance runs out, as a failed allocation would.
  std::unique_ptr<PaletteSet> AllocateSnapshot() override {
    if (allowed <= 0) return nullptr;
    --allowed;
    return CDclTypeDoc::AllocateSnapshot();
  }
};

TEST_F(PaletteDocs, WithoutMemoryTheOldestSnapshotIsReused) {
  StarvedDoc d;
  d.allowed = 3;
  ASSERT_TRUE(d.OnNewDocument());
  Edit(&d, 1, 0x010101);
  Edit(&d, 2, 0x020202);  // three snapshots: new, edit 1, edit 2
  Edit(&d, 3, 0x030303);  // no memory: the new document's snapshot makes room
  Edit(&d, 4, 0x040404);
  EXPECT_EQ(d.SnapshotCount(), 3);
  EXPECT_EQ(d.Color(4), 0x040404u);
  ASSERT_TRUE(d.Undo());
  ASSERT_TRUE(d.Undo());
  // Only edits 2, 3 and 4 remain as snapshots, so two undos reach edit 2's state and a third
  // fails.
  EXPECT_FALSE(d.Undo());
  EXPECT_EQ(d.Color(2), 0x020202u);
  EXPECT_EQ(d.Color(3), Defaults()[3]);
  EXPECT_TRUE(d.IsModified()) << "the saved step was reused";
  // With no snapshot at all an edit still counts as a change.
  StarvedDoc empty;
  empty.allowed = 0;
  ASSERT_TRUE(empty.OnNewDocument());
  // With no snapshot the document still opens; an edit sets the modified mark but leaves nothing
  // to undo.
  EXPECT_EQ(empty.SnapshotCount(), 0);
  Edit(&empty, 0, 0x123456);
  EXPECT_TRUE(empty.IsModified());
  EXPECT_FALSE(empty.CanUndo());
}

TEST_F(PaletteDocs, OpeningAnOpenPaletteSelectsIt) {
  std::string a = WriteWords("a.acl", 256, [](size_t) { return 0; });
  WriteWords("b.dcl", 256, [](size_t) { return 0x7FFF; });
  CDclTypeDoc* da = Open(a);
  CDclTypeDoc* db = Open(Path("b.dcl"));
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(bar.Current(), da);
  // Path matching ignores case, and reopening selects the existing document instead of making
  // another.
  EXPECT_EQ(Open(Path("A.ACL")), da);
  EXPECT_EQ(Open(Path("b.dcl")), db) << "opened as b.ACL already";
  EXPECT_EQ(bar.Current(), db);
  // The template's own open (the application's dispatch) gives the duplicate up silently.
  EXPECT_EQ(tpl.OpenDocumentFile(a, false), nullptr);
  EXPECT_EQ(bar.Current(), da);
  EXPECT_EQ(tpl.Documents().size(), 2u);
  EXPECT_EQ(bar.Count(), 2);
  // None of the duplicate opens shows a message.
  EXPECT_TRUE(platform->Messages().empty());
}

TEST_F(PaletteDocs, OpenColourCommand) {
  WriteWords("c.col", 256, [](size_t) { return 0x001F; });
  platform->QueueFile(Path("c.col"));
  // The queued file answers the open dialog, and the request's filter and default extension are
  // recorded.
  CDclTypeDoc* d = bar.OpenWithDialog();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(platform->FileRequests().size(), 1u);
  EXPECT_EQ(platform->FileRequests()[0].filter,
            "COL files (*.col)|*.col|DCL files (*.dcl)|*.dcl|DCG files (*.dcg)|*.dcg||");
  EXPECT_EQ(platform->FileRequests()[0].defaultExt, ".dcl");
  platform->QueueFile(Path("c.bmp"));
  // A .bmp is refused without a message and nothing is added.
  EXPECT_EQ(bar.OpenWithDialog(), nullptr);
  EXPECT_TRUE(platform->Messages().empty());
  EXPECT_EQ(bar.Count(), 1);
}

TEST_F(PaletteDocs, SaveAsRefusesAnOpenNameAndAsksBeforeOverwriting) {
  CDclTypeDoc* a = NewTitled("a.acl");
  CDclTypeDoc* b = NewTitled("b.acl");
  ASSERT_TRUE(WriteFileAtomic(Path("taken.ACL"), Bytes(512, 0)));
  Edit(b, 0, 0x0000FF);
  link.log.clear();

  platform->QueueFile(Path("A.acl"));  // another palette's file
  platform->QueueAnswer(IDOK);
  platform->QueueFile(Path("taken"));  // exists: No, choose again
  platform->QueueAnswer(IDNO);
  platform->QueueFile(Path("taken.dcl"));  // the same file: Yes
  platform->QueueAnswer(IDYES);
  // A.acl matches open palette a.acl ignoring case and is refused. "taken" gets .ACL and exists,
  // so No asks again. taken.dcl maps to the same taken.ACL, where Yes overwrites.
  ASSERT_TRUE(bar.SaveAs(b));
  const auto& m = platform->Messages();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].text, "\"" + Path("A.acl") +
                           "\"\n This file is currently open for correction.\nChange the file name and save it.");
  EXPECT_EQ(m[1].text, "\"" + Path("taken.ACL") + "\"\n\nThis file already exists.  Do you want to overwrite?");
  EXPECT_EQ(m[1].type & 0xF, unsigned(MB_YESNOCANCEL));
  // Each retry starts the dialog at the name just chosen.
  EXPECT_EQ(platform->FileRequests()[0].initialPath, Path("b.acl"));
  EXPECT_EQ(platform->FileRequests()[1].initialPath, Path("A.acl"));
  EXPECT_EQ(b->GetPathName(), Path("taken.ACL"));
  EXPECT_EQ(b->GetTitle(), "taken.ACL");
  EXPECT_FALSE(b->IsModified());
  // References move from the old path to the new one exactly once.
  EXPECT_EQ(link.Count("repoint " + Path("b.acl") + " -> " + Path("taken.ACL")), 1);
  Bytes file;
  ASSERT_EQ(ReadWholeFile(Path("taken.ACL"), file), ReadResult::Ok);
  // Cell 0 was set to 0x0000FF, red 255 in the low byte, which packs to 0x001F.
  EXPECT_EQ(GetLE16(file.data()), 0x001F);
  EXPECT_EQ(a->GetPathName(), Path("a.acl"));

  // Cancel at the overwrite question abandons the save; a cancelled dialog too.
  Edit(b, 1, 0);
  platform->ClearMessages();
  platform->QueueFile(Path("a2"));
  ASSERT_TRUE(WriteFileAtomic(Path("a2.ACL"), Bytes(3, 0)));
  platform->QueueAnswer(IDCANCEL);
  EXPECT_FALSE(bar.SaveAs(b));
  // The second SaveAs finds no queued file, so its dialog is cancelled.
  EXPECT_FALSE(bar.SaveAs(b));
  EXPECT_EQ(b->GetPathName(), Path("taken.ACL"));
  EXPECT_TRUE(b->IsModified());
  Bytes untouched;
  ASSERT_EQ(ReadWholeFile(Path("a2.ACL"), untouched), ReadResult::Ok);
  EXPECT_EQ(untouched.size(), 3u);
}

TEST_F(PaletteDocs, SaveAsOntoItsOwnPathAsksNothing) {
  CDclTypeDoc* a = NewTitled("own.acl");
  ASSERT_TRUE(a->WritePaletteFile(a->GetPathName()));
  Edit(a, 0, 0x00FF00);
  // CanOverwrite follows the modified mark here: true after the edit, false once saved.
  EXPECT_TRUE(bar.CanOverwrite(a));
  platform->QueueFile(Path("own.acl"));
  ASSERT_TRUE(bar.SaveAs(a));
  EXPECT_TRUE(platform->Messages().empty());
  EXPECT_FALSE(bar.CanOverwrite(a));
  // A save onto the same path sends no repoint.
  EXPECT_EQ(link.Count("repoint " + Path("own.acl") + " -> " + Path("own.acl")), 0);
  // Overwrite save of a document whose file exists goes straight to the file.
  Edit(a, 0, 0x0000FF);
  ASSERT_TRUE(bar.Save(a));
  // No second file request: Save wrote straight to the existing file.
  EXPECT_EQ(platform->FileRequests().size(), 1u);
}

TEST_F(PaletteDocs, DeleteMovesReferencesToTheNextPalette) {
  CDclTypeDoc* a = NewTitled("a.acl");
  CDclTypeDoc* b = NewTitled("b.acl");
  CDclTypeDoc* c = NewTitled("c.acl");
  bar.Select(b);
  Edit(b, 0, 0x123456);

  platform->QueueAnswer(IDCANCEL);  // "Palette Delete ?"
  EXPECT_FALSE(bar.DeleteCurrent());
  EXPECT_EQ(bar.Count(), 3);

  platform->QueueAnswer(IDOK);
  platform->QueueAnswer(IDCANCEL);  // the save question
  EXPECT_FALSE(bar.DeleteCurrent());
  EXPECT_EQ(bar.Count(), 3);

  link.log.clear();
  platform->ClearMessages();
  platform->QueueAnswer(IDOK);
  platform->QueueAnswer(IDNO);
  // No at the save question deletes without saving; the entry after the deleted one becomes
  // current and references follow it.
  EXPECT_TRUE(bar.DeleteCurrent());
  ASSERT_EQ(platform->Messages().size(), 2u);
  EXPECT_EQ(platform->Messages()[0].text, "Palette Delete ?");
  EXPECT_EQ(platform->Messages()[1].text, "Save changes to " + Path("b.acl") + "?");
  EXPECT_EQ(Titles(bar), (std::vector<std::string>{"a.acl", "c.acl"}));
  EXPECT_EQ(tpl.Documents().size(), 2u);
  EXPECT_EQ(bar.Current(), c);
  EXPECT_EQ(link.Count("repoint " + Path("b.acl") + " -> " + Path("c.acl")), 1);

  // The last entry deleted: the one before it becomes current.
  platform->QueueAnswer(IDOK);
  // c was unmodified, so only the delete question is asked.
  EXPECT_TRUE(bar.DeleteCurrent());
  EXPECT_EQ(bar.Current(), a);
  platform->QueueAnswer(IDOK);
  link.log.clear();
  EXPECT_TRUE(bar.DeleteCurrent());
  // Deleting the only palette leaves none current, hides the grid and drops the name from the
  // caption.
  EXPECT_EQ(bar.Current(), nullptr);
  EXPECT_EQ(bar.Caption(), "Palette");
  EXPECT_FALSE(bar.GridVisible());
  EXPECT_EQ(link.Count("repoint " + Path("a.acl") + " -> "), 0) << "nothing to point at";
  // With no palette left, DeleteCurrent returns false.
  EXPECT_FALSE(bar.DeleteCurrent());
}

TEST_F(PaletteDocs, RearrangeAutoSortsUpThenDown) {
  CDclTypeDoc* b = NewTitled("b");
  NewTitled("a");
  CDclTypeDoc* c = NewTitled("c");
  bar.Select(c);
  // SelectRight(0) is b, the first list entry.
  bar.EditBetweenPalettes();
  bar.SelectRight(0);
  // RearrangeAuto alternates, ascending first and then descending; current and right selections
  // follow their documents.
  bar.RearrangeAuto();
  EXPECT_EQ(Titles(bar), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(bar.Current(), c);
  EXPECT_EQ(bar.RightDocument(), b);
  bar.RearrangeAuto();
  EXPECT_EQ(Titles(bar), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(bar.CurrentIndex(), 0);
  EXPECT_EQ(bar.RightIndex(), 1);
}

TEST_F(PaletteDocs, RearrangeAutoIgnoresCaseAndKeepsEqualTitlesInOrder) {
  CDclTypeDoc* upper = NewTitled("X");
  NewTitled("b");
  CDclTypeDoc* lower = NewTitled("x");
  NewTitled("A");
  // Titles compare without case, and X and x keep their relative order in both directions.
  bar.RearrangeAuto();
  EXPECT_EQ(Titles(bar), (std::vector<std::string>{"A", "b", "X", "x"}));
  bar.RearrangeAuto();
  EXPECT_EQ(Titles(bar), (std::vector<std::string>{"X", "x", "b", "A"}));
  EXPECT_EQ(bar.At(0), upper);
  EXPECT_EQ(bar.At(1), lower);
}

TEST_F(PaletteDocs, RearrangeManually) {
  CDclTypeDoc* one = NewTitled("one");
  CDclTypeDoc* two = NewTitled("two");
  CDclTypeDoc* three = NewTitled("three");
  bar.Select(two);
  platform->QueueDialog(IDOK, [&](CDialogModel& m) {
    auto& dlg = dynamic_cast<CPaletteListEditDlg&>(m);
    EXPECT_EQ(dlg.Caption(), "Palette List Edit");
    EXPECT_EQ(dlg.Titles(), (std::vector<std::string>{"one", "two", "three"}));
    // Move(2, 0) brings three to the front; index 3 is past the end and is refused.
    EXPECT_TRUE(dlg.Move(2, 0));
    EXPECT_FALSE(dlg.Move(3, 0));
    platform->QueueAnswer(IDOK);   // "Palette Delete ?"
    EXPECT_TRUE(dlg.DeleteAt(1));  // "one", through the delete command
    EXPECT_EQ(dlg.Titles(), (std::vector<std::string>{"three", "two"}));
  });
  EXPECT_TRUE(bar.RearrangeManually());
  EXPECT_EQ(Titles(bar), (std::vector<std::string>{"three", "two"}));
  EXPECT_EQ(bar.Current(), two) << "the palette current at the opening";
  (void)one;
  // Cancel keeps the order.
  platform->QueueDialog(IDCANCEL, [&](CDialogModel& m) { dynamic_cast<CPaletteListEditDlg&>(m).Move(0, 1); });
  EXPECT_FALSE(bar.RearrangeManually());
  EXPECT_EQ(bar.At(0), three);
  // The dialog's size is kept only when both numbers are above 40.
  CPaletteListEditDlg dlg(bar);
  int w = 0, h = 0;
  dlg.StoreSize(41, 40);
  EXPECT_FALSE(dlg.StoredSize(w, h));
  dlg.StoreSize(300, 200);
  ASSERT_TRUE(dlg.StoredSize(w, h));
  EXPECT_EQ(w, 300);
  // The height is kept in the platform settings under WindowStatus, DclSortSY.
  EXPECT_EQ(platform->Settings().GetInt("WindowStatus", "DclSortSY", 0), 200);
}

TEST_F(PaletteDocs, SelectionAndTheRightPane) {
  CDclTypeDoc* a = NewTitled("a");
  CDclTypeDoc* b = NewTitled("b");
  EXPECT_FALSE(bar.CanSelectPrevious());
  EXPECT_TRUE(bar.CanSelectNext());
  link.log.clear();
  // Selecting another palette broadcasts "changed all" once.
  EXPECT_TRUE(bar.SelectNext());
  EXPECT_EQ(bar.Current(), b);
  EXPECT_EQ(link.Count("changed all"), 1);
  EXPECT_FALSE(bar.SelectNext());
  EXPECT_EQ(bar.CurrentPath(), Path("b"));

  bar.EditBetweenPalettes();
  EXPECT_TRUE(bar.Expanded());
  EXPECT_EQ(bar.RightDocument(), a) << "the first one that is not current";
  platform->QueueAnswer(IDNO);
  Edit(a, 0, 0x777777);
  // No at the question leaves the right palette's edits in place.
  EXPECT_FALSE(bar.RecoverRight());
  EXPECT_EQ(platform->LastMessage(), "Is it OK to initialize the palette[a]?");
  Edit(a, 1, 0x777777);
  platform->QueueAnswer(IDYES);
  // Recover resets the right palette to the defaults as an undoable step, so UndoRight brings the
  // edits back.
  EXPECT_TRUE(bar.RecoverRight());
  EXPECT_EQ(a->Colors(), Defaults());
  EXPECT_TRUE(bar.UndoRight());
  EXPECT_EQ(a->Color(1), 0x777777u);
  EXPECT_TRUE(bar.RedoRight());
  EXPECT_EQ(a->Colors(), Defaults());
  bar.FinishEdit();
  EXPECT_FALSE(bar.Expanded());

  // Closing the right document moves the right list to the first entry.
  bar.SelectRight(1);
  platform->QueueAnswer(IDOK);
  bar.DeleteCurrent();
  EXPECT_EQ(bar.RightDocument(), a);
}

TEST_F(PaletteDocs, GridPasteIsOneUndoStepAndMarksBelongToTheCells) {
  CDclTypeDoc* a = NewTitled("a");
  PaletteSet pasted = a->Colors();
  pasted[9] = 0xFF00FF00;  // a top byte from outside is dropped
  bar.GridPasted(a, pasted);
  EXPECT_EQ(a->Color(9), 0x0000FF00u);
  // The paste is one edit: the new document's snapshot plus one.
  EXPECT_EQ(a->SnapshotCount(), 2);

  bar.ToggleMark(9);
  // A marked cell is not usable; the mark belongs to the grid, so it survives a change of palette.
  EXPECT_FALSE(bar.IsColorUsable(9));
  NewTitled("b");
  bar.SelectNext();
  EXPECT_FALSE(bar.IsColorUsable(9)) << "marks stay with the grid";
  bar.ToggleMark(9);
  EXPECT_TRUE(bar.IsColorUsable(9));
  // Indices 256 and −1 are not usable.
  EXPECT_FALSE(bar.IsColorUsable(256));
  EXPECT_FALSE(bar.IsColorUsable(-1));
}

TEST_F(PaletteDocs, ClosingAModifiedPaletteAsksTheFrameworkQuestion) {
  CDclTypeDoc* a = NewTitled("a.acl");
  Edit(a, 0, 0x010203);
  platform->QueueAnswer(IDCANCEL);
  // Cancel at the framework's save question keeps the document open and unsaved.
  EXPECT_FALSE(a->SaveModified());
  platform->QueueAnswer(IDYES);  // save: the file does not exist yet, so a name is asked
  platform->QueueFile(Path("a.acl"));
  EXPECT_TRUE(a->SaveModified());
  EXPECT_TRUE(FileExists(Path("a.acl")));
  // Closing removes the document from both the bar and the template.
  a->OnCloseDocument();
  EXPECT_EQ(bar.Count(), 0);
  EXPECT_TRUE(tpl.Documents().empty());
}

}  // namespace
