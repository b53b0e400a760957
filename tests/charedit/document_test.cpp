// The character document's files and commands: save and reopen, the close prompt with the
// related-palette question, Properties, Try Again, condense, 8 x 16 mode, the live preview.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "CadTestServices.h"
#include "chardata/AcgTrailer.h"
#include "charedit/CCadDoc.h"
#include "charedit/CNewCharacterDlg.h"
#include "charedit/CPropertyDlg.h"
#include "charedit/CadCommands.h"
#include "common/AtomicFile.h"
#include "framework/CScriptedPlatform.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// Fixture: a scripted platform that records messages and replays queued dialog answers, test
// services whose fields set the tool colour and collect callbacks, a temporary folder, and a
// document built on those services. Members are built in declaration order, so dir and doc can use
// temp and app.
struct Document : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::CadTestServices app;
  test::TempFolder temp;
  std::string dir = temp.Dir().string();
  CCadDoc doc{app.Services()};

  // Every test starts from a fresh 4-bit bank. Tests that need another kind call CreateNew again
  // on the same document.
  void SetUp() override { ASSERT_TRUE(doc.CreateNew(kBankFourBit)); }
  // Reads cells 0..31 in both directions, that is all 32 × 32 = 1024 characters, so comparing two
  // results compares the whole bank.
  Bytes Cells(const CCadDoc& d) const {
    Bytes b;
    d.Bank().ReadCharacters(b, 0, 0, 31, 31);
    return b;
  }
  // The services' palette and colour fields choose the stroke colour. A dot followed by a line-to
  // draws one stroke, and Checkpoint closes it as one undo step.
  void Draw(CCadDoc& d, CPoint from, CPoint to, int palette, int colour) {
    app.palette = palette;
    app.colour = colour;
    d.ToolAction(app.Stroke(CadToolAction::kPenDot, from));
    d.ToolAction(app.Stroke(CadToolAction::kLineTo, to));
    d.Checkpoint();
  }
};

// Two strokes are drawn, so undoing one leaves a bank that differs. After redo, the bank must
// match what was drawn, and it must still match after a save and a reopen. The reopened document
// starts with no undo history.
TEST_F(Document, DrawUndoRedoSaveReopenGivesTheSameCharacters) {
  Draw(doc, {3, 3}, {60, 20}, 2, 7);
  Draw(doc, {100, 100}, {90, 140}, 9, 1);
  Bytes drawn = Cells(doc);
  doc.Undo();
  EXPECT_NE(Cells(doc), drawn);
  doc.Redo();
  ASSERT_EQ(Cells(doc), drawn);
  std::string path = dir + "/round.acg";
  ASSERT_TRUE(doc.OnSaveDocument(path));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetPathName(), path);
  CCadDoc again{app.Services()};
  ASSERT_TRUE(again.OnOpenDocument(path));
  EXPECT_EQ(Cells(again), drawn);
  EXPECT_FALSE(again.CanUndo());
}

// A row is drawn at y 0 and the selection holding it is nudged down. Saving must drop the floating
// selection into the bank, so the reopened file has the drawn 0x11 at y 1 and the 0x10 the test
// expects at y 0.
TEST_F(Document, SavingFinishesTheFloatingSelection) {
  Draw(doc, {0, 0}, {7, 0}, 1, 1);
  doc.SelectRect(0, 0, 7, 7);
  doc.NudgeSelection(kNudgeDown);
  std::string path = dir + "/float.acg";
  ASSERT_TRUE(doc.OnSaveDocument(path));
  EXPECT_FALSE(doc.HasSelection());
  CCadDoc again{app.Services()};
  ASSERT_TRUE(again.OnOpenDocument(path));
  EXPECT_EQ(again.Bank().GetPixel(3, 1), 0x11);
  EXPECT_EQ(again.Bank().GetPixel(3, 0), 0x10);
}

