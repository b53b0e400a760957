/*
 * Emulates a console over the sparse address space. Three windows (registers, palette and video
 * memory) are backed by ConsoleVideoState fields rather than pages, and all other addresses go to
 * CAddressSpace. Write splits a range with ForEachPiece and checks the memory cap for all
 * plain-memory pieces before writing anything. While running, writes that touch the register block
 * or the OBJ directory reload the matching state, and writes to the mailbox go to ApplyLivePacket.
 * Go starts only when a valid companion file sits at address 0 and then loads image, registers and
 * OBJ slots from memory. The public calls take m_mutex, and the helpers they call run under it.
 */
#include "console/CConsole.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/ByteOrder.h"
#include "common/TargetMap.h"
#include "console/CompanionFile.h"
#include "console/LivePacket.h"
#include "console/ObjBlock.h"

namespace zq::console {

using namespace zq::target;

namespace {

struct AreaSpan {
  uint32_t start;
  uint32_t size;
  int area;  // CConsole::Area as int, to keep the table free of the private type
};

// Area numbers run 1 to 3, and a piece outside all three gets 0, meaning plain memory; the first
// span containing an address wins.
constexpr AreaSpan kAreas[] = {
    {kConsoleRegisters, kConsoleRegistersSize, 1},
    {kConsolePalette, kConsolePaletteSize, 2},
    {kConsoleVideoMemory, kVideoMemorySize, 3},
};

// MemoryWriteFits counts new pages separately for each memory piece and relies on these
// page-aligned starts.
static_assert(kConsoleRegisters % CAddressSpace::kPageBytes == 0 && kConsolePalette % CAddressSpace::kPageBytes == 0 &&
              kConsoleVideoMemory % CAddressSpace::kPageBytes == 0);

constexpr uint32_t kRegisterBlockStart = kDisplayControl;
// The editor's register block runs from 0x08100000 to 0x08100056, with BG control 8 bytes in and
// effect words 0x40 in; RegisterWord uses the same offsets inside the console's register area.
constexpr uint32_t kRegisterBlockEnd = kEffectWords + 2 * kEffectWordCount;
constexpr uint32_t kBgControlOffset = kBgControl - kDisplayControl;
constexpr uint32_t kEffectOffset = kEffectWords - kDisplayControl;

// Splits [address, address + size) into pieces that each lie in one area (or in plain memory)
// and calls f(area, address, offset in the source) for each.
template <class F>
void ForEachPiece(uint32_t address, size_t size, F&& f) {
  uint64_t at = address, end = uint64_t(address) + size;
  while (at < end) {
    uint64_t pieceEnd = end;
    int area = 0;
    uint32_t areaOffset = uint32_t(at);
    for (const AreaSpan& s : kAreas) {
      uint64_t sEnd = uint64_t(s.start) + s.size;
      if (at >= s.start && at < sEnd) {
        area = s.area;
        areaOffset = uint32_t(at - s.start);
        pieceEnd = std::min(end, sEnd);
        break;
      }
      // Outside every area, a piece ends at the nearest area start above it: 0x20 bytes at
      // 0x04FFFFF0 give 0x10 plain-memory bytes, then palette offsets 0 to 0xF.
      if (s.start > at) pieceEnd = std::min<uint64_t>(pieceEnd, s.start);
    }
    // For plain memory, the area offset passed on is the address itself.
    f(area, uint32_t(at), areaOffset, size_t(at - address), size_t(pieceEnd - at));
    at = pieceEnd;
  }
}

// The register word holding byte `offset` of the register area, or null for an unused offset.
template <class State>
auto RegisterWord(State& s, uint32_t offset) -> decltype(&s.displayControl) {
  // For example, offset 0x0A is bgControl[1], while offset 4 matches nothing, so it reads as 0 and
  // writes to it are dropped.
  if (offset < 2) return &s.displayControl;
  if (offset >= kBgControlOffset && offset < kBgControlOffset + 2 * kBgCount)
    return &s.bgControl[(offset - kBgControlOffset) / 2];
  if (offset >= kEffectOffset && offset < kEffectOffset + 2 * kEffectWordCount)
    return &s.effectWords[(offset - kEffectOffset) / 2];
  return nullptr;
}

void SetWordByte(uint16_t& word, uint32_t byteIndex, uint8_t v) {
  // An odd byte index is the high byte, as in a little-endian word.
  word = byteIndex % 2 ? uint16_t((word & 0x00FF) | (v << 8)) : uint16_t((word & 0xFF00) | v);
}
uint8_t WordByte(uint16_t word, uint32_t byteIndex) { return uint8_t(byteIndex % 2 ? word >> 8 : word); }

void LoadWords(const uint8_t* bytes, uint16_t* words, size_t count) {
  for (size_t i = 0; i < count; ++i) words[i] = GetLE16(bytes + 2 * i);
}

}  // namespace

CConsole::CConsole(size_t memoryCapBytes) : m_memory(memoryCapBytes), m_state(std::make_unique<ConsoleVideoState>()) {}

bool CConsole::MemoryWriteFits(uint32_t address, const uint8_t* data, size_t size) {
  // The console areas start on page boundaries, so the memory pieces never share a page.
  size_t pages = 0;
  // Only plain-memory pieces can allocate pages, because area pieces are held in m_state.
  ForEachPiece(address, size, [&](int area, uint32_t at, uint32_t, size_t from, size_t n) {
    if (area == 0) pages += m_memory.NewPages(at, data + from, n);
  });
  // The cap is tested once for the whole write, so a write refused here changes neither memory nor
  // areas.
  return m_memory.AllocatedBytes() + pages * CAddressSpace::kPageBytes <= m_memory.CapBytes();
}

bool CConsole::Write(uint32_t address, const void* data, size_t size) {
  if (!RangeFits(address, size)) return false;
  auto src = static_cast<const uint8_t*>(data);
  std::lock_guard lock(m_mutex);
  if (!MemoryWriteFits(address, src, size)) return false;
  bool ok = true, consoleTouched = false;  // after the check above, memory pieces cannot fail
  ForEachPiece(address, size, [&](int area, uint32_t at, uint32_t offset, size_t from, size_t n) {
    if (area == 0) {
      ok = m_memory.Write(at, src + from, n) && ok;
    } else {
      WriteArea(Area(area), offset, src + from, n);
      consoleTouched = true;
    }
  });
  if (!ok) return false;
  // A direct write into a console area counts as a change even before Go.
  bool changed = consoleTouched;
  // Before Go, writes to the editor's areas only sit in memory; Go loads them later.
  if (m_state->running) {
    if (RangesOverlap(address, size, kRegisterBlockStart, kRegisterBlockEnd - kRegisterBlockStart)) {
      LoadRegisters();
      changed = true;
    }
    if (RangesOverlap(address, size, kObjDirectory, kObjAreaEnd - kObjDirectory)) {
      LoadObjSlots();
      changed = true;
    }
    // Only a write that starts exactly at kMailbox is a packet, and its bytes have also been
    // stored in memory above.
    if (address == kMailbox && size) {
      ApplyLivePacket(m_state->videoMemory.data(), m_state->videoMemory.size(), src, size);
      changed = true;
    }
  }
  if (changed) Changed();
  return true;
}

bool CConsole::Read(uint32_t address, void* out, size_t size) const {
  auto dst = static_cast<uint8_t*>(out);
  if (!RangeFits(address, size)) {
    if (size) std::memset(dst, 0, size);
    return false;
  }
  std::lock_guard lock(m_mutex);
  // The range was checked above, so the memory piece reads cannot fail.
  ForEachPiece(address, size, [&](int area, uint32_t at, uint32_t offset, size_t from, size_t n) {
    if (area == 0)
      m_memory.Read(at, dst + from, n);
    else
      ReadArea(Area(area), offset, dst + from, n);
  });
  return true;
}

void CConsole::WriteArea(Area area, uint32_t offset, const uint8_t* data, size_t size) {
  ConsoleVideoState& s = *m_state;
  switch (area) {
    case Area::VideoMemory: std::memcpy(s.videoMemory.data() + offset, data, size); break;
    case Area::Palette:
      for (size_t i = 0; i < size; ++i) {
        uint32_t o = uint32_t(offset + i);
        // Offsets below kPaletteBytes are BG colours and the rest are OBJ colours: offset 0x201 is
        // the high byte of objPalette[0].
        uint16_t& word = o < kPaletteBytes ? s.bgPalette[o / 2] : s.objPalette[(o - kPaletteBytes) / 2];
        SetWordByte(word, o, data[i]);
      }
      break;
    case Area::Registers:
      for (size_t i = 0; i < size; ++i)
        if (uint16_t* word = RegisterWord(s, uint32_t(offset + i))) SetWordByte(*word, uint32_t(offset + i), data[i]);
      break;
    case Area::Memory: break;
  }
}

void CConsole::ReadArea(Area area, uint32_t offset, uint8_t* out, size_t size) const {
  const ConsoleVideoState& s = *m_state;
  switch (area) {
    case Area::VideoMemory: std::memcpy(out, s.videoMemory.data() + offset, size); break;
    case Area::Palette:
      for (size_t i = 0; i < size; ++i) {
        uint32_t o = uint32_t(offset + i);
        out[i] = WordByte(o < kPaletteBytes ? s.bgPalette[o / 2] : s.objPalette[(o - kPaletteBytes) / 2], o);
      }
      break;
    case Area::Registers:
      for (size_t i = 0; i < size; ++i) {
        const uint16_t* word = RegisterWord(s, uint32_t(offset + i));
        out[i] = word ? WordByte(*word, uint32_t(offset + i)) : 0;
      }
      break;
    case Area::Memory: break;
  }
}

bool CConsole::CompanionPresent() const {
  uint8_t header[kCompanionHeaderSize];
  // The header gives the body size; the whole file is then read again for the full check.
  m_memory.Read(kCompanionAddress, header, sizeof header);
  auto h = ParseCompanionHeader(header, sizeof header);
  if (!h) return false;
  std::vector<uint8_t> file(kCompanionHeaderSize + h->bodySize);
  m_memory.Read(kCompanionAddress, file.data(), file.size());
  return IsCompanionProgram(file.data(), file.size());
}

void CConsole::LoadImage() {
  ConsoleVideoState& s = *m_state;
  // The preview image starts with kVideoMemorySize bytes of video memory, and the BG and OBJ
  // palettes follow at kImageBgPalette.
  m_memory.Read(kPreviewImage, s.videoMemory.data(), kVideoMemorySize);
  uint8_t palettes[2 * kPaletteBytes];
  m_memory.Read(kPreviewImage + kImageBgPalette, palettes, sizeof palettes);
  LoadWords(palettes, s.bgPalette.data(), kPaletteColours);
  LoadWords(palettes + kPaletteBytes, s.objPalette.data(), kPaletteColours);
}

void CConsole::LoadRegisters() {
  ConsoleVideoState& s = *m_state;
  // 86 bytes, from displayControl through the last effect word; bytes between the words are read
  // but not used.
  uint8_t block[kRegisterBlockEnd - kRegisterBlockStart];
  m_memory.Read(kRegisterBlockStart, block, sizeof block);
  s.displayControl = GetLE16(block);
  LoadWords(block + kBgControlOffset, s.bgControl.data(), kBgCount);
  LoadWords(block + kEffectOffset, s.effectWords.data(), kEffectWordCount);
}

void CConsole::LoadObjSlots() { m_state->objSlots = DecodeObjDirectory(m_memory); }

bool CConsole::Go() {
  std::lock_guard lock(m_mutex);
  // Nothing starts unless a valid companion file is at address 0.
  if (!CompanionPresent()) return false;
  m_state->running = true;
  LoadImage();
  LoadRegisters();
  LoadObjSlots();
  Changed();
  return true;
}

// The argument is ignored, and only the video state is cleared: memory, including the companion
// file and the preview image, stays for a later Go.
void CConsole::Reset(int32_t) {
  std::lock_guard lock(m_mutex);
  m_state->Clear();
  Changed();
}

bool CConsole::SoftReset() {
  std::lock_guard lock(m_mutex);
  // Reloads from memory, replacing anything that direct area writes or live packets changed in the
  // state.
  if (!m_state->running) return false;
  LoadImage();
  LoadRegisters();
  LoadObjSlots();
  Changed();
  return true;
}

bool CConsole::Running() const {
  std::lock_guard lock(m_mutex);
  return m_state->running;
}

void CConsole::ReadState(const std::function<void(const ConsoleVideoState&)>& reader) const {
  std::lock_guard lock(m_mutex);
  // reader runs with m_mutex held, so the reference it receives is only meaningful during the
  // call.
  reader(*m_state);
}

ConsoleVideoState CConsole::Snapshot() const {
  std::lock_guard lock(m_mutex);
  // Returns a copy taken under the lock, for callers that need the state after the lock is
  // released.
  return *m_state;
}

size_t CConsole::MemoryBytes() const {
  std::lock_guard lock(m_mutex);
  // Counts memory pages only; the console areas live in m_state and are not included.
  return m_memory.AllocatedBytes();
}

}  // namespace zq::console
