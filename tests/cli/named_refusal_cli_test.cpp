// zqcad on character and screen files it cannot take: the refused file is named on standard
// error, with the fixed text after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include "CliRun.h"
#include "common/AtomicFile.h"
#include "framework/ReadDocumentFile.h"
#include "support/TempFolder.h"

using namespace zq;

TEST(ZqcadNamedRefusals, CharacterAndScreenFiles) {
  test::TempFolder folder{"zqnamedcli"};
  const std::string dir = folder.Path();
  const std::pair<const char*, Bytes> files[] = {{"empty.acg", Bytes{}},
                                                 {"junk.acg", Bytes(100, 0x11)},
                                                 {"empty.asc", Bytes{}},
                                                 {"junk.asc", Bytes(100, 0x11)}};
  for (const auto& [name, bytes] : files) {
    const std::string path = dir + "/" + name;
    ASSERT_TRUE(WriteFileAtomic(path, bytes));
    CliResult r = RunZqcad({"info", path}, dir);
    EXPECT_NE(r.status, 0) << name;
    EXPECT_TRUE(r.out.empty()) << name << ": " << r.out;
    EXPECT_EQ(r.err, path + "\n\n" + kMsgUnknownFormat + "\n") << name;
  }
}