// Pixel 9 lies in character cell 1. After the round trip the bank reports kBankFourBit, cell 1 has
// bit mode 3 and number 2, and the 0xFF pixel is kept whole.
TEST_F(Document, AnEightBitBankComesBackAsKindTwoWithItsEightBitCharacters) {
  ASSERT_TRUE(doc.CreateNew(kBankEightBit));
  doc.Bank().SetPixelEx(9, 0, 0xFF, false);
  std::string path = dir + "/eight.acg";
  ASSERT_TRUE(doc.OnSaveDocument(path));
  CCadDoc again{app.Services()};
  ASSERT_TRUE(again.OnOpenDocument(path));
  EXPECT_EQ(again.Kind(), kBankFourBit);
  EXPECT_EQ(again.Bank().Attr(1, 0).bitMode, 3);
  EXPECT_EQ(again.Bank().GetPixel(9, 0), 0xFF);
  EXPECT_EQ(again.CharNumberAt(1, 0), 2);
}

// The queued dialog answer picks ScreenOnly. The new document must then be a full 8-bit bank whose
// cell (5, 1) is number 37, and its path must start with the prefix that rfind checks at position
// 0. Cancelling the dialog makes OnNewDocument fail.
TEST_F(Document, NewDocumentAsksForTheBankType) {
  platform->QueueDialog(IDOK, [](CDialogModel& m) {
    auto& d = static_cast<CNewCharacterDlg&>(m);
    d.type = CNewCharacterDlg::ScreenOnly;
  });
  CCadDoc fresh{app.Services()};
  ASSERT_TRUE(fresh.OnNewDocument());
  EXPECT_EQ(fresh.Kind(), kBankFullEightBit);
  EXPECT_TRUE(fresh.IsFull8Bit());
  EXPECT_EQ(fresh.CharNumberAt(5, 1), 37);
  EXPECT_EQ(fresh.GetPathName().rfind("ZQ-ZTR-CAD", 0), 0u);
  platform->QueueDialog(IDCANCEL);
  CCadDoc cancelled{app.Services()};
  EXPECT_FALSE(cancelled.OnNewDocument());
}

// Saving while the current palette is set records a.acl as the related palette, so a close check
// made right after asks nothing.
TEST_F(Document, ChangingOnlyTheRelatedPaletteAsksBeforeClosing) {
  std::string path = dir + "/linked.acg";
  app.currentPalette = dir + "/a.acl";
  ASSERT_TRUE(doc.CreateNew(kBankFourBit));
  ASSERT_TRUE(doc.OnSaveDocument(path));
  EXPECT_TRUE(doc.SaveModified());  // nothing changed: no question
  EXPECT_TRUE(platform->Messages().empty());

  // Only the related palette changes. Each SaveModified asks one question, answered in queue
  // order: No closes without saving, Cancel refuses the close, and Yes saves.
  doc.SetRelatedPalette(dir + "/b.acl");
  platform->QueueAnswer(IDNO);
  EXPECT_TRUE(doc.SaveModified());
  ASSERT_EQ(platform->Messages().size(), 1u);
  // The message joins the path, the question, and the old and new palette paths with an arrow
  // between them.
  EXPECT_EQ(platform->LastMessage(), path + "\n\nRelated palette has been changed. Would you like to save\nit?\n\n\n" +
                                         dir + "/a.acl -> " + dir + "/b.acl");
  platform->QueueAnswer(IDCANCEL);
  EXPECT_FALSE(doc.SaveModified());
  platform->QueueAnswer(IDYES);
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_EQ(doc.SavedRelatedPalette(), dir + "/b.acl");
  // The trailer of the saved file stores the palette path relative to the file, so b.acl in the
  // same folder is kept as its bare name.
  Bytes file;
  ASSERT_EQ(ReadWholeFile(path, file), ReadResult::Ok);
  std::string link;
  int version = 0;
  ASSERT_TRUE(ReadAcgTrailer(file, link, version));
  EXPECT_EQ(link, "b.acl");
}

