#pragma once
// A preview described by a ".dpw" project file for the command line: its key rows carry the
// working set's preview keys ("C0 = title.acg/0", "S0 = title.asc/28,1", "Bm = 0", ...), and
// every source named is loaded from disk, so the editor's transfer can send it as the editor
// would. Relative paths are taken from the working folder ("Wd"), itself taken from the
// project file's folder.
#include <memory>
#include <string>
#include <vector>

#include "cli/CliDocuments.h"
#include "obj/CObjDoc.h"
#include "preview/ITransferSources.h"
#include "preview/PreviewSettings.h"
#include "screen/CScrDoc.h"

namespace zq::cli {

class CliPreview : public ITransferSources {
public:
  // Reads the project file and loads every source it names; false after a message naming
  // the file that failed.
  bool Load(const std::string& projectPath);

  const PreviewSettings& Settings() const { return m_settings; }

  CCadDoc* FindCharacterSource(const std::string& path) override { return m_documents.FindCharacterDocument(path); }
  CScrDoc* FindScreenSource(const std::string& path) override;
  CObjDoc* FindObjSource(const std::string& path) override;
  const PaletteSet* FindPreviewPalette(const std::string& path) override;

private:
  bool LoadSource(const std::string& path);

  PreviewSettings m_settings;
  CliDocuments m_documents;
  std::vector<std::unique_ptr<CScrDoc>> m_screens;
  std::vector<std::unique_ptr<CObjDoc>> m_objs;
  std::vector<std::unique_ptr<CDclTypeDoc>> m_palettes;
};

}  // namespace zq::cli
