#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "chardata/CBmpImportDlg.h"
#include "chardata/CCgxImportDlg.h"
#include "chardata/CCharBank.h"
#include "chardata/CgxImport.h"
#include "framework/CScriptedPlatform.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

class CgxImportTest : public ::testing::Test {
protected:
  std::string Touch(const std::string& name, size_t size = 0) const {
    fs::path p = m_folder.Dir() / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << std::string(size, '\0');
    return p.string();
  }
  // Runs the character "Browse" on a fresh dialog whose "Color" field holds `color`.
  CCgxImportDlg Browse(const std::string& chosen, const std::string& color = std::string()) {
    CCgxImportDlg dlg;
    dlg.SetColor(color);
    m_platform->QueueFile(chosen);
    EXPECT_TRUE(dlg.BrowseCharacter());
    EXPECT_EQ(dlg.Character(), chosen);
    return dlg;
  }

  ScopedScriptedPlatform m_platform;
  test::TempFolder m_folder{"zq-cgximport"};
};

TEST_F(CgxImportTest, BrowseFillsColorFromTheCharacterFile) {
  // The ".col" of the same name wins even when the folder holds others.
  std::string a = Touch("one/a.cgx");
  std::string aCol = Touch("one/a.col");
  Touch("one/other.col");
  EXPECT_EQ(Browse(a).Color(), aCol);
  ASSERT_EQ(m_platform->FileRequests().size(), 1u);
  EXPECT_EQ(m_platform->FileRequests()[0].filter, "CGX files (*.cgx)|*.cgx||");
  EXPECT_EQ(m_platform->FileRequests()[0].defaultExt, ".cgx");

  // Otherwise the only ".col" of the folder, whatever the case of its name.
  std::string b = Touch("two/b.cgx");
  std::string only = Touch("two/PAL.COL");
  Touch("two/notes.txt");
  EXPECT_EQ(Browse(b).Color(), only);
  // Upper-case names of the older tool are found too.
  std::string c = Touch("three/C.CGX");
  std::string cCol = Touch("three/C.COL");
  Touch("three/d.col");
  EXPECT_EQ(Browse(c).Color(), cCol);

  // Two candidates, none, or a field already filled: "Color" stays as it was.
  std::string e = Touch("four/e.cgx");
  Touch("four/x.col");
  Touch("four/y.col");
  EXPECT_EQ(Browse(e).Color(), "");
  std::string f = Touch("five/f.cgx");
  Touch("five/f.col.bak");
  EXPECT_EQ(Browse(f).Color(), "");
  EXPECT_EQ(Browse(a, "typed.col").Color(), "typed.col");

  // A cancelled browse changes nothing.
  CCgxImportDlg dlg;
  dlg.SetCharacter("kept.cgx");
  m_platform->QueueFile("");
  EXPECT_FALSE(dlg.BrowseCharacter());
  EXPECT_EQ(dlg.Character(), "kept.cgx");
  EXPECT_EQ(dlg.Color(), "");
}

TEST_F(CgxImportTest, ColorBrowseAndOK) {
  CCgxImportDlg dlg;
  EXPECT_EQ(dlg.Caption(), "Import");
  m_platform->QueueFile("/x/p.col");
  ASSERT_TRUE(dlg.BrowseColor());
  EXPECT_EQ(dlg.Color(), "/x/p.col");
  EXPECT_EQ(m_platform->FileRequests().back().filter, "COL files (*.col)|*.col||");
  EXPECT_EQ(m_platform->FileRequests().back().defaultExt, ".col");

  // Without a character file there is nothing to import: OK keeps the dialog open.
  EXPECT_FALSE(dlg.OnOK());
  EXPECT_EQ(m_platform->Messages().size(), 1u);
  dlg.SetCharacter("/x/p.cgx");
  EXPECT_TRUE(dlg.OnOK());

  CBmpImportDlg bmp;
  EXPECT_EQ(bmp.Caption(), "Import");
  EXPECT_FALSE(bmp.colours || bmp.wrap || bmp.full);
  EXPECT_EQ(bmp.BankType(), 3);
  bmp.full = true;
  EXPECT_EQ(bmp.BankType(), 6);
  std::string path;
  m_platform->QueueFile("/x/pic.bmp");
  ASSERT_TRUE(CBmpImportDlg::ChooseFile(path));
  EXPECT_EQ(path, "/x/pic.bmp");
  // The bitmap filter comes first, then PNG pictures, which the same import reads.
  EXPECT_EQ(m_platform->FileRequests().back().filter, "BMP files (*.bmp)|*.bmp|PNG files (*.png)|*.png||");
}

TEST_F(CgxImportTest, ImportedDocumentsAreNamedAfterTheirSource) {
  const std::pair<const char*, const char*> cases[] = {
      {"/work/pic.bmp", "/work/pic.acg"},
      {"/work/CHARS.CGX", "/work/CHARS.acg"},
      {"/work/a.b.cgx", "/work/a.b.acg"},
      {"/work.v2/noext", "/work.v2/noext.acg"},  // a dot in a folder name is not an extension
      {"rel\\dir.x\\name", "rel\\dir.x\\name.acg"},
  };
  for (const auto& [source, want] : cases) EXPECT_EQ(ImportedDocumentPath(source), want) << source;
}

TEST_F(CgxImportTest, ImportCharacterFileDispatchesAndReports) {
  CCharBank bank;
  CharacterImportOptions options;
  // A 2-bit CGX file of zeros.
  EXPECT_EQ(ImportCharacterFile(bank, Touch("z.cgx", 0x4500), options), 2);
  EXPECT_EQ(bank.Kind(), 1);
  EXPECT_TRUE(m_platform->Messages().empty());

  // Wrong lengths, small or huge, are reported here with the file's name.
  for (size_t n : {size_t(10), size_t(0x10100 + 5000)}) {
    m_platform->ClearMessages();
    EXPECT_EQ(ImportCharacterFile(bank, Touch("bad.cgx", n), options), 0) << n;
    EXPECT_EQ(m_platform->LastMessage(), m_folder.PathOf("bad.cgx") + "\n\n" + CCharBank::kMsgUnknownFormat) << n;
  }
  m_platform->ClearMessages();
  std::string missing = m_folder.PathOf("gone.cgx");
  EXPECT_EQ(ImportCharacterFile(bank, missing, options), 0);
  EXPECT_EQ(m_platform->LastMessage(), "[" + missing + "] is not found.\n");

  // Bitmaps take the options; a file without "BM" becomes an empty bank of the chosen type.
  options.full = true;
  EXPECT_EQ(ImportCharacterFile(bank, Touch("p.bmp", 3), options), 6);
  options.full = false;
  EXPECT_EQ(ImportCharacterFile(bank, Touch("p.bmp", 3), options), 3);
  // A ".png" file is dispatched to the same import, which refuses one that is no PNG picture.
  m_platform->ClearMessages();
  EXPECT_EQ(ImportCharacterFile(bank, Touch("p.png", 3), options), 0);
  EXPECT_EQ(m_platform->LastMessage(), m_folder.PathOf("p.png") + "\n\n" + CCharBank::kMsgUnknownFormat);

  m_platform->ClearMessages();
  EXPECT_EQ(ImportCharacterFile(bank, Touch("p.txt", 3), options), 0);
  EXPECT_EQ(m_platform->Messages().size(), 1u);
}

}  // namespace
}  // namespace zq
