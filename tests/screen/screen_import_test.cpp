// The older console tool's ".scr" screens.
#include <gtest/gtest.h>

#include "ScreenTestLink.h"
#include "common/AtomicFile.h"
#include "framework/CDocTemplate.h"
#include "screen/CScrDoc.h"
#include "screen/CScrImportDlg.h"
#include "screen/ScrImport.h"

using namespace zq;
using namespace zq::test;

namespace {

// Fixture for ".scr" imports; `dir` is a per-test temporary folder.
struct ScrImport : ::testing::Test {
  ScopedScriptedPlatform platform;
  ScreenTestLink link;
  TempFolder temp;
  std::string dir = temp.Dir().string();

  // Writes a zero-filled file of `size` bytes. An entry is stored little-endian at byte 2k only
  // when both of its bytes fit, so a short size silently drops later entries.
  std::string WriteScr(const std::string& name, const std::vector<std::pair<int, uint16_t>>& entries,
                       size_t size = kScrFileBytes) {
    Bytes data(size, 0);
    for (auto [k, v] : entries)
      if (size_t(2 * k + 1) < size) PutLE16(&data[size_t(2 * k)], v);
    std::string path = dir + "/" + name;
    EXPECT_TRUE(WriteFileAtomic(path, data));
    return path;
  }
};

}  // namespace

TEST_F(ScrImport, EntriesLandInTheirBlocksAndNumbersMapToTheSheet) {
  // Entries come in four 1024-entry blocks of 32 x 32, in the order top-left, top-right,
  // bottom-left, bottom-right. For example, 2048 + 33 is row 1, column 1 of the bottom-left block,
  // which is (1, 33).
  EXPECT_EQ(ScrEntryCell(1024), CPoint(32, 0));
  EXPECT_EQ(ScrEntryCell(3072), CPoint(32, 32));
  EXPECT_EQ(ScrEntryCell(2048 + 33), CPoint(1, 33));
  // Sample mappings from a file's character number to the sheet's number; 1023 maps to itself.
  EXPECT_EQ(ScrCharacterNumber(17), 33);
  EXPECT_EQ(ScrCharacterNumber(512), 16);
  EXPECT_EQ(ScrCharacterNumber(529), 49);
  EXPECT_EQ(ScrCharacterNumber(1023), 32 * 31 + 31);

  // Entry 1024: character 529 (0x211), palette 5, priority, horizontal flip.
  const uint16_t e = uint16_t(0x211 | 5 << 10 | 1 << 13 | 1 << 14);
  // Entry 3072 carries character 17 with bit 15 set, which arrives as vertical flip on cell (32,
  // 32).
  const std::string path = WriteScr("a.scr", {{1024, e}, {3072, uint16_t(17 | 1 << 15)}});
  CScrDoc doc{link.Services()};
  ASSERT_TRUE(doc.ImportScreen(path));
  // An imported screen comes in as a 64 x 64 text screen in bit mode 2.
  EXPECT_EQ(doc.Width(), 64);
  EXPECT_EQ(doc.Height(), 64);
  EXPECT_FALSE(doc.IsRotation());
  EXPECT_EQ(doc.BitMode(), 2);
  const ScrCell& c = doc.Cell(32, 0);
  // 529 becomes 49 through `ScrCharacterNumber`.
  EXPECT_EQ(c.character, 49);
  EXPECT_EQ(c.palette, 5);
  EXPECT_EQ(c.priority, 1);
  EXPECT_EQ(c.hflip, 1);
  EXPECT_EQ(c.vflip, 0);
  EXPECT_FALSE(c.clear);
  EXPECT_EQ(doc.Cell(32, 32).character, 33);
  EXPECT_EQ(doc.Cell(32, 32).vflip, 1);
  EXPECT_FALSE(doc.Cell(0, 0).clear);  // every entry is a cell
}

