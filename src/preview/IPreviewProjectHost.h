#pragma once
// What the preview project asks of the application, and the preview bar it keeps up to date.
// The defaults stand for a program without palettes, documents, windows or target.
#include <array>
#include <cstdint>
#include <string>

#include "preview/PreviewSettings.h"

namespace zq {

// The preview settings bar as the project sees it.
class IPreviewBar {
public:
  virtual ~IPreviewBar() = default;
  // Bit 0 document lists, 0 or 2 values, 2 or 6 OBJ number lists, 1 working directory,
  // 7 environment file.
  virtual void Refresh(int /*flags*/) {}
};
IPreviewBar& NeutralPreviewBar();

// The kinds of file a preview source names.
enum class PreviewSourceKind { kCharacter, kScreen, kObj, kPalette };

// The application's state the project takes when it is initialised from it.
struct PreviewApplicationState {
  int tool = 32776;
  int penWidth = 1;
  int selectByCharUnit = 0;
  int eyedropper = 0;
  std::array<std::string, kSlotCount> sources;
  std::string environmentFile;
  std::string bgPalette;
  std::string objPalette;
  // The window defaults, grid colours and animation settings; the document-property options
  // are the project's own and are not taken.
  PreviewDisplayOptions display;
};

class IPreviewProjectHost {
public:
  virtual ~IPreviewProjectHost() = default;

  virtual bool MainFrameExists() { return false; }
  // Whether an open document of the kind has this path (without regard to case).
  virtual bool IsDocumentOpen(PreviewSourceKind /*kind*/, const std::string& /*path*/) { return false; }
  // The path of the palette bar's current palette ("" without palettes).
  virtual std::string CurrentPalettePath() { return std::string(); }

  // The application's preview source paths (slots of the slot mask) and palette paths
  // (0 BG, 1 OBJ), and its environment file.
  virtual void SetApplicationSource(int /*slot*/, const std::string& /*path*/) {}
  virtual void SetApplicationPalette(int /*which*/, const std::string& /*path*/) {}
  virtual void SetApplicationEnvironmentFile(const std::string& /*path*/) {}
  virtual PreviewApplicationState ApplicationState() { return PreviewApplicationState(); }
  // The full transfer of the masked slots.
  virtual void SendPreview(uint32_t /*mask*/) {}
  // The folder of the running program ("" when unknown).
  virtual std::string ProgramFolder() { return std::string(); }
};
IPreviewProjectHost& NeutralPreviewProjectHost();

}  // namespace zq
