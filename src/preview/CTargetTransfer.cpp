/*
 * Drives the development unit through a CTargetLink. Connect makes the link and opens a device,
 * StartCompanionProgram loads and starts the companion program, and SendPreview rebuilds the
 * masked slots' parts, then writes the whole image, the OBJ blocks and the register words. Slots
 * outside the mask reuse their stored parts. Register writes and live updates wait until the first
 * SendPreview sets m_dataSent.
 */
#include "preview/CTargetTransfer.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/StartupPicture.h"
#include "common/TargetMap.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "preview/CTargetChoiceDlg.h"
#include "preview/PreviewRegisters.h"

namespace zq {

using namespace target;

namespace {

// Indices into m_parts, after the nine parts of slots 0-8; SendPreview rebuilds them on mask bits
// 13 and 14.
constexpr int kPartBgPalette = 9, kPartObjPalette = 10;

bool AnyObjShown(const PreviewSettings& s) {
  return std::any_of(s.objEnabled.begin(), s.objEnabled.end(), [](int e) { return e != 0; });
}

// The palette as the target's 256 colour words.
Bytes PaletteWords(const PaletteSet& set) {
  Bytes words(kPaletteBytes, 0);
  for (int i = 0; i < PaletteSet::kEntries; ++i) PutLE16(words.data() + i * 2, PackColor15(set[size_t(i)]));
  return words;
}

}  // namespace

CTargetTransfer::CTargetTransfer(ITransferSources& sources) : m_sources(sources), m_image(kImageBufferSize, 0) {}

CTargetTransfer::~CTargetTransfer() = default;

const PreviewSettings& CTargetTransfer::Settings() const {
  // Stands in while no settings are set; m_settings is not owned, so its owner must keep it alive.
  static const PreviewSettings reset;
  return m_settings ? *m_settings : reset;
}

// ---------------------------------------------------------------------------------------------
// Connecting

bool CTargetTransfer::Connect(std::optional<TargetDeviceId> device) {
  if (m_connected) return true;
  // An existing connection returns at once. Otherwise the old link is destroyed first, closing its
  // device and unloading its library before another is made.
  m_link.reset();
  m_link = m_linkFactory ? m_linkFactory() : std::make_unique<CTargetLink>(CTargetLink::Candidates(m_programFolder));
  if (!m_link) return false;
  m_device = device ? *device : ChooseDevice(*m_link);
  if (m_link->Open(m_device.first, m_device.second) == 0) {
    m_connected = true;
  } else {
    // A failed open drops the link, so Link() returns null while unconnected.
    m_link.reset();
  }
  return m_connected;
}

// Lists at most kDeviceCapacity devices from one search. Zero or one device gives the default id
// without a dialog; with two or more, cancelling or choosing no line also gives it.
TargetDeviceId CTargetTransfer::ChooseDevice(CTargetLink& link) {
  std::vector<TargetDeviceId> devices;
  TargetDeviceId id;
  if (const ZTRHandle search = link.FindFirst(id)) {
    devices.push_back(id);
    while (devices.size() < kDeviceCapacity && link.FindNext(search, id)) devices.push_back(id);
    link.FindClose(search);
  }
  if (devices.size() < 2) return TargetDeviceId();
  CTargetChoiceDlg dlg(std::move(devices));
  if (Platform().RunDialog(dlg) != IDOK) return TargetDeviceId();
  return dlg.Chosen();
}

void CTargetTransfer::Disconnect() {
  m_link.reset();
  m_connected = false;
}

// ---------------------------------------------------------------------------------------------
// The application's paths

const std::string& CTargetTransfer::SourcePath(int slot) const {
  // An out-of-range slot gets this static empty string, which stays valid for the whole run.
  static const std::string none;
  return slot >= 0 && slot < kSlotCount ? m_sourcePaths[size_t(slot)] : none;
}

void CTargetTransfer::SetSourcePath(int slot, const std::string& path) {
  if (slot >= 0 && slot < kSlotCount) m_sourcePaths[size_t(slot)] = path;
}

void CTargetTransfer::SetPalettePath(int which, const std::string& path) {
  if (which == 0) m_bgPalette = path;
  if (which == 1) m_objPalette = path;
}

void CTargetTransfer::RenameSources(const std::string& oldPath, const std::string& newPath) {
  for (std::string& s : m_sourcePaths)
    if (!s.empty() && PathEqualNoCase(s, oldPath)) s = newPath;
}

// One path used by several banks sets several bits: banks 0 and 2 on blocks 1 and 3 give 0b1010. A
// block outside 0-31 sets no bit.
uint32_t CTargetTransfer::CharacterMask(const std::string& path) const {
  if (!m_connected || path.empty()) return 0;
  const PreviewSettings& s = Settings();
  uint32_t mask = 0;
  for (int bank = 0; bank < 5; ++bank) {
    const int block = s.characterBlocks[size_t(bank)];
    if (m_sourcePaths[size_t(kSlotCharacter0 + bank)] == path && block >= 0 && block < 32) mask |= 1u << block;
  }
  return mask;
}

uint32_t CTargetTransfer::ScreenMask(const std::string& path) const {
  if (!m_connected || path.empty()) return 0;
  const PreviewSettings& s = Settings();
  uint32_t mask = 0;
  for (int n = 0; n < 4; ++n)
    if (m_sourcePaths[size_t(kSlotScreen0 + n)] == path) mask |= 1u << (unsigned(s.screenBlocks[size_t(n)]) & 31u);
  return mask;
}

// ---------------------------------------------------------------------------------------------
// The companion program

void CTargetTransfer::WaitForTarget(int seconds) {
  if (m_wait) {
    m_wait(seconds);
    return;
  }
  // Whole seconds of the wall clock, as the unit counts its start.
  const std::time_t start = std::time(nullptr);
  while (std::time(nullptr) - start < seconds) ::usleep(50 * 1000);
}

bool CTargetTransfer::StartCompanionProgram() {
  if (!m_connected || !m_link) return false;
  std::string folder = m_programFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string path = folder + kCompanionFile;
  Bytes program;
  bool tooLarge = false;
  std::string error;
  // NotFound shows the fixed companion message. Any other failure names the path, with a size
  // message instead of the reader's error when the file was too large.
  switch (ReadWholeFileAtMost(path, kLargestCompanionFile, program, tooLarge, &error)) {
    case ReadResult::Ok: break;
    case ReadResult::NotFound:
      Platform().MessageBox(kMsgCompanionNotFound, kCompanionCaption, MB_OK | MB_ICONERROR);
      return false;
    case ReadResult::Failed:
      ReportOpenFailure(path, tooLarge ? std::string("The file is too large to be the companion program.") : error);
      return false;
  }

  // The unit is reset and given time before any write. Go comes last, after the registers, code,
  // picture and directory are written.
  m_link->Reset(1);
  WaitForTarget(kStartWaitSeconds);
  uint8_t display[2], bg[8] = {};
  PutLE16(display, 0x0100);  // BG0 on, mode 0
  PutLE16(bg, 0x0084);       // BG0: character block 1, 256 colours, screen block 0
  m_link->Write(display, kDisplayControl, sizeof display);
  m_link->Write(bg, kBgControl, sizeof bg);
  m_link->Write(program.data(), kCompanionAddress, uint32_t(program.size()));
  const Bytes& picture = StartupPicture();
  m_link->Write(picture.data(), kPreviewImage, kImageSize);
  const uint8_t directory[16] = {};
  m_link->Write(directory, kObjDirectory, sizeof directory);
  m_link->Go();
  // m_dataSent stays false, so register writes and live updates still wait for the first
  // SendPreview.
  return true;
}

// ---------------------------------------------------------------------------------------------
// The preview

CTargetTransfer::Part CTargetTransfer::BuildPart(int slot) const {
  // Builds one m_parts entry. A hidden layer, an out-of-range block or a source that gives no data
  // leaves the part empty, so it adds nothing to the image.
  const PreviewSettings& s = Settings();
  Part part;
  const auto place = [&part](int block, uint32_t blockBytes) {
    // The product is widened to 64 bits so a large block number cannot wrap into range; a start at
    // or past the buffer's end is refused.
    if (block < 0 || uint64_t(block) * blockBytes >= kImageBufferSize) return false;
    part.offset = uint32_t(block) * blockBytes;
    return true;
  };
  if (slot < kSlotScreen0) {
    const int bank = slot;
    const bool shown = bank < 4 ? s.bgEnabled[size_t(bank)] != 0 : AnyObjShown(s);
    Bytes data;
    if (shown && place(s.characterBlocks[size_t(bank)], kCharBlockBytes) &&
        m_sources.CharacterData(m_sourcePaths[size_t(slot)], data))
      part.data = std::move(data);
  } else if (slot < kSlotObj0) {
    const int n = slot - kSlotScreen0;
    Bytes data;
    if (s.bgEnabled[size_t(n)] && place(s.screenBlocks[size_t(n)], kScreenBlockBytes) &&
        m_sources.ScreenMap(m_sourcePaths[size_t(slot)], data))
      part.data = std::move(data);
  } else {
    const bool bg = slot == kPartBgPalette;
    if (bg ? s.bgPaletteEnabled : s.objPaletteEnabled)
      if (const PaletteSet* set = m_sources.FindPreviewPalette(bg ? m_bgPalette : m_objPalette)) {
        part.offset = bg ? kImageBgPalette : kImageObjPalette;
        part.data = PaletteWords(*set);
      }
  }
  // At offset buffer size minus 100, with 300 bytes, the last 200 are dropped, so the copy in
  // SendPreview stays inside the image.
  if (part.data.size() > kImageBufferSize - part.offset) part.data.resize(kImageBufferSize - part.offset);
  return part;
}

void CTargetTransfer::SendPreview(uint32_t mask) {
  if (!m_connected || !m_link) return;
  // Set before the writes below because WriteRegisterBlocks returns early while it is false.
  m_dataSent = true;
  // The image is made again from what every slot gives: the masked slots anew, the others as
  // they were last sent, in the order a full transfer writes them.
  const auto rebuild = [&](int part, int maskBit) {
    if (mask & (1u << maskBit)) m_parts[size_t(part)] = BuildPart(part);
  };
  for (int slot = 0; slot < kSlotObj0; ++slot) rebuild(slot, slot);
  if (mask & kMaskObjSlots) WriteObjBlocks(mask & kMaskObjSlots);
  rebuild(kPartBgPalette, 13);
  rebuild(kPartObjPalette, 14);

  Bytes image(kImageBufferSize, 0);
  // Parts are copied in array order onto zeros, so where two overlap the later one wins.
  for (const Part& p : m_parts) std::copy(p.data.begin(), p.data.end(), image.begin() + p.offset);
  WriteRegisterBlocks();
  m_link->SyncWrite(image.data(), kPreviewImage, kImageSize);
  m_link->SyncSoftReset();
  m_image = std::move(image);
}

// Zeroes the four directory words, then packs each enabled, wanted OBJ entry's block after
// kObjFirstBlockOffset and stores its offset in that entry's word. All entries use the one OBJ
// source path and differ only by OBJ number.
void CTargetTransfer::WriteObjBlocks(uint32_t slotMask) {
  const PreviewSettings& s = Settings();
  const uint8_t zeros[16] = {};
  m_link->SyncWrite(zeros, kObjDirectory, sizeof zeros);
  uint32_t offset = kObjFirstBlockOffset;
  for (int i = 0; i < 4; ++i) {
    // A slot outside the mask that already had a block is built again too: blocks hold
    // absolute addresses, and its place may have moved.
    const bool wanted = (slotMask & (1u << (kSlotObj0 + i))) || m_objSent[size_t(i)];
    // Cleared first so a skipped entry no longer counts as sent, and its directory word stays
    // zero.
    m_objSent[size_t(i)] = false;
    if (!s.objEnabled[size_t(i)] || !wanted) continue;
    Bytes block;
    if (!m_sources.BuildObjBlock(m_sourcePaths[kSlotObj0], s.objNumbers[size_t(i)], kObjDirectory + offset, block))
      continue;
    uint8_t word[4];
    PutLE32(word, offset);
    m_link->SyncWrite(word, kObjDirectory + 4u * uint32_t(i), sizeof word);
    if (!block.empty()) m_link->SyncWrite(block.data(), kObjDirectory + offset, uint32_t(block.size()));
    m_objSent[size_t(i)] = true;
    // Offsets advance by the block size rounded up to four: a 10-byte block moves the next one 12
    // bytes on.
    offset += (uint32_t(block.size()) + 3u) & ~3u;
  }
}

void CTargetTransfer::WriteRegisterBlocks() {
  // After the first preview, sends words taken from the current settings and sources.
  if (!m_connected || !m_dataSent || !m_link) return;
  const PreviewSettings& s = Settings();
  std::array<std::string, 5> banks;
  for (int b = 0; b < 5; ++b) banks[size_t(b)] = m_sourcePaths[size_t(kSlotCharacter0 + b)];
  uint8_t display[2], bg[8], effects[2 * kEffectWordCount];
  PutLE16(display, DisplayControlWord(s));
  for (int n = 0; n < 4; ++n) {
    PreviewScreenShape shape;
    const bool open = m_sources.ScreenShape(m_sourcePaths[size_t(kSlotScreen0 + n)], shape);
    PutLE16(bg + 2 * n, BgControlWord(s, n, open ? &shape : nullptr, banks));
  }
  const auto words = EffectWords(s);
  for (size_t i = 0; i < words.size(); ++i) PutLE16(effects + 2 * i, words[i]);
  m_link->SyncWrite(display, kDisplayControl, sizeof display);
  m_link->SyncWrite(bg, kBgControl, sizeof bg);
  m_link->SyncWrite(effects, kEffectWords, sizeof effects);
}

void CTargetTransfer::SendObjUpdate(const std::string& path) {
  if (!m_connected || !m_link || path.empty()) return;
  // Needs a byte-for-byte match, unlike RenameSources; all four OBJ entries are then rebuilt.
  if (path != m_sourcePaths[kSlotObj0]) return;
  WriteObjBlocks(kMaskObjSlots);
}

void CTargetTransfer::SendLiveUpdate(const uint8_t* data, size_t length) {
  // Null data or zero length sends nothing; otherwise the packet goes to the mailbox in one
  // synchronous write.
  if (!m_connected || !m_dataSent || !m_link || !data || length == 0) return;
  m_link->SyncWrite(data, kMailbox, uint32_t(length));
}

}  // namespace zq