// The dialog lists the open palettes plus the related one, written relative to the document's
// folder with a backslash. Browse takes the queued file, and OK stores the full path and reports
// exactly one link change.
TEST_F(Document, PropertiesSetsTheRelatedPaletteRelativeToTheFile) {
  doc.SetPathName(dir + "/props.acg", false);
  app.palettes = {dir + "/open1.acl", dir + "/open2.acl"};
  doc.SetRelatedPalette(dir + "/sub/other.acl");
  std::vector<std::string> offered;
  platform->QueueFile(dir + "/picked.acl");
  platform->QueueDialog(IDOK, [&](CDialogModel& m) {
    auto& d = static_cast<CPropertyDlg&>(m);
    offered = d.Entries();
    EXPECT_EQ(d.Text(), "sub\\other.acl");
    EXPECT_TRUE(d.Browse());
    EXPECT_EQ(d.Text(), "picked.acl");
  });
  doc.OnCommand(ID_CAD_PROPERTIES);
  EXPECT_EQ(offered, (std::vector<std::string>{dir + "/open1.acl", dir + "/open2.acl", "sub\\other.acl"}));
  EXPECT_EQ(doc.GetRelatedPalette(), dir + "/picked.acl");
  EXPECT_EQ(app.linkChanges, 1);
  ASSERT_FALSE(platform->FileRequests().empty());
  EXPECT_EQ(platform->FileRequests().back().filter, "ACL files (*.acl)|*.acl||");

  // Cancel throws away the choice made in the dialog, so the related palette stays as it was
  // picked before.
  platform->QueueDialog(IDCANCEL, [](CDialogModel& m) { static_cast<CPropertyDlg&>(m).Select(0); });
  doc.ShowProperties();
  EXPECT_EQ(doc.GetRelatedPalette(), dir + "/picked.acl");
}

// The file is saved, then a second stroke and a selection are added. Try Again reloads the saved
// file, which clears the modified flag, both history stacks and the selection.
TEST_F(Document, TryAgainDropsEveryChangeAndTheHistory) {
  std::string path = dir + "/again.acg";
  Draw(doc, {0, 0}, {10, 0}, 1, 2);
  ASSERT_TRUE(doc.OnSaveDocument(path));
  Bytes saved = Cells(doc);
  Draw(doc, {0, 5}, {100, 5}, 3, 3);
  doc.SelectRect(0, 0, 15, 15);
  doc.OnCommand(ID_CAD_TRY_AGAIN);
  EXPECT_EQ(Cells(doc), saved);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_FALSE(doc.HasSelection());
}

// The path names a file that was never written. Try Again therefore shows the not-found message
// and keeps both the drawing and its undo history.
TEST_F(Document, TryAgainWithoutAFileKeepsTheDocument) {
  doc.SetPathName(dir + "/never-saved.acg", false);
  Draw(doc, {0, 0}, {10, 0}, 1, 2);
  Bytes drawn = Cells(doc);
  EXPECT_FALSE(doc.TryAgain());
  EXPECT_EQ(platform->LastMessage(), "[" + dir + "/never-saved.acg] is not found.\n");
  EXPECT_EQ(Cells(doc), drawn);
  EXPECT_TRUE(doc.CanUndo());
}

// Pixel 0 of character 0 and pixel 15, which is pixel 7 of character 1, both hold 5, so the two
// characters form a mirrored pair. Option 1 writes a@.acg beside a.acg and leaves the open bank
// unchanged and unmodified. In that file character 1 is blank, and the report maps old number 1 to
// 0x2000.
TEST_F(Document, CondenseToANewFileLeavesTheDocumentAlone) {
  std::string path = dir + "/a.acg";
  // Character 0 and its left-right mirror in character 1.
  doc.Bank().SetPixelEx(0, 0, 5, false);
  doc.Bank().SetPixelEx(15, 0, 5, false);
  ASSERT_TRUE(doc.OnSaveDocument(path));
  Bytes before = Cells(doc);
  app.compressOption = 1;
  doc.OnCommand(ID_CAD_CONDENSE);
  EXPECT_EQ(Cells(doc), before);
  EXPECT_FALSE(doc.IsModified());
  CCadDoc condensed{app.Services()};
  ASSERT_TRUE(condensed.OnOpenDocument(dir + "/a@.acg"));
  EXPECT_EQ(condensed.Bank().GetPixel(0, 0), 5);
  EXPECT_EQ(condensed.Bank().GetPixel(15, 0), 0);
  ASSERT_EQ(app.renumbered.size(), 1u);
  EXPECT_EQ(app.renumbered[0].path, path);
  EXPECT_EQ(app.renumbered[0].oldNumbers.front(), 1);
  EXPECT_EQ(app.renumbered[0].newNumbers.front(), 0x2000);
}

