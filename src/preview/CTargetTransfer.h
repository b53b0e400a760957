#pragma once
// The transfer to the development unit: the link, whether it is connected and has been sent
// data, the device chosen, the thirteen preview source paths and two palette paths of the
// application, and the transfers themselves (the companion program, the full preview, the OBJ
// blocks, the register blocks, live updates). Documents and palettes are found through
// ITransferSources; the display settings come from the preview project's settings.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/ByteOrder.h"
#include "preview/CTargetLink.h"
#include "preview/ITransferSources.h"
#include "preview/PreviewSettings.h"

namespace zq {

class CTargetTransfer {
public:
  static constexpr const char* kCompanionFile = "zqztrcad.com";
  static constexpr const char* kMsgCompanionNotFound = "[zqztrcad.com] is not found.\n";
  static constexpr const char* kCompanionCaption = "[ZQ-ZTR-CAD.exe]";
  // The companion program must fit below the unit's register area; no real one is near this.
  static constexpr size_t kLargestCompanionFile = 16u << 20;
  // How many devices the search lists at most.
  static constexpr size_t kDeviceCapacity = 64;
  static constexpr int kStartWaitSeconds = 3;

  using LinkFactory = std::function<std::unique_ptr<CTargetLink>()>;
  using Wait = std::function<void(int seconds)>;

  explicit CTargetTransfer(ITransferSources& sources);
  ~CTargetTransfer();
  CTargetTransfer(const CTargetTransfer&) = delete;
  CTargetTransfer& operator=(const CTargetTransfer&) = delete;

  // The folder of the program: the library is looked for there first, the companion file
  // only there.
  void SetProgramFolder(std::string folder) { m_programFolder = std::move(folder); }
  const std::string& ProgramFolder() const { return m_programFolder; }
  // How Connect makes its link (by default the library from the program's folder, then by
  // name).
  void SetLinkFactory(LinkFactory factory) { m_linkFactory = std::move(factory); }
  // The display settings to send (null: the reset values).
  void SetSettings(const PreviewSettings* settings) { m_settings = settings; }
  // How the start of the companion program waits for the unit (by default the wall clock).
  void SetWait(Wait wait) { m_wait = std::move(wait); }

  // ---- connecting
  // Makes a new link, chooses a device and opens it; true when connected (also when it
  // already was). A missing library, no device or a refused open leave it unconnected,
  // without a message. A device given opens that one instead of asking.
  bool Connect(std::optional<TargetDeviceId> device = std::nullopt);
  // The device to open: the one chosen in the list when two or more answer, else (-1, -1).
  static TargetDeviceId ChooseDevice(CTargetLink& link);
  // Closes the device and unloads the library.
  void Disconnect();
  bool Connected() const { return m_connected; }
  bool DataSent() const { return m_dataSent; }
  const TargetDeviceId& Device() const { return m_device; }
  CTargetLink* Link() const { return m_link.get(); }

  // ---- the application's preview paths: slots of the slot mask (0-12), palettes 0 BG, 1 OBJ
  const std::string& SourcePath(int slot) const;
  void SetSourcePath(int slot, const std::string& path);
  const std::string& PalettePath(int which) const { return which == 0 ? m_bgPalette : m_objPalette; }
  void SetPalettePath(int which, const std::string& path);
  // Every source path equal to the old one (without regard to case) takes the new one.
  void RenameSources(const std::string& oldPath, const std::string& newPath);

  // ---- transfers (each does nothing while unconnected)
  // Reads the companion file, resets the unit, writes the start-up registers, the file, the
  // start-up picture and an empty OBJ directory, and starts it. False after a message when
  // the file cannot be read; false without one while unconnected.
  bool StartCompanionProgram();
  // The full transfer of the masked slots (bits 0-4 character banks, 5-8 screens, 9-12 OBJ
  // slots, 13 and 14 the palettes; all bits: everything). Slots outside the mask keep what
  // was last sent for them.
  void SendPreview(uint32_t mask);
  // The display control, background control and effect words (after the first preview).
  void WriteRegisterBlocks();
  // Rebuilds the OBJ blocks when `path` is exactly the OBJ source's path.
  void SendObjUpdate(const std::string& path);
  // A live update packet, once the first preview has been sent.
  void SendLiveUpdate(const uint8_t* data, size_t length);
  void SendLiveUpdate(const Bytes& packet) { SendLiveUpdate(packet.data(), packet.size()); }

  // Bit b for character block b of every character source equal to `path` byte for byte; 0
  // while unconnected.
  uint32_t CharacterMask(const std::string& path) const;
  // Bit k for screen block k of every screen source equal to `path` byte for byte; 0 while
  // unconnected.
  uint32_t ScreenMask(const std::string& path) const;

  // The image as last sent (zeros before the first preview), kImageBufferSize bytes.
  const Bytes& LastImage() const { return m_image; }

private:
  // What one slot put into the image when it was last rebuilt.
  struct Part {
    uint32_t offset = 0;
    Bytes data;
  };
  const PreviewSettings& Settings() const;
  Part BuildPart(int slot) const;
  void WriteObjBlocks(uint32_t slotMask);
  void WaitForTarget(int seconds);

  ITransferSources& m_sources;
  std::string m_programFolder;
  LinkFactory m_linkFactory;
  const PreviewSettings* m_settings = nullptr;
  Wait m_wait;

  std::unique_ptr<CTargetLink> m_link;
  bool m_connected = false;
  bool m_dataSent = false;
  TargetDeviceId m_device;
  std::array<std::string, kSlotCount> m_sourcePaths;
  std::string m_bgPalette;
  std::string m_objPalette;

  Bytes m_image;
  // Character banks, screens (slots 0-8), then the BG and OBJ palettes.
  std::array<Part, 11> m_parts;
  std::array<bool, 4> m_objSent{};
};

}  // namespace zq
