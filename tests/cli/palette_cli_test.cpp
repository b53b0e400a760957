/*
 * Tests run the zqcad command line on palette files through RunZqcad in a temporary folder, then
 * check its exit status, its standard output or error, and the files it writes. Each input is
 * built by WriteWords as little-endian 16-bit words computed from their index, with optional
 * filler bytes after them. The tests cover the info listing of sixteen palettes, short files
 * filled out with defaults, convert to .acl keeping the words unchanged, and the fixed error
 * texts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "CliRun.h"
#include "common/AtomicFile.h"
#include "common/ByteOrder.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// The buffer is pre-filled with 0xAB, so only the `extra` bytes after the words keep that filler.
// For example, 256 words with extra 100 give 612 bytes, the last 100 of them 0xAB. The path is
// returned so callers can use the call as a value.
std::string WriteWords(const std::string& path, size_t words, uint16_t (*f)(size_t), size_t extra = 0) {
  Bytes b(words * 2 + extra, 0xAB);
  for (size_t i = 0; i < words; ++i) PutLE16(b.data() + 2 * i, f(i));
  EXPECT_TRUE(WriteFileAtomic(path, b));
  return path;
}

TEST(ZqcadPalettes, InfoListsTheSixteenPalettesInWords) {
  test::TempFolder folder{"zqclipal"};
  std::string dir = folder.Path();
  // Word 17 gets the top bit set so the listing is seen to print it raw. Palette 1 holds words 16
  // to 31, so that word is palette 1's second entry.
  WriteWords(dir + "/p.dcl", 256, [](size_t i) { return uint16_t(i == 17 ? 0x8123 : i); });
  CliResult r = RunZqcad({"info", dir + "/p.dcl"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("format: dcl\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("entries: 256 from the file\n"), std::string::npos) << r.out;
  // The expected save target keeps the folder and base name but uses an upper-case .ACL extension.
  EXPECT_NE(r.out.find("saves as: " + dir + "/p.ACL\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("palette 0: 0000 0001 0002"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("palette 1: 0010 8123 0012"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("palette F: 00f0 00f1"), std::string::npos) << r.out;
}

TEST(ZqcadPalettes, InfoOnShortFiles) {
  test::TempFolder folder{"zqclipal"};
  std::string dir = folder.Path();
  // 255 words plus one filler byte make 511 bytes, one short of a full 512-byte .acl. Info then
  // reports no entries from the file and lists only defaults. The 6-byte .col below is instead
  // read as 3 entries padded with 253 defaults.
  WriteWords(
      dir + "/s.acl", 255, [](size_t) { return uint16_t(0x1F); }, 1);
  CliResult acl = RunZqcad({"info", dir + "/s.acl"}, dir);
  ASSERT_EQ(acl.status, 0) << acl.err;
  EXPECT_NE(acl.out.find("entries: 0 from the file"), std::string::npos) << acl.out;
  EXPECT_NE(acl.out.find("palette 0: 0000 2800 5400 7c00 8080"), std::string::npos) << acl.out;  // defaults

  WriteWords(dir + "/s.col", 3, [](size_t) { return uint16_t(0x1F); });
  CliResult col = RunZqcad({"info", dir + "/s.col"}, dir);
  ASSERT_EQ(col.status, 0) << col.err;
  EXPECT_NE(col.out.find("entries: 3 from the file, 253 default"), std::string::npos) << col.out;
  // The three file words come first, followed by the defaults from index 3, matching entries 3 and
  // 4 of the default line above.
  EXPECT_NE(col.out.find("palette 0: 001f 001f 001f 7c00 8080"), std::string::npos) << col.out;
}

TEST(ZqcadPalettes, ConvertColAndDclToAcl) {
  test::TempFolder folder{"zqclipal"};
  std::string dir = folder.Path();
  // The words are i * 0x81 cut to 16 bits, so high bits are set (word 255 is 0x807F), and 100
  // filler bytes follow. The output must be exactly the input's first 512 bytes.
  std::string col = WriteWords(
      dir + "/in.col", 256, [](size_t i) { return uint16_t(i * 0x81); }, 100);
  CliResult r = RunZqcad({"convert", col, dir + "/out.acl"}, dir);
  ASSERT_EQ(r.status, 0) << r.err;
  Bytes in, out;
  ASSERT_EQ(ReadWholeFile(col, in), ReadResult::Ok);
  ASSERT_EQ(ReadWholeFile(dir + "/out.acl", out), ReadResult::Ok);
  ASSERT_EQ(out.size(), 512u);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), in.begin())) << "every word, flag bits included";

  // Every word 0xFFFF - i has the top bit set, and the converted .acl must match the .dcl byte for
  // byte.
  std::string dcl = WriteWords(dir + "/in.dcl", 256, [](size_t i) { return uint16_t(0xFFFF - i); });
  ASSERT_EQ(RunZqcad({"convert", dcl, dir + "/d.acl"}, dir).status, 0);
  Bytes d1, d2;
  ASSERT_EQ(ReadWholeFile(dcl, d1), ReadResult::Ok);
  ASSERT_EQ(ReadWholeFile(dir + "/d.acl", d2), ReadResult::Ok);
  EXPECT_EQ(d1, d2);
}

TEST(ZqcadPalettes, ErrorsUseTheFixedTexts) {
  test::TempFolder folder{"zqclipal"};
  std::string dir = folder.Path();
  // A missing .acl given to info prints the path, a blank line and a palette text. A missing .col
  // given to convert prints the bracketed path instead.
  CliResult missing = RunZqcad({"info", dir + "/none.acl"}, dir);
  EXPECT_NE(missing.status, 0);
  EXPECT_EQ(missing.err, dir + "/none.acl\n\nPalette is not found in the file or the registry.\n");
  CliResult missingCol = RunZqcad({"convert", dir + "/none.col", dir + "/x.acl"}, dir);
  EXPECT_NE(missingCol.status, 0);
  EXPECT_EQ(missingCol.err, "[" + dir + "/none.col] is not found.\n");
  WriteWords(dir + "/p.acl", 256, [](size_t) { return uint16_t(0); });
  // Writing a .col is refused with "not supported", and no output file is created.
  CliResult wrongOut = RunZqcad({"convert", dir + "/p.acl", dir + "/p.col"}, dir);
  EXPECT_NE(wrongOut.status, 0);
  EXPECT_NE(wrongOut.err.find("not supported"), std::string::npos);
  EXPECT_FALSE(FileExists(dir + "/p.col"));
}

}  // namespace
