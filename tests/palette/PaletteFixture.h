/*
 * Gives each palette test a bar wired to a document template whose factory makes documents bound
 * to the recording link, so every broadcast from the bar or a document lands in one log. The
 * constructor passes the bar to SetPaletteBar and points the link's folder at the scratch
 * directory. The destructor closes every template document before passing null back. Members are
 * built in declaration order, so the scripted platform exists first and is destroyed last, and the
 * link exists before the template's factory can use it.
 */
#pragma once
// A palette bar with its document template, a recording application link and a scratch
// folder, on a scripted platform.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AtomicFile.h"
#include "common/ByteOrder.h"
#include "framework/CDocTemplate.h"
#include "framework/CScriptedPlatform.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteBarModel.h"
#include "palette/PaletteFile.h"
#include "palette/PaletteServices.h"
#include "support/PaletteTemplate.h"
#include "support/TempFolder.h"

namespace zq::test {

// The application's part: records the broadcasts, answers the two bar options.
struct RecordingLink : IPaletteServices, IDocumentEvents {
  // Binds the services to this object, so calls from documents and the bar arrive in the overrides
  // below.
  PaletteServices Services() { return PaletteServices().Bind(*this); }
  std::vector<std::string> log;
  bool selectNew = false;
  std::string folder;
  void PalettesChanged(CDclTypeDoc* p) override { log.push_back(p ? "changed" : "changed all"); }
  void RepointPalette(const std::string& o, const std::string& n) override {
    log.push_back("repoint " + o + " -> " + n);
  }
  void DocumentSetChanged() override { log.push_back("set changed"); }
  bool SelectNewPalettes() override { return selectNew; }
  std::string NewPaletteFolder() override { return folder; }
  // Counts exact matches only, so "changed" does not also count the "changed all" entries.
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += e == entry;
    return n;
  }
};

class PaletteFixture : public ::testing::Test {
protected:
  PaletteFixture()
      : tpl(
            kPaletteTemplateId, kPaletteDocString, [this] { return std::make_unique<CDclTypeDoc>(link.Services()); },
            nullptr, nullptr),
        dir(temp.Dir().string()) {
    SetPaletteBar(&bar);
    bar.SetServices(link.Services());
    bar.SetDocTemplate(&tpl);
    link.folder = dir;
  }
  ~PaletteFixture() override {
    // Runs before any member is destroyed, while the bar, link and platform still exist for the
    // closing documents.
    tpl.CloseAllDocuments();
    SetPaletteBar(nullptr);
  }

  std::string Path(const std::string& name) const { return dir + "/" + name; }

  // A palette file of `words` little-endian words, word i = f(i).
  template <typename F>
  std::string WriteWords(const std::string& name, size_t words, F f, size_t extraBytes = 0) {
    // Bytes past the words keep the 0xEE filler, so 255 words with one extra byte give a 511-byte
    // file.
    Bytes b(words * 2 + extraBytes, 0xEE);
    for (size_t i = 0; i < words; ++i) PutLE16(b.data() + 2 * i, uint16_t(f(i)));
    EXPECT_TRUE(WriteFileAtomic(Path(name), b));
    return Path(name);
  }

  CDclTypeDoc* Open(const std::string& path) { return bar.OpenPath(path); }

  CDclTypeDoc* NewTitled(const std::string& title) {
    CDclTypeDoc* d = bar.NewPalette();
    d->SetPathName(Path(title), false);
    return d;
  }

  ScopedScriptedPlatform platform;
  TempFolder temp;
  RecordingLink link;
  CPaletteBarModel bar;
  CDocTemplate tpl;
  std::string dir;
};

}  // namespace zq::test
