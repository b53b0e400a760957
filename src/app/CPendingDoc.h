#pragma once
// A document type whose editor has not been built yet. It exists so the type's template is in
// its place, and says plainly that it cannot open its files.
#include <string>

#include "framework/CDocument.h"

namespace zq {

class CPendingDoc : public CDocument {
public:
  explicit CPendingDoc(std::string kindName) : m_kind(std::move(kindName)) {}
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  const std::string& Kind() const { return m_kind; }

  // "Screen files are not supported yet." and the like.
  static std::string NotSupportedText(const std::string& kind, const std::string& path);

private:
  std::string m_kind;
};

}  // namespace zq
