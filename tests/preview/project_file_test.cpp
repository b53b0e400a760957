/*
 * Tests CPreviewRows, which parses text into rows that are either a key, "=" and value triple or a
 * single line kept as it is. It writes key rows back separated by tabs and looks values up without
 * regard to case. It also reads and writes files, reporting each refusal through the platform's
 * messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CScriptedPlatform.h"
#include "preview/CPreviewRows.h"
#include "support/TempFolder.h"

using namespace zq;
using Row = CPreviewRows::Row;

TEST(PreviewRows, KeyRowsAreSplitAndWrittenWithTabs) {
  CPreviewRows rows;
  // This input covers CRLF endings, a trailing # comment, comment lines, an empty key, a blank
  // line, tabs around the equals sign, and keys that start with an underscore or a backslash.
  rows.Parse(
      "Speed = 3 # comment\r\n"
      "9lives=1\n"
      "# a comment = not a key\n"
      "; another = neither\n"
      "=value\n"
      "\n"
      "_under\t=\t a b \n"
      "\\back=x\n");
  // A key row's value loses its comment and its surrounding blanks, so " a b " becomes "a b".
  // "9lives=1" stays one line because a key may not start with a digit.
  const std::vector<Row> expected = {
      {"Speed", "=", "3"}, {"9lives=1"}, {"# a comment = not a key"}, {"; another = neither"},
      {"=value"},          {""},         {"_under", "=", "a b"},      {"\\back", "=", "x"},
  };
  EXPECT_EQ(rows.Rows(), expected);
  EXPECT_EQ(
      rows.Encode(),
      "Speed\t=\t3\n9lives=1\n# a comment = not a key\n; another = neither\n=value\n\n_under\t=\ta b\n\\back\t=\tx\n");
  EXPECT_EQ(rows.Value("SPEED"), "3");
  // A line that did not split is not a key.
  EXPECT_FALSE(rows.HasKey("9lives"));
}

TEST(PreviewRows, ALaterKeyReplacesTheEarlierRowWhereItStands) {
  CPreviewRows rows;
  rows.Parse("a=1\nkeep\nA = 2\nb=3\n");
  // A repeated key keeps the first row's position but takes the later spelling and value.
  const std::vector<Row> expected = {{"A", "=", "2"}, {"keep"}, {"b", "=", "3"}};
  EXPECT_EQ(rows.Rows(), expected);
  EXPECT_EQ(rows.Value("a"), "2");
}

// A 256-character key is accepted and a 257-character key is not. A leading blank, a non-ASCII
// first character, a leading # or a # inside the key keeps the line whole, while an empty value is
// allowed.
TEST(PreviewRows, KeyLengthAndFirstCharacterDecide) {
  struct Case {
    std::string line;
    bool key;
  } cases[] = {
      {std::string(256, 'k') + "=1", true},
      {std::string(257, 'k') + "=1", false},
      {" lead=1", false},
      {"x=", true},
      {"x", false},
      {"é=1", false},
      {"#x=1", false},
      {"key#=1", false},
  };
  for (const Case& c : cases) {
    CPreviewRows rows;
    rows.Parse(c.line);
    ASSERT_EQ(rows.Rows().size(), 1u) << c.line;
    EXPECT_EQ(rows.Rows()[0].size() == 3, c.key) << c.line;
    if (!c.key) {
      // Lines that are not keys must be written back byte for byte.
      EXPECT_EQ(rows.Encode(), c.line + "\n") << "written back unchanged";
    }
  }
}

struct PreviewRowsFile : ::testing::Test {
  ScopedScriptedPlatform platform;
  test::TempFolder folder{"zq-dpw"};
};

TEST_F(PreviewRowsFile, ReadAndWriteRoundTrip) {
  const std::string path = folder.PathOf("p.dpw");
  CPreviewRows rows;
  rows.Parse("Speed = 3 # c\nplain line\n");
  ASSERT_TRUE(rows.Write(path));
  CPreviewRows back;
  ASSERT_TRUE(back.Read(path));
  EXPECT_EQ(back.Rows(), rows.Rows());
  const Bytes bytes = folder.Get(path);
  // The file holds the encoded form, with tabs, rather than the text that was parsed.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Speed\t=\t3\nplain line\n");
  EXPECT_TRUE(platform->Messages().empty());
}

// Read refuses a file containing a zero byte, a file one byte over kLargestFile, a missing file
// and a folder. Each refusal gives exactly one message containing the path and leaves the rows
// already parsed in place.
TEST_F(PreviewRowsFile, RefusedFilesAreNamedAndLoseNothing) {
  Bytes binary = {'a', '=', '1', '\n', 0, 1, 2};
  Bytes huge(CPreviewRows::kLargestFile + 1, 'x');
  const std::string paths[] = {folder.Put("binary.dpw", binary), folder.Put("huge.dpw", huge),
                               folder.PathOf("missing.dpw"), folder.Path()};
  for (const std::string& path : paths) {
    CPreviewRows rows;
    rows.Parse("kept=1\n");
    platform->ClearMessages();
    EXPECT_FALSE(rows.Read(path)) << path;
    ASSERT_EQ(platform->Messages().size(), 1u) << path;
    EXPECT_NE(platform->LastMessage().find(path), std::string::npos) << platform->LastMessage();
    EXPECT_EQ(rows.Value("kept"), "1") << path;
  }
}

TEST_F(PreviewRowsFile, AFailedWriteKeepsTheOldFile) {
  const std::string path = folder.Put("p.dpw", Bytes{'o', 'l', 'd', '\n'});
  CPreviewRows rows;
  rows.Parse("new=1\n");
  // The target folder does not exist.
  EXPECT_FALSE(rows.Write(folder.PathOf("no/such/folder/p.dpw")));
  EXPECT_EQ(platform->Messages().size(), 1u);
  // The file already in the folder is left as it was.
  EXPECT_EQ(folder.Get(path), (Bytes{'o', 'l', 'd', '\n'}));
}
