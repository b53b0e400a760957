#pragma once
// The preview role: the preview project's sources and links, the target's live updates. The
// defaults have no preview project and no target connected.
#include <cstdint>
#include <string>

#include "common/ByteOrder.h"

namespace zq {

class IPreviewServices {
public:
  virtual ~IPreviewServices() = default;

  // ---- live updates
  // Bit b set for every preview character block b that shows this file while the target is
  // connected (exact path comparison); 0 otherwise.
  virtual uint32_t PreviewMask(const std::string& /*path*/) { return 0; }
  // Bit k for every screen block k that shows the screen with exactly this path; 0 while the
  // target is not connected.
  virtual uint32_t PreviewScreenMask(const std::string& /*screenPath*/) { return 0; }
  // A finished live update packet for the target link.
  virtual void SendLiveUpdate(const Bytes& /*packet*/) {}

  // ---- sources
  // Puts a character file into preview slot 0-3 (background blocks) or 4 (OBJ).
  virtual void SetPreviewCharacterSource(int /*slot*/, const std::string& /*path*/) {}
  // The preview project's screen source n (0-3) becomes `path`, with the preview bar refreshed.
  virtual void SetPreviewScreenSource(int /*n*/, const std::string& /*path*/) {}
  // Slot 0 to 3 of the preview project's OBJ sources.
  virtual void SetPreviewObjSource(int /*slot*/, const std::string& /*path*/) {}

  // ---- the option "Ignore property of all documents"
  // While it is on, links and palettes come from the preview project.
  virtual bool IgnoreDocumentProperties() { return false; }
  // The project's character banks 0 and 1 (the links of screens and OBJs while the option is on).
  virtual std::string PreviewBankPath(int /*slot*/) { return std::string(); }
  virtual void SetPreviewBankPath(int /*slot*/, const std::string& /*path*/) {}
  // Which bank (0 or 1) a screen's renumbering follows while the option is on; other values: none.
  virtual int PreviewBankChoice() { return 0; }
  // Whether a renumbering of `characterPath` applies to OBJ documents while the option is on.
  virtual bool PreviewAllowsRemap(const std::string& /*characterPath*/) { return false; }
  virtual std::string PreviewBgPalettePath() { return std::string(); }
  // Character documents: the project supplies the related palette's name and takes it.
  virtual bool PreviewSuppliesPalette() { return false; }
  virtual std::string PreviewPaletteName() { return std::string(); }
  virtual void SetPreviewPaletteName(const std::string& /*path*/) {}
};

IPreviewServices& NeutralPreviewServices();

}  // namespace zq