// One checkpoint covers both drawn cells, so after Condense a single Undo must restore the bank
// exactly.
TEST_F(Document, CondenseInPlaceIsOneUndoStep) {
  doc.Bank().SetPixelEx(8, 0, 3, false);   // character 1, character 0 stays blank
  doc.Bank().SetPixelEx(23, 7, 3, false);  // character 2: character 1 turned upside down and mirrored
  doc.MarkDirty(0, 0, 2, 0);
  doc.Checkpoint();
  Bytes before = Cells(doc);
  doc.Condense();
  EXPECT_EQ(doc.Bank().GetPixel(0, 0), 3);
  EXPECT_EQ(doc.Bank().GetPixel(8, 0), 0);
  EXPECT_EQ(doc.Bank().GetPixel(23, 7), 0);
  ASSERT_EQ(app.renumbered.size(), 1u);
  const auto& r = app.renumbered[0];
  // Looks up the new number for an old one in the renumber report. It returns -1 when the old
  // number is absent.
  auto entry = [&](int old) {
    for (size_t i = 0; i < r.oldNumbers.size(); ++i)
      if (r.oldNumbers[i] == old) return r.newNumbers[i];
    return -1;
  };
  // Character 1 moves to 0, and character 2 is folded onto it as 0x6000. Blank 0 goes to 7 × 32 +
  // 15 = 239.
  EXPECT_EQ(entry(1), 0);
  EXPECT_EQ(entry(2), 0x6000);
  EXPECT_EQ(entry(0), 7 * 32 + 15);  // blanks go to the block's last cell
  doc.Undo();
  EXPECT_EQ(Cells(doc), before);
}

// With the mask 0b101 only blocks 0 and 2 take records. The dot at (9, 0) is pixel 1 of row 0 in
// character 1. The packet holds a 16-bit count of 2, then two records of 6 header bytes and 32
// data bytes each, 78 bytes in all. The first record's offset is 32, the size of one 4-bit
// character: 64 pixels at half a byte each. The second record's offset is 2 × 0x4000 bytes further
// on.
TEST_F(Document, LivePreviewPacketsAreByteExact) {
  doc.SetPathName(dir + "/live.acg", false);
  app.mask = 0b101;  // character blocks 0 and 2
  app.palette = 0;
  app.colour = 0xA;
  doc.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(9, 0)));  // character 1
  doc.UpdateLivePreview();
  ASSERT_EQ(app.packets.size(), 1u);
  const Bytes& p = app.packets[0];
  ASSERT_EQ(p.size(), 2u + 2u * (6u + 32u));
  EXPECT_EQ(GetLE16(p.data()), 2u);
  EXPECT_EQ(GetLE32(p.data() + 2), 32u);
  EXPECT_EQ(p[6], 16);
  EXPECT_EQ(p[7], 0);
  EXPECT_EQ(p[8], 0xA0);  // pixel 1 of row 0 in the high nibble
  EXPECT_EQ(GetLE32(p.data() + 2 + 38), 32u + 2u * 0x4000u);
  ASSERT_EQ(app.changed.size(), 1u);
  EXPECT_EQ(app.changed[0], std::make_pair(dir + "/live.acg", 1));
  EXPECT_EQ(app.repainted.back(), dir + "/live.acg");
  // Nothing changed since: an empty packet, still handed over while the target listens.
  doc.UpdateLivePreview();
  ASSERT_EQ(app.packets.size(), 2u);
  EXPECT_EQ(app.packets[1], (Bytes{0, 0}));
  // With the mask cleared, a new change sends no packet, so the count stays at 2.
  app.mask = 0;
  doc.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(9, 1)));
  doc.UpdateLivePreview();
  EXPECT_EQ(app.packets.size(), 2u);
}

