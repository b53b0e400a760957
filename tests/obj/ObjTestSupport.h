#pragma once
// Shared by the OBJ tests: an application link with character documents kept by path, and
// small builders for entries and files.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charedit/CCadDoc.h"
#include "common/PathRules.h"
#include "framework/CScriptedPlatform.h"
#include "obj/CObjDoc.h"
#include "obj/ObjServices.h"
#include "support/TempFolder.h"

namespace zq::test {

// OBJ documents made with Services() report to it.
class FakeObjLink : public ICharacterDocuments,
                    public IDocumentEvents,
                    public IEditorSettings,
                    public IPreviewServices,
                    public IObjEvents {
public:
  FakeObjLink() = default;
  FakeObjLink(const FakeObjLink&) = delete;
  FakeObjLink& operator=(const FakeObjLink&) = delete;

  // The roles bound to this stand-in (as the application's template would hand them over).
  ObjServices Services() { return ObjServices().Bind(*this); }

  // A 4-bit character document (kind 2) known under `path`.
  CCadDoc& AddCharacters(const std::string& path, int kind = 2) {
    auto doc = std::make_unique<CCadDoc>();
    doc->CreateNew(kind);
    CCadDoc& ref = *doc;
    docs[path] = std::move(doc);
    return ref;
  }

  CCadDoc* FindCharacterDocument(const std::string& path) override {
    for (auto& [p, d] : docs)
      if (PathEqualNoCase(p, path)) return d.get();
    return nullptr;
  }
  std::vector<std::string> CharacterDocumentPaths() override {
    std::vector<std::string> out;
    for (auto& [p, d] : docs) out.push_back(p);
    return out;
  }
  void OpenCharacterDocument(const std::string& path) override { opened.push_back(path); }
  bool RenderCharacter(const std::string& path, int number, int colorMode, uint8_t pixels[64]) override {
    ++renders;
    return ICharacterDocuments::RenderCharacter(path, number, colorMode, pixels);
  }
  bool IgnoreDocumentProperties() override { return previewActive; }
  std::string PreviewBankPath(int bank) override { return previewBanks[bank & 1]; }
  void SetPreviewBankPath(int bank, const std::string& path) override { previewBanks[bank & 1] = path; }
  bool PreviewAllowsRemap(const std::string&) override { return previewAllowsRemap; }
  int RelatedRenumbering() override { return renumberOption; }
  void RequestObjUpdate(CObjDoc&) override { ++objUpdates; }
  void DocumentContentsChanged(CObjDoc&) override { ++contentsChanged; }
  void FileRenamed(const std::string& o, const std::string& n) override { renamed.push_back(o + ">" + n); }
  void SetPreviewObjSource(int slot, const std::string& path) override { objSources[slot] = path; }

  std::map<std::string, std::unique_ptr<CCadDoc>> docs;
  std::vector<std::string> opened;
  std::vector<std::string> renamed;
  std::map<int, std::string> objSources;
  std::string previewBanks[2];
  bool previewActive = false;
  bool previewAllowsRemap = false;
  int renumberOption = 0;
  int renders = 0;
  int objUpdates = 0;
  int contentsChanged = 0;
};

inline ObjEntry Entry(int charNo, int x, int y, int widthCode = 0, int heightCode = 0) {
  ObjEntry e;
  e.charNo = uint16_t(charNo);
  e.x = x;
  e.y = y;
  e.sizeCode = SizeCode::Make(widthCode, heightCode).value;
  return e;
}

// A document with `count` sequences (0 .. count-1), each holding one entry whose character
// number is the sequence number.
inline void FillSequences(CObjDoc& doc, int count) {
  while (doc.SequenceCount() < count) doc.AddSequence();
  for (int n = 0; n < count; ++n) doc.AppendEntry(n, Entry(n, 0, 0), 0, 0);
}

}  // namespace zq::test
