// A file longer than the largest of its kind is refused with the unknown-format message naming
// it, at once and without being read: a huge (sparse) file costs neither time nor memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "StartedAppTest.h"
#include "app/CCadApp.h"
#include "chardata/CCharBank.h"
#include "chardata/CgxFile.h"
#include "chardata/CharacterFile.h"
#include "framework/CDocTemplate.h"
#include "framework/CScriptedPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "obj/CAobFile.h"
#include "obj/CLegacyObjFile.h"
#include "obj/CObjDoc.h"
#include "screen/CScrDoc.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// The fixture supplies the started app, the scripted platform and the temporary folder through
// StartedAppTest.
struct ReaderCaps : test::StartedAppTest {
  ReaderCaps() : StartedAppTest("zq-caps") {}

  // A file of `size` bytes that takes no room on the disk.
  std::string Sparse(const std::string& name, off_t size) {
    // ftruncate extends the empty file to `size` without writing any data, so on a filesystem with
    // sparse files no blocks are used; failures are recorded with EXPECT and the path is still
    // returned.
    const std::string path = folder.PathOf(name);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    return path;
  }
};

// ru_maxrss is the peak resident size, in kilobytes on Linux; it never goes down, so a
// before/after difference shows only a new high-water mark.
long PeakKilobytes() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

struct Reader {
  const char* ext;
  size_t largest;
  // Opens the file as the program does; true when it was taken.
  std::function<bool(ReaderCaps&, const std::string&)> open;
};

// Each entry pairs an extension and its limit with one way in: .acg and .cgx are tried both
// through the application's open and through LoadCharacterFile directly.
const Reader kReaders[] = {
    {".acg", kLargestAcgFile,
     [](ReaderCaps& t, const std::string& p) { return t.app->OpenDocumentFile(p) != nullptr; }},
    {".acg", kLargestAcgFile,
     [](ReaderCaps&, const std::string& p) {
       CCharBank bank;
       return LoadCharacterFile(bank, p) != 0;
     }},
    {".cgx", kLargestCgxFile,
     [](ReaderCaps& t, const std::string& p) { return t.app->OpenDocumentFile(p) != nullptr; }},
    {".cgx", kLargestCgxFile,
     [](ReaderCaps&, const std::string& p) {
       CCharBank bank;
       return LoadCharacterFile(bank, p) != 0;
     }},
    {".asc", kLargestAscFile,
     [](ReaderCaps& t, const std::string& p) { return t.app->OpenDocumentFile(p) != nullptr; }},
    {".scr", kLargestScrFile,
     [](ReaderCaps& t, const std::string& p) {
       // A screen import reads into an existing document, so an empty screen document is created
       // first.
       auto* screen = static_cast<CScrDoc*>(t.app->ScreenTemplate()->OpenDocumentFile("", false));
       return screen && screen->ImportScreen(p);
     }},
    {".aob", kLargestAobFile,
     [](ReaderCaps&, const std::string& p) {
       CObjDoc doc;
       return CAobFile::Open(doc, p);
     }},
    {".obj", kLargestLegacyObjFile,
     [](ReaderCaps&, const std::string& p) {
       CObjDoc doc;
       return CLegacyObjFile::Import(doc, p);
     }},
};

TEST_F(ReaderCaps, AFileBeyondTheLargestOfItsKindIsRefusedAtOnceUnread) {
  int n = 0;
  for (const Reader& r : kReaders) {
    // Two sizes per reader: one byte over its limit, and 2 << 30 = 2147483648 bytes, one past the
    // largest 32-bit signed value.
    for (off_t size : {off_t(r.largest) + 1, off_t(2) << 30}) {
      SCOPED_TRACE(std::string(r.ext) + " of " + std::to_string(size) + " bytes");
      // The counter n keeps every file name distinct across readers and sizes.
      const std::string path = Sparse("big" + std::to_string(n++) + r.ext, size);
      platform->ClearMessages();
      const long before = PeakKilobytes();
      const auto start = std::chrono::steady_clock::now();
      EXPECT_FALSE(r.open(*this, path));
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
      // The limit is 64 * 1024 kilobytes, 64 MiB, of new peak memory.
      EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << "the file was read into memory";
      ASSERT_EQ(platform->Messages().size(), 1u);
      EXPECT_EQ(platform->Messages()[0].text, RefusalText(path, kMsgUnknownFormat));
    }
  }
  // None of the refused files may leave a character document open.
  EXPECT_EQ(app->CharacterTemplate()->Documents().size(), 0u);
}

TEST_F(ReaderCaps, AFileOfTheLargestSizeIsStillRead) {
  // An old screen of 8192 empty entries is valid at its full size.
  const std::string path = Sparse("full.scr", off_t(kLargestScrFile));
  auto* screen = static_cast<CScrDoc*>(app->ScreenTemplate()->OpenDocumentFile("", false));
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->ImportScreen(path));
  EXPECT_TRUE(platform->Messages().empty());
}

TEST_F(ReaderCaps, TheLimitsFollowTheFileKindWhateverTheCaseOfItsExtension) {
  EXPECT_EQ(LargestDocumentFile("a/B.ACG"), kLargestAcgFile);
  EXPECT_EQ(LargestDocumentFile("b.Aob"), kLargestAobFile);
  // An extension with no known kind gets SIZE_MAX, meaning no size limit.
  EXPECT_EQ(LargestDocumentFile("c.txt"), SIZE_MAX);
}

}  // namespace