// Sets the first pixel of characters 0..63 to n mod 15 + 1, which is never 0, so each can be found
// in its stacked cell. The extra pixel at cell (3, 9) belongs to number 9 × 32 + 3 = 291.
TEST_F(Document, EightBySixteenStacksNumbersAndComesBack) {
  for (int n = 0; n < 64; ++n) doc.Bank().SetPixelEx((n % 32) * 8, (n / 32) * 8, n % 15 + 1, false);
  doc.Bank().SetPixelEx(8 * 3, 8 * 9, 9, false);  // number 291, in a cell the stacked layout needs
  doc.MarkDirty(0, 0, 31, 15);
  doc.Checkpoint();
  Bytes normal = Cells(doc);
  doc.OnCommand(ID_CAD_8X16);
  // OnUpdateCommand reports the mode through the check state of the command's UI object.
  CCmdUI check(ID_CAD_8X16);
  doc.OnUpdateCommand(check);
  EXPECT_TRUE(check.Checked());
  for (int n = 0; n < 64; ++n) {
    CPoint c = doc.CellOfNumber(n);
    EXPECT_EQ(doc.Bank().GetPixel(c.x * 8, c.y * 8), n % 15 + 1) << n;
  }
  // The same command toggles the mode off again and must restore the normal layout exactly.
  doc.OnCommand(ID_CAD_8X16);
  EXPECT_FALSE(doc.IsEightBySixteen());
  EXPECT_EQ(Cells(doc), normal);  // nothing was lost on the way
}

// Every character of a 4-bit bank made distinct by its number: colours n & 15, (n >> 4) & 15
// and n >> 8 in the first three pixels, palette n mod 16.
void NumberEveryCharacter(CCadDoc& d) {
  // For n = 291 the colours are 291 & 15 = 3, (291 >> 4) & 15 = 2 and 291 >> 8 = 1, in pixels x, x
  // + 1 and x + 2. The base is (291 mod 16) × 16 = 48.
  for (int n = 0; n < 1024; ++n) {
    const int x = (n % 32) * 8, y = (n / 32) * 8, base = (n % 16) * 16;
    d.Bank().SetPixelEx(x, y, base | (n & 15), true);
    d.Bank().SetPixelEx(x + 1, y, base | ((n >> 4) & 15), true);
    d.Bank().SetPixelEx(x + 2, y, base | (n >> 8), true);
  }
  d.Bank().ApplyPaletteQueue();
  d.MarkDirty(0, 0, 31, 31);
  d.Checkpoint();
}

// Renders one character by its number into 64 pixel values read row by row. A failed render gives
// an empty list, so two numbers that cannot be rendered still compare equal.
Bytes Character(const CCadDoc& d, int number) {
  CCharCanvas image;
  if (!d.RenderCharacterByNumber(number, image, kBankFourBit)) return Bytes();
  Bytes out;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) out.push_back(uint8_t(image.GetPixel(x, y)));
  return out;
}

