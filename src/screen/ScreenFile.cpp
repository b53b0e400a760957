/*
 * Writes and reads the .asc screen file: the map entries first, in the order ScreenEntryIndex
 * gives for a version, then tagged chunks, with MODE, VER and END last so a reader finds them at a
 * fixed distance from the end. EncodeScreenFile builds the map and clear mask through
 * EncodeScreenMap, then appends the chunks. DecodeScreenFile reads the trailer first to learn the
 * mode and version, and checks the mode. It then places the map entries by that version's order
 * and walks the chunks after the map for the clear code, clear mask and link.
 */
#include "screen/ScreenFile.h"

#include <cstdio>
#include <cstring>

#include "common/Chunk.h"
#include "framework/ReadDocumentFile.h"

namespace zq {
namespace {

// The longest link text kept; a LINK chunk with longer text is dropped on reading.
constexpr size_t kMaxLinkText = 259;

// The largest map (rotation mode, 128 x 128 cells of one byte), its clear mask and every chunk
// written, with the longest link kept.
static_assert(kLargestAscFile >= 128 * 128 + (8 + 128 * 128 / 8) + (8 + kMaxLinkText + 1) + 10 + 12 + 16 + 8);

// Two bytes per cell in text mode, one in rotation mode; 64 x 64 in text mode gives 8192 bytes.
size_t MapBytes(int width, int height, bool rotation) { return size_t(width) * size_t(height) * (rotation ? 1 : 2); }

bool ParseVersion(const uint8_t* data, size_t size, int& version) {
  // Copying at most 63 bytes into a zeroed buffer keeps the text terminated for sscanf even when
  // the chunk holds no NUL.
  char text[64] = {};
  std::memcpy(text, data, size < sizeof text - 1 ? size : sizeof text - 1);
  int v = 0;
  // %i takes a leading 0 as octal, which still reads "ZQ-ASC03" as 3.
  if (std::sscanf(text, "ZQ-ASC%i", &v) != 1) return false;
  version = v;
  return true;
}

}  // namespace

bool IsAllowedScreenMode(int width, int height, bool rotation, int bitMode) {
  if (rotation) {
    return width == height && (width == 16 || width == 32 || width == 64 || width == 128) && bitMode == 3;
  }
  return (width == 32 || width == 64) && (height == 32 || height == 64) && (bitMode == 2 || bitMode == 3);
}

int ScreenEntryIndex(int version, bool forMask, int x, int y, int width, int height, bool rotation) {
  // Version 1 stores text-mode entries row-major but its mask in version 2 order. Version 2 puts
  // the left 32 columns of every row first, then the right ones. Version 3 uses the hardware
  // blocks. For 64 x 64, cell (5, 40) is 1285 in version 2 and 2309 in version 3.
  if (rotation) return y * width + x;
  if (version == 1 && !forMask) return y * width + x;
  if (version <= 2) return x < 32 ? y * 32 + x : (y + height) * 32 + (x - 32);
  return HardwareOrderIndex(x, y, width);
}

void EncodeScreenMap(const std::vector<ScrCell>& cells, int width, int height, bool rotation, const ScrCell& clearCode,
                     Bytes& out, Bytes* mask) {
  const size_t count = size_t(width) * size_t(height);
  // The map is appended after whatever out already holds; the indices below are relative to start.
  const size_t start = out.size();
  out.resize(start + MapBytes(width, height, rotation));
  // One mask bit per entry, rounded up to whole bytes, and the mask is rebuilt from zero.
  if (mask) mask->assign((count + 7) / 8, 0);
  uint8_t* map = out.data() + start;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const ScrCell& cell = cells[size_t(y) * size_t(width) + size_t(x)];
      // Always laid out in the current version's order, whatever version the cells were read from.
      const size_t k = size_t(ScreenEntryIndex(kScreenFileVersion, false, x, y, width, height, rotation));
      if (rotation) {
        map[k] = uint8_t(cell.Shown(clearCode).character & 0xFF);
      } else {
        PutLE16(map + 2 * k, HardwareEntry(cell, clearCode));
      }
      // The bit goes at the entry's own index, lowest bit first: entry 10 sets bit 2 of byte 1.
      if (mask && cell.clear) (*mask)[k / 8] |= uint8_t(1u << (k % 8));
    }
}

