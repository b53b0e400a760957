// A new document only proposes a file name: Save asks for one even when a file of that name
// is in the working folder, and Try Again never loads that foreign file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "StartedAppTest.h"
#include "app/CCadApp.h"
#include "charedit/CCadDoc.h"
#include "common/PathRules.h"
#include "framework/CDocTemplate.h"
#include "framework/CScriptedPlatform.h"
#include "obj/CObjDoc.h"
#include "screen/CScrDoc.h"
#include "support/TempFolder.h"

using namespace zq;

namespace {

struct NeverSaved : test::StartedAppTest {
  NeverSaved() : StartedAppTest("zq-never-saved") {}
  std::unique_ptr<CObjDoc> obj;

  void TearDown() override {
    obj.reset();
    StartedAppTest::TearDown();
  }
};

struct Kind {
  const char* name;
  // A new document of the kind, as File New makes it.
  std::function<CDocument*(NeverSaved&)> make;
  // Try Again of the kind; nullptr when it has none.
  std::function<bool(CDocument&)> tryAgain;
};

const Kind kKinds[] = {
    {"character", [](NeverSaved& t) { return t.app->CharacterTemplate()->OpenDocumentFile("", false); },
     [](CDocument& d) { return static_cast<CCadDoc&>(d).TryAgain(); }},
    {"screen", [](NeverSaved& t) { return t.app->ScreenTemplate()->OpenDocumentFile("", false); },
     [](CDocument& d) { return static_cast<CScrDoc&>(d).TryAgain(); }},
    // OBJ windows are not built yet: the document stands alone.
    {"obj",
     [](NeverSaved& t) -> CDocument* {
       t.obj = std::make_unique<CObjDoc>();
       return t.obj->OnNewDocument() ? t.obj.get() : nullptr;
     },
     [](CDocument& d) { return static_cast<CObjDoc&>(d).ReloadFromDisk(); }},
    {"palette", [](NeverSaved& t) { return t.app->PaletteTemplate()->OpenDocumentFile("", false); }, nullptr},
};

}  // namespace

TEST_F(NeverSaved, SaveAsksForANameAndTryAgainKeepsTheDocumentBesideAFileOfItsProposedName) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    platform->QueueDialog(IDOK);  // the bank type of a new character document
    CDocument* doc = k.make(*this);
    ASSERT_NE(doc, nullptr);
    const std::string proposed = doc->GetPathName();
    ASSERT_FALSE(proposed.empty());
    EXPECT_FALSE(doc->HasFile());

    // An earlier run left a file of that name in the working folder.
    const Bytes foreign = {'n', 'o', 't', ' ', 'm', 'i', 'n', 'e'};
    ASSERT_TRUE(WriteFileAtomic(proposed, foreign));
    doc->SetModifiedFlag(true);

    platform->ClearMessages();
    const size_t asked = platform->FileRequests().size();
    platform->QueueFile("");  // the user cancels the Save As dialog
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(platform->FileRequests().size(), asked + 1) << "Save must ask for a name";
    Bytes now;
    ASSERT_EQ(ReadWholeFile(proposed, now), ReadResult::Ok);
    EXPECT_EQ(now, foreign);
    EXPECT_TRUE(doc->IsModified());

    if (k.tryAgain) {
      EXPECT_FALSE(k.tryAgain(*doc));
      ASSERT_EQ(platform->Messages().size(), 1u);
      EXPECT_NE(platform->Messages()[0].text.find("is not found."), std::string::npos);
      EXPECT_TRUE(doc->IsModified()) << "the document is kept as it was";
      EXPECT_EQ(doc->GetPathName(), proposed);
    }

    // Saving under a chosen name binds the document to its file: the next Save asks nothing.
    const std::string chosen = folder.PathOf(std::string("chosen-") + k.name + PathExtension(proposed));
    platform->QueueFile(chosen);
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(doc->HasFile());
    const size_t afterFirst = platform->FileRequests().size();
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_EQ(platform->FileRequests().size(), afterFirst);
    ASSERT_EQ(ReadWholeFile(proposed, now), ReadResult::Ok);
    EXPECT_EQ(now, foreign);
  }
}
