/*
 * Serves as both the character-document registry and the palette reader for ObjServices. The
 * constructor binds m_services to this object, so documents built from Services() find and open
 * linked banks through FindCharacterDocument and OpenCharacterDocument, and read palettes through
 * PaletteColors. Opened banks stay owned by m_characters until this object is destroyed, and
 * nothing removes them.
 */
#pragma once
// The application as zqcad plays it for screens and OBJs: linked character files are opened
// from disk as they are named, palettes are read from their files. Documents made with
// Services() report to it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charedit/CCadDoc.h"
#include "cli/CliFormat.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "obj/ObjServices.h"
#include "palette/CDclTypeDoc.h"

namespace zq::cli {

class CliDocuments : public ICharacterDocuments, public IPaletteServices {
public:
  CliDocuments() { m_services.Bind(*this); }
  CliDocuments(const CliDocuments&) = delete;
  CliDocuments& operator=(const CliDocuments&) = delete;

  const ObjServices& Services() const { return m_services; }

  CCadDoc* FindCharacterDocument(const std::string& path) override {
    for (auto& d : m_characters)
      if (PathEqualNoCase(d->GetPathName(), path)) return d.get();
    return nullptr;
  }
  std::vector<std::string> CharacterDocumentPaths() override {
    std::vector<std::string> out;
    for (auto& d : m_characters) out.push_back(d->GetPathName());
    return out;
  }
  void OpenCharacterDocument(const std::string& path) override {
    // Opening a path that is already held, compared without case, does nothing, so the same bank
    // is never loaded twice.
    if (FindCharacterDocument(path)) return;
    auto doc = std::make_unique<CCadDoc>();
    // On a failed open, OpenReported prints the message and the new document is dropped; callers
    // see the failure as FindCharacterDocument still returning null.
    if (!OpenReported(path, [&] { return doc->OnOpenDocument(path); })) return;
    doc->SetPathName(path, false);
    m_characters.push_back(std::move(doc));
  }
  bool PaletteColors(const std::string& path, std::array<uint32_t, 256>& colours) override {
    // An empty or missing path returns false, leaving colours untouched and m_paletteRead
    // unchanged.
    if (path.empty() || !FileExists(path)) return false;
    CDclTypeDoc palette;
    if (!palette.OpenPaletteFile(path)) return false;
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = palette.Color(i);
    // Once set, this flag stays true for the object's lifetime.
    m_paletteRead = true;
    return true;
  }

  bool PaletteRead() const { return m_paletteRead; }
  CCadDoc* FirstCharacters() { return m_characters.empty() ? nullptr : m_characters.front().get(); }

private:
  ObjServices m_services;
  std::vector<std::unique_ptr<CCadDoc>> m_characters;
  bool m_paletteRead = false;
};

}  // namespace zq::cli