TEST_F(ScrImport, TheDocumentTakesTheAscNameAndSavesBesideTheScrFile) {
  const std::string path = WriteScr("Map.SCR", {{0, 3}});
  CScrDoc doc{link.Services()};
  ASSERT_TRUE(doc.ImportScreen(path));
  // The ".SCR" extension is replaced by ".asc" in the same folder, and the imported document
  // counts as modified because it has not been saved.
  EXPECT_EQ(doc.GetPathName(), dir + "/Map.asc");
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(doc.WriteScreenFile(doc.GetPathName()));
  CScrDoc back{link.Services()};
  ASSERT_TRUE(back.ReadScreenFile(dir + "/Map.asc"));
  EXPECT_EQ(back.Cell(0, 0).character, 3);
}

TEST_F(ScrImport, ShortFilesLeaveTheirMissingCellsClear) {
  // Three bytes hold only entry 0: entry 1 would need byte 3, so cell (1, 0) stays clear.
  const std::string path = WriteScr("short.scr", {{0, 5}, {1, 6}}, 3);
  CScrDoc doc{link.Services()};
  ASSERT_TRUE(doc.ImportScreen(path));
  EXPECT_EQ(doc.Cell(0, 0).character, 5);
  EXPECT_TRUE(doc.Cell(1, 0).clear);
  platform->ClearMessages();
  EXPECT_FALSE(doc.ImportScreen(dir + "/none.scr"));
  // A missing ".scr" gets the same "is not found" message as a missing ".asc".
  EXPECT_EQ(platform->LastMessage(), "[" + dir + "/none.scr] is not found.\n");
}

TEST_F(ScrImport, ReadScrFileCommandMakesALinkedScreen) {
  // The template's factory builds each new screen document from the link's services.
  CDocTemplate tpl(
      222, "ZQ-ZTR-CHARACTER\nScreen\nScreen\nScreenFile (*.asc)\n.asc\nZQ-ZTR-CAD.ASC\nZQ-ZTR-CAD ASC",
      [this] { return std::make_unique<CScrDoc>(link.Services()); }, nullptr, nullptr);
  // The dialog's character list follows registration order and starts on the first file.
  link.AddCharacters(dir + "/one.acg");
  link.AddCharacters(dir + "/two.acg");
  const std::string path = WriteScr("b.scr", {{5, 9}});
  // The scripted dialog checks its defaults, then sets the screen path and picks the second
  // character file before OK.
  platform->QueueDialog(IDOK, [&](CDialogModel& m) {
    auto& d = static_cast<CScrImportDlg&>(m);
    EXPECT_EQ(d.Caption(), "Import");
    EXPECT_EQ(d.selected, 0);
    EXPECT_EQ(d.RelatedCharacter(), dir + "/one.acg");
    d.screenPath = path;
    d.selected = 1;
  });
  CScrDoc* doc = CScrDoc::ReadScrFileCommand(tpl, link);
  ASSERT_NE(doc, nullptr);
  // The chosen character file becomes link slot 0 of the new document.
  EXPECT_EQ(doc->LinkPath(0), dir + "/two.acg");
  EXPECT_EQ(doc->Cell(5, 0).character, 9);
  EXPECT_EQ(tpl.Documents().size(), 1u);

  // A failed import leaves no document; Cancel makes none.
  platform->QueueDialog(IDOK, [&](CDialogModel& m) { static_cast<CScrImportDlg&>(m).screenPath = dir + "/x.scr"; });
  EXPECT_EQ(CScrDoc::ReadScrFileCommand(tpl, link), nullptr);
  platform->QueueDialog(IDCANCEL);
  EXPECT_EQ(CScrDoc::ReadScrFileCommand(tpl, link), nullptr);
  EXPECT_EQ(tpl.Documents().size(), 1u);

  // Browsing adds the chosen character file and selects it.
  CScrImportDlg dlg;
  dlg.SetCharacterFiles({});
  EXPECT_EQ(dlg.RelatedCharacter(), "");
  platform->QueueFile(dir + "/three.dcg");
  ASSERT_TRUE(dlg.BrowseCharacter());
  EXPECT_EQ(dlg.RelatedCharacter(), dir + "/three.dcg");
  // Browsing asks for a ".dcg" file with this filter string.
  EXPECT_EQ(platform->FileRequests().back().filter, "DCG files (*.dcg)|*.dcg||");
}