// The 8 x 16 mode only changes what the artist sees: files, numbers, the characters found by
// number, live packets and clipboard cells keep the console's numbering, and switching back
// gives the very same bank.
TEST_F(Document, EightBySixteenModeKeepsEveryCharacterNumber) {
  // The file is saved first so that its encoding before the switch can be compared with the
  // encoding after it.
  NumberEveryCharacter(doc);
  const std::string path = dir + "/tall.acg";
  ASSERT_TRUE(doc.OnSaveDocument(path));
  const Bytes normal = Cells(doc);
  Bytes fileBefore, fileAfter;
  ASSERT_TRUE(doc.EncodeFile(path, fileBefore));
  std::vector<Bytes> byNumber;
  for (int n = 0; n < 1024; ++n) byNumber.push_back(Character(doc, n));

  doc.OnCommand(ID_CAD_8X16);
  ASSERT_TRUE(doc.IsEightBySixteen());
  EXPECT_NE(Cells(doc), normal);  // shown stacked: number 1 under number 0
  // Stacked, cell (0, 1) shows number 1. Its first pixel is base 16 with colour 1, which is 0x11.
  EXPECT_EQ(doc.Bank().GetPixel(0, 8), 0x11);
  // Each number must render as before and map back through CellOfNumber and CharNumberAt. It must
  // also show its own low colour bits in its first two pixels.
  for (int n = 0; n < 1024; ++n) {
    EXPECT_EQ(Character(doc, n), byNumber[size_t(n)]) << n;
    const CPoint c = doc.CellOfNumber(n);
    EXPECT_EQ(doc.CharNumberAt(c.x, c.y), n);
    EXPECT_EQ(doc.Bank().GetPixel(c.x * 8, c.y * 8) & 15, n & 15) << n;
    EXPECT_EQ(doc.Bank().GetPixel(c.x * 8 + 1, c.y * 8) & 15, (n >> 4) & 15) << n;
  }
  ASSERT_TRUE(doc.EncodeFile(path, fileAfter));
  EXPECT_EQ(fileAfter, fileBefore);

  // A change to the character shown under number 0 goes out as number 1.
  app.mask = 1;
  app.changed.clear();
  app.packets.clear();
  // The point (5, 13) is pixel (5, 5) of shown cell (0, 1), which holds number 1. The change is
  // therefore reported as number 1 at byte offset 32.
  doc.ToolAction(app.Stroke(CadToolAction::kPenDot, CPoint(5, 13)));
  doc.Checkpoint();
  doc.UpdateLivePreview();
  ASSERT_EQ(app.changed.size(), 1u);
  EXPECT_EQ(app.changed[0].second, 1);
  ASSERT_EQ(app.packets.size(), 1u);
  EXPECT_EQ(GetLE32(app.packets[0].data() + 2), 32u);  // byte offset of number 1
  // Clipboard cells name the console's numbers.
  doc.SelectRect(16, 8, 23, 15);  // shown cell (2, 1): number 5
  const Bytes& cells = doc.LastSelectionCells();
  // ASSERT_GE makes sure there are enough bytes to read the 16-bit number that follows the header.
  ASSERT_GE(cells.size(), CCharClipboard::kScreenHeaderSize + 24u);
  EXPECT_EQ(GetLE16(cells.data() + CCharClipboard::kScreenHeaderSize), 5u);
  doc.FinishSelection(true);

  // Saved in this mode and opened again: every character under its own number.
  ASSERT_TRUE(doc.OnSaveDocument(path));
  CCadDoc again{app.Services()};
  ASSERT_TRUE(again.OnOpenDocument(path));
  EXPECT_FALSE(again.IsEightBySixteen());
  for (int n = 0; n < 1024; ++n) {
    // Number 1 was drawn on, so it is compared with the edited document instead. Its pixel sits at
    // (13, 5), inside its normal cell (1, 0).
    if (n == 1) continue;
    EXPECT_EQ(Character(again, n), byNumber[size_t(n)]) << n;
  }
  EXPECT_EQ(Character(again, 1), Character(doc, 1));
  EXPECT_EQ(again.Bank().GetPixel(8 + 5, 5), 1);  // in number 1's own cell

  // Switching back gives the bank as it was, with the one drawn pixel.
  doc.OnCommand(ID_CAD_8X16);
  EXPECT_FALSE(doc.IsEightBySixteen());
  // Switching back must give the same bank as the stacked-mode save does when it is opened
  // normally.
  EXPECT_EQ(Cells(doc), Cells(again));
}

