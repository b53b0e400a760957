#pragma once
// The template of palette documents: documents without frames or views (the palette bar
// shows them), opened with a wait cursor and counted as untitled when new.
#include "framework/CDocTemplate.h"

namespace zq {

class CPaletteDocTemplate : public CDocTemplate {
public:
  CPaletteDocTemplate(int resourceId, std::string docString, DocFactory doc)
      : CDocTemplate(resourceId, std::move(docString), std::move(doc), nullptr, nullptr) {}
  CDocument* OpenDocumentFile(const std::string& path, bool visible = true) override;
};

}  // namespace zq