void EncodeScreenFile(const ScreenFileData& data, const std::string* storedLink, Bytes& out) {
  out.clear();
  Bytes mask;
  EncodeScreenMap(data.cells, data.width, data.height, data.rotation, data.clearCode, out, &mask);
  ChunkWriter w(out);
  // The mask chunk is written even when no cell is clear.
  w.Write("CLRF", mask);
  if (storedLink) {
    Bytes text(storedLink->begin(), storedLink->end());
    // The stored link carries a terminating NUL, which the reader stops at.
    text.push_back(0);
    w.Write("LINK", text);
  }
  uint8_t clrc[2];
  EncodeClearCode(data.clearCode, clrc);
  w.Write("CLRC", clrc, 2);
  const uint8_t mode[4] = {uint8_t(data.width), uint8_t(data.height), uint8_t(data.rotation ? 1 : 0),
                           uint8_t(data.bitMode)};
  w.Write("MODE", mode, 4);
  // MODE, VER and END are written last, and together they make up the kScreenTrailerBytes that the
  // reader seeks back to.
  w.WriteText("VER ", "ZQ-ASC03");
  w.Write("END ", nullptr, 0);
}

ScreenFileStatus DecodeScreenFile(const Bytes& file, ScreenFileData& out) {
  out = ScreenFileData();
  if (file.size() < kScreenTrailerBytes) return ScreenFileStatus::UnknownFormat;

  // The trailer: mode and version, found from the end of the file.
  ByteReader r(file);
  // The trailer is found by seeking back its fixed size, which works only because the writer puts
  // these three chunks last.
  r.Seek(file.size() - kScreenTrailerBytes);
  ChunkReader chunks(r);
  bool haveMode = false, haveVersion = false, ended = false;
  uint8_t mode[4] = {};
  int version = 0;
  Chunk c;
  while (chunks.Next(c)) {
    if (c.tag == "END ") {
      ended = true;
      break;
    }
    // A chunk whose stated length runs past the bytes left ends the scan, and the trailer then
    // counts as incomplete.
    if (c.length > r.Remaining()) break;
    if (c.tag == "VER ") {
      haveVersion = ParseVersion(file.data() + c.offset, c.length, version);
    } else if (c.tag == "MODE" && c.length >= 4) {
      std::memcpy(mode, file.data() + c.offset, 4);
      haveMode = true;
    }
    if (!chunks.SkipContent(c)) break;
  }
  if (!ended || !haveMode || !haveVersion) return ScreenFileStatus::UnknownFormat;
  if (version > kScreenFileVersion) return ScreenFileStatus::NewerVersion;
  // A version below 1 names no map order.
  if (version < 1) return ScreenFileStatus::UnknownFormat;

  out.width = mode[0];
  out.height = mode[1];
  out.rotation = mode[2] == 1;
  out.bitMode = mode[3];
  out.version = version;
  // A mode byte above 1 is refused rather than taken as rotation.
  if (mode[2] > 1 || !IsAllowedScreenMode(out.width, out.height, out.rotation, out.bitMode))
    return ScreenFileStatus::UnknownFormat;
  const size_t mapBytes = MapBytes(out.width, out.height, out.rotation);
  // The map must fit before the trailer, so the entry reads below stay inside the file.
  if (mapBytes + kScreenTrailerBytes > file.size()) return ScreenFileStatus::UnknownFormat;

  // The map, placed by the version's order.
  const int w = out.width, h = out.height;
  out.cells.assign(size_t(w) * size_t(h), ScrCell());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t k = size_t(ScreenEntryIndex(version, false, x, y, w, h, out.rotation));
      ScrCell& cell = out.cells[size_t(y) * size_t(w) + size_t(x)];
      if (out.rotation) {
        cell.character = file[k];
      } else {
        // Text entries are 16-bit little-endian, at twice the entry index.
        cell = CellFromHardwareEntry(GetLE16(file.data() + 2 * k));
      }
    }

  // The chunks after the map; a chunk that runs past the file ends the reading.
  r.Seek(mapBytes);
  while (chunks.Next(c)) {
    if (c.tag == "END " || c.length > r.Remaining()) break;
    const uint8_t* d = file.data() + c.offset;
    if (c.tag == "CLRC" && c.length >= 2) {
      out.clearCode = DecodeClearCode(d);
    } else if (c.tag == "CLRF") {
      // Only the bits present count; a short mask leaves the other cells not clear.
      const size_t bits = size_t(c.length) * 8;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // forMask makes a version 1 mask use the version 2 order.
          const size_t k = size_t(ScreenEntryIndex(version, true, x, y, w, h, out.rotation));
          if (k < bits && (d[k / 8] >> (k % 8)) & 1) out.cells[size_t(y) * size_t(w) + size_t(x)].clear = 1;
        }
    } else if (c.tag == "LINK") {
      size_t n = 0;
      while (n < c.length && d[n] != 0) ++n;
      // A path longer than the document keeps is not taken.
      if (n <= kMaxLinkText) {
        out.link.assign(reinterpret_cast<const char*>(d), n);
        out.hasLink = true;
      }
    }
    if (!chunks.SkipContent(c)) break;
  }
  return ScreenFileStatus::Ok;
}

}  // namespace zq