// Stacking needs cells of one size in the first 16 rows; otherwise the switch is refused and
// nothing changes. A full 8-bit bank stacks its 8-bit characters.
TEST_F(Document, EightBySixteenModeIsRefusedWhereEightBitCharactersWouldMove) {
  // Each case names a bank kind, a preparation step for the fresh document, and whether the switch
  // may go ahead.
  struct Case {
    const char* name;
    int kind;
    std::function<void(CCadDoc&)> prepare;
    bool allowed;
  };
  const Case cases[] = {
      {"8-bit bank", kBankEightBit, [](CCadDoc&) {}, false},
      {"one 8-bit character in row 3", kBankFourBit,
       [](CCadDoc& d) {
         // Pixels 24..31 are cell row 3, inside the first 16 rows. Converting cells 0 and 1 there
         // gives 8-bit characters where stacking would move them.
         d.SelectRect(0, 24, 15, 31);
         d.ConvertBitMode(0);
       },
       false},
      {"8-bit characters below row 15", kBankFourBit,
       [](CCadDoc& d) {
         // Pixels 128..135 are cell row 16, below the stacked rows, so the switch is still
         // allowed.
         d.SelectRect(0, 128, 15, 135);
         d.ConvertBitMode(0);
       },
       true},
      {"full 8-bit bank", kBankFullEightBit, [](CCadDoc&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(doc.CreateNew(c.kind));
    c.prepare(doc);
    doc.FinishSelection(true);
    // Sets pixel (1, 1) of characters 0..63 to n. The 128 characters compared by number then
    // include blank ones from 64 on.
    for (int n = 0; n < 64; ++n) doc.Bank().SetPixelEx((n % 32) * 8 + 1, (n / 32) * 8 + 1, n, false);
    doc.Bank().ApplyPaletteQueue();
    doc.MarkDirty(0, 0, 31, 1);
    doc.Checkpoint();
    const Bytes before = Cells(doc);
    std::vector<Bytes> byNumber;
    for (int n = 0; n < 128; ++n) byNumber.push_back(Character(doc, n));
    platform->ClearMessages();
    doc.OnCommand(ID_CAD_8X16);
    EXPECT_EQ(doc.IsEightBySixteen(), c.allowed);
    if (!c.allowed) {
      EXPECT_EQ(platform->LastMessage(), CCadDoc::kMsgEightBySixteenNeedsFourBit);
      EXPECT_EQ(Cells(doc), before);
    }
    for (int n = 0; n < 128; ++n) EXPECT_EQ(Character(doc, n), byNumber[size_t(n)]) << n;
    // In a refused case this second toggle is refused again. Either way the mode must end off and
    // the bank must end as it started.
    doc.OnCommand(ID_CAD_8X16);
    EXPECT_FALSE(doc.IsEightBySixteen());
    EXPECT_EQ(Cells(doc), before);
  }
  // While the mode is on, the first 16 rows keep their bit modes.
  ASSERT_TRUE(doc.CreateNew(kBankFourBit));
  doc.OnCommand(ID_CAD_8X16);
  const Bytes stacked = Cells(doc);
  platform->ClearMessages();
  doc.ConvertBitMode(0);
  EXPECT_EQ(platform->LastMessage(), CCadDoc::kMsgBitModeInEightBySixteen);
  EXPECT_EQ(Cells(doc), stacked);
}

// In a 4-bit bank To 4-bit is enabled. In a full 8-bit bank To 8-bit is disabled, while To 4-bit
// still sets cell (0, 0) to bit mode 3.
TEST_F(Document, BitModeCommandsFollowTheDocumentKind) {
  CCmdUI four(ID_CAD_TO_4BIT), eight(ID_CAD_TO_8BIT);
  doc.OnUpdateCommand(four);
  EXPECT_TRUE(four.Enabled());
  ASSERT_TRUE(doc.CreateNew(kBankFullEightBit));
  doc.OnUpdateCommand(eight);
  EXPECT_FALSE(eight.Enabled());
  doc.OnCommand(ID_CAD_TO_4BIT);
  EXPECT_EQ(doc.Bank().Attr(0, 0).bitMode, 3);
}

// The selection x 8..23 covers cells 1 and 2, and the conversion ends the selection. The test
// expects cell 30 of row 0 to read 0 and row 1 to keep mode 2.
TEST_F(Document, ConversionOfTheSelectedCharactersOnly) {
  doc.SelectRect(8, 0, 23, 7);  // characters 1 and 2
  doc.OnCommand(ID_CAD_TO_8BIT);
  EXPECT_FALSE(doc.HasSelection());
  EXPECT_EQ(doc.Bank().Attr(0, 0).bitMode, 2);
  // Each selected cell joins with the character after it.
  EXPECT_EQ(doc.Bank().Attr(1, 0).bitMode, 3);
  EXPECT_EQ(doc.Bank().Attr(2, 0).bitMode, 3);
  EXPECT_EQ(doc.Bank().Attr(3, 0).bitMode, 2);
  EXPECT_EQ(doc.Bank().Attr(29, 0).bitMode, 2);
  EXPECT_EQ(doc.Bank().Attr(30, 0).bitMode, 0);
  EXPECT_EQ(doc.Bank().Attr(1, 1).bitMode, 2);
}

// Block command 2 passes slot 2 with this file's path, and ID_CAD_OBJ passes slot 4.
TEST_F(Document, PreviewSlotCommandsNameThisFile) {
  doc.SetPathName(dir + "/slot.acg", false);
  doc.OnCommand(ID_CAD_BLOCK0 + 2);
  doc.OnCommand(ID_CAD_OBJ);
  ASSERT_EQ(app.previewSlots.size(), 2u);
  EXPECT_EQ(app.previewSlots[0], std::make_pair(2, dir + "/slot.acg"));
  EXPECT_EQ(app.previewSlots[1].first, 4);
}

// Opening the saved .cgx file keeps its path and leaves the document unmodified. Importing it
// instead renames the path to .acg and marks the document modified. Importing a missing file
// fails.
TEST_F(Document, LegacyFilesOpenKeepTheirPathAndImportAsNewCharacterFiles) {
  Draw(doc, {0, 0}, {30, 7}, 2, 3);
  const std::string cgx = dir + "/old.cgx";
  ASSERT_TRUE(doc.OnSaveDocument(cgx));
  Bytes drawn = Cells(doc);
  CCadDoc opened{app.Services()};
  ASSERT_TRUE(opened.OnOpenDocument(cgx));
  EXPECT_EQ(Cells(opened), drawn);
  EXPECT_FALSE(opened.IsModified());
  CCadDoc imported{app.Services()};
  ASSERT_TRUE(imported.ImportCharacters(cgx));
  EXPECT_EQ(imported.GetPathName(), dir + "/old.acg");
  EXPECT_TRUE(imported.IsModified());
  EXPECT_EQ(Cells(imported), drawn);
  EXPECT_FALSE(imported.ImportCharacters(dir + "/missing.cgx"));
}

// The canvas buffer is written to disk as the bitmap file. Importing it gives an 8-bit bank that
// keeps the pixel value, a .acg path beside the picture, and a modified document.
TEST_F(Document, BitmapImportFillsANewDocument) {
  CCharCanvas picture;
  ASSERT_TRUE(picture.Create(16, 8, 1, 8, 0));
  picture.SetPixel(3, 2, 0x9C);
  const std::string bmp = dir + "/pic.bmp";
  ASSERT_TRUE(WriteFileAtomic(bmp, picture.Buffer(), picture.BufferSize()));
  CCadDoc imported{app.Services()};
  ASSERT_TRUE(imported.ImportBitmap(bmp, false, false, false));
  EXPECT_EQ(imported.Kind(), kBankEightBit);
  EXPECT_EQ(imported.Bank().GetPixel(3, 2), 0x9C);
  EXPECT_EQ(imported.GetPathName(), dir + "/pic.acg");
  EXPECT_TRUE(imported.IsModified());
}

// The test expects number 2 to render the pixel set at x 8. The render returns 1 on success, and 0
// for a number out of range or for a document that was never created.
TEST_F(Document, RenderingByNumber) {
  ASSERT_TRUE(doc.CreateNew(kBankFullEightBit));
  doc.Bank().SetPixelEx(8, 0, 0x77, false);
  CCharCanvas target;
  EXPECT_EQ(doc.RenderCharacterByNumber(2, target, kBankFullEightBit), 1);
  EXPECT_EQ(target.GetPixel(0, 0), 0x77);
  EXPECT_EQ(doc.RenderCharacterByNumber(5000, target, kBankFullEightBit), 0);
  CCadDoc empty{app.Services()};
  EXPECT_EQ(empty.RenderCharacterByNumber(0, target, kBankFourBit), 0);
}

}  // namespace
