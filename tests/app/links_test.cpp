// A document's character link opens only a character file, and a file whose links lead back to
// itself opens once: no chain of links makes the program open documents without end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>

#include "StartedAppTest.h"
#include "app/CCadApp.h"
#include "charedit/CCadDoc.h"
#include "common/PathRules.h"
#include "framework/CDocTemplate.h"
#include "framework/CScriptedPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "obj/CObjDoc.h"
#include "screen/CScrDoc.h"
#include "screen/ScreenFile.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

// Each test starts an application in its own temp folder "zq-links".
struct Links : test::StartedAppTest {
  Links() : StartedAppTest("zq-links") {}

  // A 32 x 32 screen file whose character link is stored as `link`.
  std::string PutScreen(const std::string& name, const std::string& link) {
    // Only the size and the cell count are set; EncodeScreenFile stores the link from the pointer
    // it is given.
    ScreenFileData d;
    d.width = d.height = 32;
    d.cells.resize(32 * 32);
    Bytes file;
    EncodeScreenFile(d, &link, file);
    return folder.Put(name, file);
  }

  size_t Screens() const { return app->ScreenTemplate()->Documents().size(); }
  size_t Characters() const { return app->CharacterTemplate()->Documents().size(); }

  // Runs `open` on its own thread; a hang fails the test instead of stopping the suite.
  bool ReturnsAtOnce(const std::function<void()>& open) {
    // std::launch::async forces a real thread, so a blocking open cannot block the test thread's
    // wait_for.
    auto done = std::async(std::launch::async, open);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
      done.get();
      return true;
    }
    ADD_FAILURE() << "the open did not return";
    // The future from std::async blocks in its destructor until the thread ends, so a hung open
    // could only be left by ending the process.
    std::_Exit(1);  // the blocked thread cannot be joined
  }

  // True when any recorded message contains the path, in any wording.
  bool SawMessageNaming(const std::string& path) {
    for (const auto& m : platform->Messages())
      if (m.text.find(path) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Links, AScreenLinkedToItselfOpensOnceWithAMessage) {
  // The link names the screen's own file, which is not a character file: the screen opens alone
  // and gives exactly one refusal message.
  const std::string a = PutScreen("self.asc", "self.asc");
  CDocument* doc = app->OpenDocumentFile(a);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Screens(), 1u);
  EXPECT_EQ(Characters(), 0u);
  ASSERT_EQ(platform->Messages().size(), 1u);
  EXPECT_EQ(platform->Messages()[0].text, RefusalText(a, kMsgLinkNotCharacterFile));
  EXPECT_EQ(doc->GetPathName(), a);
}

TEST_F(Links, TwoScreensLinkedToEachOtherEachOpenOnce) {
  const std::string a = PutScreen("a.asc", "b.asc");
  const std::string b = PutScreen("b.asc", "a.asc");
  // Opening a follows its link to b.asc, which is refused; the screen count stays at 1 and the
  // message names b.
  ASSERT_NE(app->OpenDocumentFile(a), nullptr);
  EXPECT_EQ(Screens(), 1u);
  EXPECT_TRUE(SawMessageNaming(b));
  platform->ClearMessages();
  ASSERT_NE(app->OpenDocumentFile(b), nullptr);
  EXPECT_EQ(Screens(), 2u);
  EXPECT_TRUE(SawMessageNaming(a));
  // Opening either again activates the open document.
  EXPECT_NE(app->OpenDocumentFile(a), nullptr);
  EXPECT_EQ(Screens(), 2u);
}

TEST_F(Links, LinksNamingFilesOfOtherKindsAreNotOpened) {
  const std::string obj = folder.PathOf("thing.aob");
  const std::string pal = folder.Put("colours.acl", Bytes(512, 0));
  // An obj path never written, a palette file, and a screen path never written: each is refused as
  // a link target.
  for (const std::string& target : {obj, pal, folder.PathOf("other.asc")}) {
    SCOPED_TRACE(target);
    platform->ClearMessages();
    const size_t screens = Screens();
    // The link is stored by file name only and is found in the screen's folder, so the messages
    // name the full target path.
    const std::string s = PutScreen("to-" + PathFileName(target) + ".asc", PathFileName(target));
    ASSERT_NE(app->OpenDocumentFile(s), nullptr);
    EXPECT_EQ(Screens(), screens + 1);
    EXPECT_EQ(Characters(), 0u);
    EXPECT_TRUE(SawMessageNaming(target));
  }
}

TEST_F(Links, AFifoAsTheLinkReturnsAtOnceWithAMessage) {
  const std::string fifo = folder.PathOf("pipe.acg");
  // Opening a FIFO for reading blocks until a writer appears, so the open must refuse it without
  // reading.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string s = PutScreen("piped.asc", "pipe.acg");
  CDocument* doc = nullptr;
  ASSERT_TRUE(ReturnsAtOnce([&] { doc = app->OpenDocumentFile(s); }));
  EXPECT_NE(doc, nullptr);
  EXPECT_EQ(Characters(), 0u);
  EXPECT_TRUE(SawMessageNaming(fifo));
}

TEST_F(Links, AFifoOpenedAsADocumentReturnsAtOnceWithAMessage) {
  // Each document extension is tried; a FIFO opened directly gives no document and a message
  // naming it.
  for (const char* name : {"pipe.acg", "pipe.cgx", "pipe.asc", "pipe.aob", "pipe.acl"}) {
    SCOPED_TRACE(name);
    platform->ClearMessages();
    const std::string fifo = folder.PathOf(name);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CDocument* doc = nullptr;
    ASSERT_TRUE(ReturnsAtOnce([&] { doc = app->OpenDocumentFile(fifo); }));
    EXPECT_EQ(doc, nullptr);
    EXPECT_TRUE(SawMessageNaming(fifo));
  }
}

TEST_F(Links, AScreenWhoseLinkIsACharacterFileStillOpensIt) {
  // The rule only narrows what a link opens: a proper character link opens its document.
  platform->QueueDialog(IDOK);
  CDocument* chars = app->CharacterTemplate()->OpenDocumentFile("", false);
  ASSERT_NE(chars, nullptr);
  const std::string acg = folder.PathOf("chars.acg");
  ASSERT_TRUE(chars->OnSaveDocument(acg));
  // The document is closed so that the count after opening the screen can only come from its link.
  chars->OnCloseDocument();
  ASSERT_EQ(Characters(), 0u);
  const std::string s = PutScreen("uses.asc", "chars.acg");
  ASSERT_NE(app->OpenDocumentFile(s), nullptr);
  EXPECT_EQ(Characters(), 1u);
}

}  // namespace
