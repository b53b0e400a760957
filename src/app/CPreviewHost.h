#pragma once
// The application as the preview project and the transfer see it: its open documents and
// palette bar, its preview paths (kept by the transfer), its tool state and display options.
#include "preview/IPreviewProjectHost.h"
#include "preview/ITransferSources.h"

namespace zq {

class CCadApp;

class CPreviewHost : public IPreviewProjectHost, public ITransferSources {
public:
  explicit CPreviewHost(CCadApp& app) : m_app(app) {}

  // ---- IPreviewProjectHost
  bool MainFrameExists() override;
  bool IsDocumentOpen(PreviewSourceKind kind, const std::string& path) override;
  std::string CurrentPalettePath() override;
  void SetApplicationSource(int slot, const std::string& path) override;
  void SetApplicationPalette(int which, const std::string& path) override;
  void SetApplicationEnvironmentFile(const std::string& path) override;
  PreviewApplicationState ApplicationState() override;
  void SendPreview(uint32_t mask) override;
  std::string ProgramFolder() override;

  // ---- ITransferSources
  CCadDoc* FindCharacterSource(const std::string& path) override;
  CScrDoc* FindScreenSource(const std::string& path) override;
  CObjDoc* FindObjSource(const std::string& path) override;
  const PaletteSet* FindPreviewPalette(const std::string& path) override;

private:
  CCadApp& m_app;
};

}  // namespace zq
