/*
 * Keeps a bitmap split into 8x8 character cells, each with a CharAttr record (mode, palette,
 * colour count), and keeps pixels, records and change flags in step. Pixel writes go through
 * SetPixelEx: it marks the cell changed and, for cells not in mode 3, takes the cell's palette
 * from the written value and queues the cell when that palette changes. ApplyPaletteQueue then
 * rewrites each queued cell so all its pixels carry the new palette, which is why most editing
 * methods call it last. Character data export, 8-bit/4-bit conversion and character numbering all
 * read the same records. CollectChanged and NextChanged pass the changed cells on.
 */
#include "chardata/CCharBank.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "chardata/AcgFile.h"
#include "chardata/BitmapImport.h"
#include "chardata/CgxFile.h"
#include "chardata/CharacterFile.h"
#include "chardata/FlipCompare.h"

namespace zq {

// Both stacks get fixed byte sizes here; CreateBank and AttachAll only clear them.
CCharBank::CCharBank()
    : m_paletteQueue(std::make_unique<PointStack>(kPaletteQueueBytes)),
      m_changedList(std::make_unique<PointStack>(kChangedListBytes)) {}

CCharBank::~CCharBank() = default;

// ---------------------------------------------------------------------------------------------
// Records and arrays

CharAttr& CCharBank::Attr(int column, int row) {
  // With no records, writes go to m_noAttr, which is reset on each call so an earlier write never
  // shows through.
  if (m_attrs.empty()) return m_noAttr = CharAttr();
  // Records hold one extra entry past the grid (cells + 1), and every out-of-grid cell shares that
  // spare entry instead of indexing past the end.
  if (!HasCell(column, row)) return m_attrs.back();
  return m_attrs[size_t(row) * m_charWidth + column];
}

// The const path returns m_noAttr as it stands, without resetting it.
const CharAttr& CCharBank::Attr(int column, int row) const {
  if (m_attrs.empty()) return m_noAttr;
  if (!HasCell(column, row)) return m_attrs.back();
  return m_attrs[size_t(row) * m_charWidth + column];
}

bool CCharBank::IsChanged(int column, int row) const {
  // m_changed is checked by size too, because HasCell alone does not prove that CreateArrays has
  // sized the flags for this grid.
  return HasCell(column, row) && size_t(row) * m_charWidth + column < m_changed.size() &&
         m_changed[size_t(row) * m_charWidth + column] != 0;
}

void CCharBank::MarkChanged(int column, int row) {
  size_t i = size_t(row) * m_charWidth + column;
  if (HasCell(column, row) && i < m_changed.size()) m_changed[i] = 1;
}

// Flags get one entry past the cell count, matching the spare record. Sizes of zero or less leave
// every array untouched and return 0.
int CCharBank::CreateArrays(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  m_changed.assign(size_t(width) * height + 1, 0);
  m_attributeBytes.assign(kAttributeBytesSize, 0);
  m_legacyFooter.assign(kLegacyFooterSize, 0);
  return 1;
}

// The canvas is width x 8 by height x 8 pixels. On failure the grid size is zeroed and the records
// are dropped, so HasCell refuses every cell.
int CCharBank::CreateBank(int width, int height, int bits, int kind) {
  if (width <= 0 || height <= 0) return 0;
  m_charWidth = width;
  m_charHeight = height;
  m_colorsPerPalette = 16;
  m_colorMask = 15;
  m_defaultPalettes = 8;
  if (!Create(width * 8, height * 8, 1, bits, 0)) {
    m_charWidth = m_charHeight = 0;
    m_attrs.clear();
    return 0;
  }
  size_t cells = size_t(width) * height;
  m_attrs.assign(cells + 1, CharAttr());
  for (size_t i = 0; i < cells; ++i) {
    CharAttr& a = m_attrs[i];
    if (kind == kBankFourBit) {
      a.SetFourBit();
    } else if (kind == kBankEightBit) {
      // The test uses the record index, not the column. With a 32-cell-wide grid, columns 0 to 15
      // become 8-bit and columns 16 to 31 keep the default record.
      if (i % 32 < 16) a.SetEightBit();
    } else if (kind == kBankFullEightBit) {
      a.SetEightBit();
    }
  }
  CreateArrays(width, height);
  m_paletteQueue->Clear();
  m_changedList->Clear();
  m_kind = 0;
  ResetColors();
  return 1;
}

void CCharBank::ResetColors() {
  for (int p = 0; p < m_defaultPalettes; ++p)
    for (int c = 0; c < 16; ++c) SetColor(p * 16 + c, uint32_t(c % 4) * 0x555555u);
}

// This hands out the bitmap and the records and zeroes the grid size. The change flags and both
// stacks stay as they were.
CCharBank::Detached CCharBank::DetachAll() {
  Detached d;
  d.buffer = Detach();
  d.attributes = std::move(m_attrs);
  m_attrs.clear();
  m_charWidth = m_charHeight = 0;
  return d;
}

int CCharBank::AttachAll(Bytes buffer, std::vector<CharAttr> attributes) {
  CCharCanvas probe;
  // The buffer is checked on a scratch canvas first, so a refused buffer leaves this bank
  // unchanged.
  if (!probe.Attach(std::move(buffer))) return 0;
  int w = probe.Width() / 8, h = probe.Height() / 8;
  if (w <= 0 || h <= 0 || attributes.size() < size_t(w) * h) return 0;
  Attach(probe.Detach());
  // Extra records are dropped and the spare out-of-grid entry is restored.
  attributes.resize(size_t(w) * h + 1);
  m_attrs = std::move(attributes);
  m_charWidth = w;
  m_charHeight = h;
  CreateArrays(w, h);
  m_paletteQueue->Clear();
  m_changedList->Clear();
  return 1;
}

// ---------------------------------------------------------------------------------------------
// The palette rule

int CCharBank::SetPixelEx(int x, int y, int value, bool force) {
  if (!Contains(x, y) || m_attrs.empty()) return 0;
  int column = x / 8, row = y / 8;
  if (!HasCell(column, row)) return 0;
  CharAttr& c = Attr(column, row);
  if (!force && c.bitMode == 0) return 0;
  if (c.colorCount == 0) return 0;
  int p = value / c.colorCount;
  SetPixelRaw(x, y, value & 0xFF);
  MarkChanged(column, row);
  // Mode-3 cells keep their palette. Other cells are queued each time their palette changes; the
  // pixels already in the cell are recoloured later by ApplyPaletteQueue.
  if (c.bitMode != 3 && p != c.palette) {
    c.palette = p;
    m_paletteQueue->Push(column, row);
  }
  return 1;
}

int CCharBank::SetPixel(int x, int y, int value) { return SetPixelEx(x, y, value, false); }

// Uses the bank-wide m_colorsPerPalette and m_colorMask, not the cell's record. For palette 3,
// base 48 and stored pixel 0x15 give 48 | 5 = 0x35. Popping empties the queue, so a second call
// does nothing.
void CCharBank::ApplyPaletteQueue() {
  int column, row;
  while (m_paletteQueue->Pop(column, row)) {
    if (!HasCell(column, row)) continue;
    int base = m_colorsPerPalette * Attr(column, row).palette;
    for (int y = row * 8; y < row * 8 + 8; ++y)
      for (int x = column * 8; x < column * 8 + 8; ++x) SetPixelRaw(x, y, base | (GetPixel(x, y) & m_colorMask));
  }
}

int CCharBank::GetCharPixel(int x, int y) const {
  if (!Contains(x, y) || !HasCell(x / 8, y / 8)) return -1;
  // Empty slots read as -1, which never equals a pixel value, so fills stop at them.
  return Attr(x / 8, y / 8).bitMode == 0 ? -1 : GetPixel(x, y);
}

// ---------------------------------------------------------------------------------------------
// Drawing

PixelRect CCharBank::DrawLine(int x1, int y1, int x2, int y2, int palette, int colour) {
  // The combined value is colour + palette x 16; palette 2 with colour 5 gives 37. Applying the
  // queue afterwards recolours whole cells whose palette the stroke changed.
  PixelRect r = CCharCanvas::DrawLine(x1, y1, x2, y2, colour + palette * 16);
  ApplyPaletteQueue();
  return r;
}

PixelRect CCharBank::DrawBox(int x1, int y1, int x2, int y2, int palette, int colour) {
  PixelRect r = CCharCanvas::DrawBox(x1, y1, x2, y2, colour + palette * 16);
  ApplyPaletteQueue();
  return r;
}

PixelRect CCharBank::FillBox(int x1, int y1, int x2, int y2, int palette, int colour) {
  PixelRect r = CCharCanvas::FillBox(x1, y1, x2, y2, colour + palette * 16);
  ApplyPaletteQueue();
  return r;
}

PixelRect CCharBank::DrawEllipse(int x1, int y1, int x2, int y2, int palette, int colour) {
  PixelRect r = CCharCanvas::DrawEllipse(x1, y1, x2, y2, colour + palette * 16);
  ApplyPaletteQueue();
  return r;
}

PixelRect CCharBank::FillEllipse(int x1, int y1, int x2, int y2, int palette, int colour) {
  PixelRect r = CCharCanvas::FillEllipse(x1, y1, x2, y2, colour + palette * 16);
  ApplyPaletteQueue();
  return r;
}

PixelRect CCharBank::PenDot(int x, int y, int palette, int colour) {
  PixelRect r = CCharCanvas::PenDot(x, y, colour + palette * 16);
  ApplyPaletteQueue();
  return r;
}

PixelRect CCharBank::FloodFill(int x, int y, int palette, int colour) {
  // The bank holds 8-bit values; comparing the value as written keeps the fill finite.
  int v = (colour + palette * 16) & 0xFF;
  // The word path needs 8-bit pixels and a width that is a multiple of 8. Then each row of a cell
  // is 8 adjacent bytes, and a word that starts at a multiple of 8 covers exactly one cell.
  PixelRect r = BitCount() == 8 && !m_attrs.empty() && Width() % 8 == 0
                    ? FloodFillEightBit(x, y, v)
                    : FloodFillCore(
                          x, y, v, [this](int px, int py) { return GetCharPixel(px, py); },
                          [this](int px, int py, int pv) { return SetPixelEx(px, py, pv, false); });
  ApplyPaletteQueue();
  return r;
}

namespace {

// Word constants: one byte set in each lane, the low seven bits of each lane, and the top bit of
// each lane.
constexpr uint64_t kEachByte = 0x0101010101010101ull;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHigh = 0x8080808080808080ull;

// The eight pixels at p as a word: 0x80 in the byte of each pixel equal to the repeated value.
inline uint64_t EqualBytes(const uint8_t* p, uint64_t repeated) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  w ^= repeated;
  // After the XOR a byte is zero exactly when it matched. For byte 0x00, (0 + 0x7F) | 0 | 0x7F is
  // 0x7F, and inverting leaves 0x80. For byte 0x01 the sum sets the top bit, and inverting leaves
  // 0. No lane carries into the next, since each sum is at most 0xFE.
  return ~(((w & kLow7) + kLow7) | w | kLow7);
}

// The callers pass a nonzero mask, since __builtin_ctzll is undefined for 0.
inline int LowestByte(uint64_t m) { return __builtin_ctzll(m) >> 3; }

}  // namespace

PixelRect CCharBank::FloodFillEightBit(int x, int y, int v) {
  // The span fill of FloodFillCore with GetCharPixel and SetPixelEx worked out once per cell
  // instead of per pixel: the same spans, pushes and order, on row pointers, eight pixels (one
  // cell's row) compared at a time.
  static_assert(std::endian::native == std::endian::little, "byte k of a word is pixel k");
  const int w = Width(), h = Height();
  // A negative coordinate wraps to a large value here and fails Contains.
  x = uint16_t(x);
  y = uint16_t(y);
  if (!Contains(x, y)) return PixelRect();
  // Per cell: bit 0 its pixels are read (not an empty slot), bit 1 a write is taken.
  const int fw = w / 8, fh = (h + 7) / 8;
  // Flag 3 marks readable and writable cells, flag 1 readable but refused (colour count 0). Cells
  // past the record grid stay 0, like empty slots.
  std::vector<uint8_t> flags(size_t(fw) * size_t(fh), 0);
  for (int row = 0; row < std::min(fh, m_charHeight); ++row)
    for (int column = 0; column < std::min(fw, m_charWidth); ++column) {
      const CharAttr& a = m_attrs[size_t(row) * m_charWidth + column];
      if (a.bitMode != 0) flags[size_t(row) * fw + column] = a.colorCount != 0 ? 3 : 1;
    }
  uint8_t* const bits = Bits();
  const size_t stride = size_t(Stride());
  // Bitmap rows are stored bottom-up, so pixel row py lives at row h - 1 - py.
  auto rowOf = [&](int py) { return bits + size_t(h - 1 - py) * stride; };
  auto cellsOf = [&](int py) { return flags.data() + size_t(py >> 3) * fw; };
  const uint8_t* seedCells = cellsOf(y);
  if (!(seedCells[x >> 3] & 1)) return PixelRect();
  const int t = rowOf(y)[x];
  // Filling with the value already there would match its own writes and never end.
  if (t == v) return PixelRect();
  const uint64_t repeated = uint64_t(t) * kEachByte;
  const uint8_t value = uint8_t(v);
  auto matches = [t](const uint8_t* pixels, const uint8_t* cells, int px) {
    return pixels[px] == t && (cells[px >> 3] & 1);
  };
  // Pixels of one cell's row in [lo, hi] that begin a run of matching pixels; carry holds
  // whether the pixel before the cell matched.
  auto runStarts = [&](const uint8_t* pixels, const uint8_t* cells, int cx, uint64_t inRange, uint64_t& carry) {
    // A pixel starts a run when it matches and the pixel to its left does not. Example: matching
    // bytes 2, 3 and 5 give starts at 2 and 5. carry moves byte 7's bit to byte 0's place for the
    // next cell. Bytes outside inRange never match, so the first in-range pixel always counts as a
    // start.
    const uint64_t m = (cells[cx >> 3] & 1) ? EqualBytes(pixels + cx, repeated) & inRange : 0;
    const uint64_t starts = m & ~((m << 8) | carry);
    carry = m >> 56;
    return starts;
  };
  PointStack stack(0x10000);
  stack.Push(x, y);
  PixelRect r;
  while (stack.Pop(x, y)) {
    uint8_t* row = rowOf(y);
    const uint8_t* cells = cellsOf(y);
    while (x > 0 && matches(row, cells, x - 1)) --x;
    // A refused write ends the run, as in FloodFillCore.
    if (!(cells[x >> 3] & 2)) continue;
    const int first = x;
    int last = x;
    for (;;) {
      const int next = last + 1;
      // Growing right stops at the first cell that is not fully writable.
      if (next >= w || cells[next >> 3] != 3) break;
      if ((next & 7) == 0) {
        const uint64_t differ = ~EqualBytes(row + next, repeated) & kHigh;
        if (differ == 0) {
          last = next + 7;
          continue;
        }
        // Example: next = 16 with bytes 0 to 2 matching and byte 3 differing gives last = 16 + 3 -
        // 1 = 18.
        last = next + LowestByte(differ) - 1;
        break;
      }
      if (row[next] != t) break;
      last = next;
    }
    const uint8_t* up = y > 0 ? rowOf(y - 1) : nullptr;
    const uint8_t* upCells = y > 0 ? cellsOf(y - 1) : nullptr;
    const uint8_t* down = y + 1 < h ? rowOf(y + 1) : nullptr;
    const uint8_t* downCells = y + 1 < h ? cellsOf(y + 1) : nullptr;
    uint64_t upCarry = 0, downCarry = 0;
    // inRange limits each cell's word to [first, last]. With first = 10 and last = 20, cell 8
    // keeps bytes 2 to 7 and cell 16 keeps bytes 0 to 4.
    for (int cx = first & ~7; cx <= last; cx += 8) {
      uint64_t inRange = kHigh;
      if (cx < first) inRange &= ~uint64_t(0) << (8 * (first - cx));
      if (cx + 7 > last) inRange &= ~uint64_t(0) >> (8 * (cx + 7 - last));
      const uint64_t above = up ? runStarts(up, upCells, cx, inRange, upCarry) : 0;
      const uint64_t below = down ? runStarts(down, downCells, cx, inRange, downCarry) : 0;
      // Pushed in order of x, the pixel above before the one below, as the pixel loop does.
      for (uint64_t both = above | below; both;) {
        const int b = LowestByte(both);
        const uint64_t bit = uint64_t(0x80) << (8 * b);
        if (above & bit) stack.Push(cx + b, y - 1);
        if (below & bit) stack.Push(cx + b, y + 1);
        both &= ~bit;
      }
    }
    // Every pixel from first to last was checked as matching in a writable cell, so one memset
    // stands for the per-pixel writes.
    std::memset(row + first, value, size_t(last - first + 1));
    // What SetPixelEx does for each written pixel, once per cell: the value is the same for all.
    const int cellRow = y >> 3;
    for (int column = first >> 3; column <= last >> 3; ++column) {
      // Written cells exist (their flag allowed the write), so MarkChanged's checks hold.
      const size_t cell = size_t(cellRow) * m_charWidth + column;
      if (cell < m_changed.size()) m_changed[cell] = 1;
      CharAttr& c = m_attrs[cell];
      // colorCount is nonzero because flag 3 required it. For 16 colours the shift gives the same
      // result as the division for values 0 to 255.
      const int p = c.colorCount == 16 ? v >> 4 : v / c.colorCount;
      if (c.bitMode != 3 && p != c.palette) {
        c.palette = p;
        m_paletteQueue->Push(column, cellRow);
      }
    }
    r.Union(PixelRect(first, y, last, y));
  }
  // The span rectangles are clipped to the bitmap before returning, unless none was written.
  return r.IsEmpty() ? r : Clip(r);
}

PixelRect CCharBank::SetPaletteRect(int x1, int y1, int x2, int y2, int palette) {
  PixelRect r = Bounded(x1, y1, x2, y2);
  if (r.IsEmpty()) return r;
  // Pixels 5 to 20 give cells 0 to 2. The returned rectangle covers whole cells, pixels 0 to 23.
  PixelRect cells(r.x1 / 8, r.y1 / 8, r.x2 / 8, r.y2 / 8);
  for (int row = cells.y1; row <= cells.y2; ++row)
    for (int column = cells.x1; column <= cells.x2; ++column) {
      // Attr is safe to call before the HasCell test, since a missing cell maps to the spare
      // record.
      CharAttr& a = Attr(column, row);
      // 8-bit characters have no palette in their pixels; empty slots hold nothing.
      if (!HasCell(column, row) || a.bitMode == 0 || a.bitMode == 3 || a.palette == palette) continue;
      a.palette = palette;
      MarkChanged(column, row);
      m_paletteQueue->Push(column, row);
    }
  ApplyPaletteQueue();
  return PixelRect(cells.x1 * 8, cells.y1 * 8, cells.x2 * 8 + 7, cells.y2 * 8 + 7);
}

// After the plain stretch, cells whose palette was changed are recoloured.
void CCharBank::StretchIn(const CCharCanvas& source, const CRect& rect) {
  CCharCanvas::StretchIn(source, rect);
  ApplyPaletteQueue();
}

void CCharBank::StretchInMasked(const CCharCanvas& source, const CRect& rect, const uint8_t* table) {
  if (!table) {
    StretchIn(source, rect);
    return;
  }
  int w = source.Width(), h = source.Height();
  int W = rect.Width(), H = rect.Height();
  if (IsCreated() && source.IsCreated() && W > 0 && H > 0) {
    for (int y = 0; y < H; ++y) {
      int ty = rect.top + y;
      if (ty < 0 || ty >= Height()) continue;
      // Nearest neighbour with 64-bit products, so large sizes do not overflow. Source 16 wide
      // onto 32 maps target x 5 to source x 2.
      int sy = int(int64_t(y) * h / H);
      for (int x = 0; x < W; ++x) {
        int tx = rect.left + x;
        if (tx < 0 || tx >= Width()) continue;
        int v = source.GetPixel(int(int64_t(x) * w / W), sy);
        // Only values whose table entry is nonzero are written, through SetPixelEx, so mode-0
        // cells stay untouched.
        if (table[v & 0xFF]) SetPixelEx(tx, ty, v, false);
      }
    }
  }
  ApplyPaletteQueue();
}

// Raw writes: no palette is derived, no cell is marked changed and no queue entry is made. A pixel
// whose low four bits are zero is skipped, or written as 0 when all is set.
void CCharBank::Overlay(const CCharCanvas& source, int x, int y, int all) {
  for (int sy = 0; sy < source.Height(); ++sy)
    for (int sx = 0; sx < source.Width(); ++sx) {
      int p = source.GetPixel(sx, sy);
      if ((p & 15) != 0)
        SetPixelRaw(x + sx, y + sy, p);
      else if (all)
        SetPixelRaw(x + sx, y + sy, 0);
    }
}

PixelRect CCharBank::ClearAll(int value) { return ClearRect(0, 0, Width() - 1, Height() - 1, value); }

PixelRect CCharBank::ClearRect(int x1, int y1, int x2, int y2, int value) {
  PixelRect r = Bounded(x1, y1, x2, y2);
  for (int y = r.y1; y <= r.y2 && !r.IsEmpty(); ++y)
    for (int x = r.x1; x <= r.x2; ++x) {
      const CharAttr& a = Attr(x / 8, y / 8);
      // Non-8-bit cells keep their palette bits with colour 0, so value / 16 gives the same
      // palette and nothing is queued. Mode-3 cells take value itself.
      SetPixelEx(x, y, a.bitMode == 3 ? value : GetPixel(x, y) & 0xF0, false);
    }
  ApplyPaletteQueue();
  return r;
}

PixelRect CCharBank::ShiftColors(int x1, int y1, int x2, int y2, int low, int high, int newLow) {
  PixelRect r = Bounded(x1, y1, x2, y2);
  for (int y = r.y1; y <= r.y2 && !r.IsEmpty(); ++y)
    for (int x = r.x1; x <= r.x2; ++x) {
      int p = GetPixel(x, y);
      // Each pixel is read and shifted once, and whole cells are only recoloured afterwards, so
      // overlapping ranges are not shifted twice. Example: low 16, high 31, newLow 48 turn 20 into
      // 52, and that cell's palette becomes 3.
      if (p >= low && p <= high) SetPixelEx(x, y, p + newLow - low, false);
    }
  ApplyPaletteQueue();
  return r;
}

// Rewrites pixels at once with the cell's own colour count and mask, without the queue.
void CCharBank::SetPaletteAll(int palette) {
  for (int row = 0; row < m_charHeight; ++row)
    for (int column = 0; column < m_charWidth; ++column) {
      CharAttr& a = Attr(column, row);
      if (a.bitMode == 0 || a.bitMode == 3) continue;
      a.palette = palette;
      MarkChanged(column, row);
      for (int y = row * 8; y < row * 8 + 8; ++y)
        for (int x = column * 8; x < column * 8 + 8; ++x)
          SetPixelRaw(x, y, (palette * a.colorCount) | (GetPixel(x, y) & a.colorMask));
    }
}

int CCharBank::GetCharPalette(int column, int row) const { return Attr(column, row).palette; }

// ---------------------------------------------------------------------------------------------
// Character data

int CCharBank::GetCharacterData(uint8_t* buffer, int column, int row) const {
  // The buffer must hold 64 bytes.
  if (!HasCell(column, row)) return 0;
  const CharAttr& a = Attr(column, row);
  int x0 = column * 8, y0 = row * 8;
  if (a.bitMode == 3) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) *buffer++ = uint8_t(GetPixel(x0 + x, y0 + y));
    return 64;
  }
  // Modes 0 and 1 hold no bytes in the file (the reader takes none for them either).
  if (a.bitMode == 0 || a.bitMode == 1) return 0;
  for (int y = 0; y < 8; ++y)
    for (int b = 0; b < 4; ++b) {
      // Two pixels per byte, the even one in the low nibble: pixels 3 then 0xA give 0xA3.
      int even = GetPixel(x0 + 2 * b, y0 + y), odd = GetPixel(x0 + 2 * b + 1, y0 + y);
      *buffer++ = uint8_t(((odd & 15) << 4) | (even & 15));
    }
  return 32;
}

// Appends cells in row order, skipping cells that yield no bytes, and returns how many bytes were
// added.
size_t CCharBank::GetAllCharacterData(Bytes& out) const {
  size_t before = out.size();
  uint8_t cell[64];
  for (int row = 0; row < m_charHeight; ++row)
    for (int column = 0; column < m_charWidth; ++column) {
      int n = GetCharacterData(cell, column, row);
      out.insert(out.end(), cell, cell + n);
    }
  return out.size() - before;
}

void CCharBank::ReadCharacters(Bytes& out, int column1, int row1, int column2, int row2) const {
  out.clear();
  if (column2 < column1 || row2 < row1) return;
  size_t w = size_t(column2 - column1 + 1), h = size_t(row2 - row1 + 1);
  out.resize(w * h * kCellRecordSize);
  ReadPixels(out.data(), column1 * 8, row1 * 8, column2 * 8 + 7, row2 * 8 + 7);
  // The layout is all pixel bytes of the rectangle first (w x h x 64), then one byte per cell:
  // mode x 16 + palette. Cells outside the grid give 0.
  uint8_t* attr = out.data() + w * h * 64;
  for (int row = row1; row <= row2; ++row)
    for (int column = column1; column <= column2; ++column) {
      const CharAttr& a = Attr(column, row);
      *attr++ = HasCell(column, row) ? uint8_t(a.bitMode * 16 + (a.palette & 15)) : 0;
    }
}

int CCharBank::WriteCharacters(const uint8_t* data, size_t size, int column1, int row1, int column2, int row2) {
  if (column2 < column1 || row2 < row1 || !data) return 0;
  size_t w = size_t(column2 - column1 + 1), h = size_t(row2 - row1 + 1);
  if (size < w * h * kCellRecordSize) return 0;
  const uint8_t* attr = data + w * h * 64;
  // Records are set before the pixels, so SetPixelEx divides by the new colour count. The pixel
  // values then set each palette again, and that can override the palette in the attribute byte.
  for (int row = row1; row <= row2; ++row)
    for (int column = column1; column <= column2; ++column, ++attr) {
      if (!HasCell(column, row)) continue;
      CharAttr& a = Attr(column, row);
      a.palette = *attr & 15;
      a.bitMode = *attr / 16;
      if (a.bitMode == 2) {
        a.colorCount = 16;
        a.colorMask = 15;
        a.unit = 8;
      } else if (a.bitMode == 3) {
        a.colorCount = 256;
        a.colorMask = 255;
        a.unit = 1;
      }
    }
  const uint8_t* p = data;
  for (int y = row1 * 8; y <= row2 * 8 + 7; ++y)
    for (int x = column1 * 8; x <= column2 * 8 + 7; ++x, ++p)
      if (Contains(x, y)) SetPixelEx(x, y, *p, true);
  ApplyPaletteQueue();
  return 1;
}

void CCharBank::CopyCharacters(CCharBank& target, CPoint origin) const {
  CopyOut(target, origin.x, origin.y);
  int c0 = origin.x / 8, r0 = origin.y / 8;
  // origin is in pixels; dividing by 8 gives the cell offset of the copy.
  if (c0 == 0 && r0 == 0 && !m_attrs.empty() && !target.m_attrs.empty() && target.m_charWidth == m_charWidth &&
      target.m_charHeight == m_charHeight) {
    // The whole grid onto one of the same shape (the undo snapshot): the records in one go.
    std::copy_n(m_attrs.begin(), size_t(m_charWidth) * m_charHeight, target.m_attrs.begin());
    return;
  }
  for (int row = 0; row < target.m_charHeight; ++row)
    for (int column = 0; column < target.m_charWidth; ++column)
      if (HasCell(c0 + column, r0 + row)) target.Attr(column, row) = Attr(c0 + column, r0 + row);
}

void CCharBank::PasteCharacters(const CCharBank& source, CPoint point) {
  int c0 = point.x / 8, r0 = point.y / 8;
  // Records come first, so the pixel copy below works with the pasted modes and colour counts.
  for (int row = 0; row < source.m_charHeight; ++row)
    for (int column = 0; column < source.m_charWidth; ++column)
      if (HasCell(c0 + column, r0 + row)) Attr(c0 + column, r0 + row) = source.Attr(column, row);
  // A null table takes the plain stretch. The rectangle has the source's own size, so the copy is
  // one to one and the queue is applied afterwards.
  StretchInMasked(source, CRect(point.x, point.y, point.x + source.Width(), point.y + source.Height()), nullptr);
}

void CCharBank::CopyPaletteOnly(CCharCanvas& target, CPoint origin) const {
  for (int j = 0; j < target.Height(); ++j)
    for (int i = 0; i < target.Width(); ++i) {
      int x = origin.x + i, y = origin.y + j;
      if (!Contains(x, y)) continue;
      bool eight = Attr(x / 8, y / 8).bitMode == 3;
      // Keeps only the palette bits of each pixel; mode-3 cells, which carry no palette, give 0.
      target.SetPixelRaw(i, j, eight ? 0 : GetPixel(x, y) & 0xFFF0);
    }
  int n = std::min(ColorTableEntries(), target.ColorTableEntries());
  // Copies as many colour entries as both tables hold, 4 bytes each.
  if (n > 0) std::memcpy(target.ColorTable(), ColorTable(), size_t(n) * 4);
}

void CCharBank::CollectChanged() {
  for (int row = 0; row < m_charHeight; ++row)
    for (int column = 0; column < m_charWidth; ++column) {
      size_t i = size_t(row) * m_charWidth + column;
      // The scan stops at the end of the flags in case the grid is larger than they are.
      if (i >= m_changed.size()) return;
      int32_t& flag = m_changed[i];
      if (flag) {
        m_changedList->Push(column, row);
        flag = 0;
      }
    }
}

CPoint CCharBank::NextChanged() {
  int column, row;
  // (-1, -1) means no changed cell is left.
  if (!m_changedList->Pop(column, row)) return CPoint(-1, -1);
  return CPoint(column, row);
}

void CCharBank::ClearChanged() { std::fill(m_changed.begin(), m_changed.end(), 0); }

int CCharBank::CompareCharacter(const CCharCanvas& image, int x, int y) const {
  return CompareWithFlips(image, 0, 0, *this, x, y, image.Width(), image.Height(), m_colorMask);
}

int CCharBank::IsBlank() const {
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x)
      if (GetPixel(x, y) & m_colorMask) return 0;
  return 1;
}

int CCharBank::IsUniformMode(int column1, int row1, int column2, int row2, int mode) const {
  PixelRect r = PixelRect(column1, row1, column2, row2).Normalized();
  r.x1 = std::max(r.x1, 0);
  r.y1 = std::max(r.y1, 0);
  r.x2 = std::min(r.x2, m_charWidth - 1);
  r.y2 = std::min(r.y2, m_charHeight - 1);
  if (r.IsEmpty()) return 1;
  // A mode of -1 means the mode of the rectangle's first cell.
  if (mode == -1) mode = Attr(r.x1, r.y1).bitMode;
  for (int row = r.y1; row <= r.y2; ++row)
    for (int column = r.x1; column <= r.x2; ++column)
      if (Attr(column, row).bitMode != mode) return 0;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Conversion between 8-bit and 4-bit characters

void CCharBank::CopyCell(int fromColumn, int toColumn, int row) {
  // Copies both pixels and record but marks nothing changed; ConvertCharacter marks the whole row
  // afterwards.
  for (int y = row * 8; y < row * 8 + 8; ++y)
    for (int i = 0; i < 8; ++i) SetPixelRaw(toColumn * 8 + i, y, GetPixel(fromColumn * 8 + i, y));
  Attr(toColumn, row) = Attr(fromColumn, row);
}

PixelRect CCharBank::ConvertCharacter(int direction, int column, int row) {
  if (!HasCell(column, row)) return PixelRect();
  int last = m_charWidth - 1;
  CharAttr& a = Attr(column, row);
  uint8_t bytes[64];

  if (direction == 1 && a.bitMode == 3) {
    // The second half needs the next cell, and the cell pushed off the row's end must be
    // empty: a character there would be destroyed.
    if (column >= last || Attr(last, row).bitMode != 0) return PixelRect();
    // The 8-bit cell's 64 bytes, in row order.
    for (int k = 0; k < 64; ++k) bytes[k] = uint8_t(GetPixel(column * 8 + k % 8, row * 8 + k / 8));
    // Shifts the cells from column + 1 to last - 1 one step right, dropping the empty last cell.
    for (int c = last - 1; c > column; --c) CopyCell(c, c + 1, row);
    for (int half = 0; half < 2; ++half) {
      int c = column + half;
      for (int k = 0; k < 64; ++k) {
        int nibble = half * 64 + k;
        uint8_t b = bytes[nibble / 2];
        // Nibble n takes byte n / 2, low nibble first. So byte 0 = 0xA3 gives the left half's
        // pixels 3 and 0xA. Palette 0 leaves the nibbles as they are.
        SetPixelRaw(c * 8 + k % 8, row * 8 + k / 8, (nibble & 1) ? b >> 4 : b & 15);
      }
      CharAttr& h = Attr(c, row);
      h.SetFourBit();
      h.palette = 0;
    }
  } else if (direction == 0 && a.bitMode == 2) {
    // Both halves must be 4-bit characters; joining with an empty slot would add storage to
    // the row.
    if (column >= last || Attr(column + 1, row).bitMode != 2) return PixelRect();
    for (int half = 0; half < 2; ++half)
      for (int i = 0; i < 32; ++i) {
        int x = (column + half) * 8 + 2 * (i % 4), y = row * 8 + i / 4;
        // The reverse packing: two pixels per byte, even pixel in the low nibble. Palette bits are
        // dropped.
        bytes[half * 32 + i] = uint8_t((GetPixel(x, y) & 15) | ((GetPixel(x + 1, y) & 15) << 4));
      }
    a.SetEightBit();
    for (int k = 0; k < 64; ++k) SetPixelRaw(column * 8 + k % 8, row * 8 + k / 8, bytes[k]);
    // end is the first empty slot after the pair, or last + 1. The cells before it move left one
    // step, and cell end - 1 becomes empty.
    int end = column + 2;
    while (end <= last && Attr(end, row).bitMode != 0) ++end;  // first empty slot
    for (int c = column + 2; c < end; ++c) CopyCell(c, c - 1, row);
    CharAttr& gone = Attr(end - 1, row);
    gone.bitMode = 0;
    gone.palette = 0;
    for (int y = row * 8; y < row * 8 + 8; ++y)
      for (int x = (end - 1) * 8; x < end * 8; ++x) SetPixelRaw(x, y, 0);
  } else {
    return PixelRect();
  }
  for (int c = column; c <= last; ++c) MarkChanged(c, row);
  // The returned rectangle is in cells, not pixels.
  return PixelRect(column, row, last, row);
}

PixelRect CCharBank::ConvertRect(int direction, const PixelRect& cells) {
  PixelRect r = cells.Normalized(), changed;
  for (int row = std::max(r.y1, 0); row <= std::min(r.y2, m_charHeight - 1); ++row)
    for (int column = std::max(r.x1, 0); column <= std::min(r.x2, m_charWidth - 1); ++column)
      changed.Union(ConvertCharacter(direction, column, row));
  return changed;
}

// ---------------------------------------------------------------------------------------------
// Numbering and rendering

int CCharBank::CharNumberAt(int column, int row, bool fullEightBit) const {
  if (fullEightBit) return column + row * 32;
  int n = row * 32;
  // Each 8-bit cell before the column counts as two numbers, every other cell as one. Row 1 with
  // an 8-bit cell and a 4-bit cell before column 2 gives 32 + 2 + 1 = 35.
  for (int c = 0; c < column; ++c) n += Attr(c, row).bitMode == 3 ? 2 : 1;
  return n;
}

CPoint CCharBank::CellOfNumber(int number, bool eightBySixteen) {
  // Below 256, numbers pair up vertically: 33 gives column 0, row 3, and 2 gives column 1, row 0.
  if (eightBySixteen && number < 256) return CPoint((number % 32) / 2, (number / 32) * 2 + number % 2);
  return CPoint(number % 32, number / 32);
}

bool CCharBank::FindNumber(int number, int kind, int& column, int& half) const {
  int row = number / 32, wanted = number % 32;
  if (number < 0 || row >= m_charHeight) return false;
  int n = 0;
  if (m_attrs.empty()) return false;
  const CharAttr* records = m_attrs.data() + size_t(row) * m_charWidth;
  // Empty slots are skipped. An 8-bit cell covers numbers n and n + 1, and kind 2 can reach either
  // half. For cells [8-bit, 4-bit] with kind 2, number 1 gives column 0, half 1, and number 2
  // gives column 1, half -1.
  for (int c = 0; c < m_charWidth && n <= wanted; ++c) {
    int mode = records[c].bitMode;
    if (mode == 0) continue;  // empty slots take no number
    if (mode == 3) {
      if (wanted == n || (wanted == n + 1 && kind == 2)) {
        column = c;
        half = kind == 2 ? wanted - n : -1;
        return true;
      }
      n += 2;
    } else {
      if (wanted == n) {
        if (kind != 2) return false;  // 8-bit numbering shows only 8-bit characters
        column = c;
        half = -1;
        return true;
      }
      n += 1;
    }
  }
  return false;
}

int CCharBank::CharacterPixels(int number, int kind, uint8_t* pixels, CharAttr* attr) const {
  if (!IsCreated() || m_attrs.empty()) return 0;
  int column = 0, row = number / 32, half = -1;
  if (kind == kBankFullEightBit) {
    // The full 8-bit layout maps the number straight to a column, with no walk along the row.
    column = number % 32;
    if (number < 0 || !HasCell(column, row) || Attr(column, row).bitMode == 0) return 0;
  } else if (kind == kBankFourBit || kind == kBankEightBit) {
    if (!FindNumber(number, kind, column, half)) return 0;
  } else {
    return 0;
  }
  CharAttr found = Attr(column, row);
  int x0 = column * 8, y0 = row * 8;
  if (half < 0) {
    // Whole rows straight from the bitmap; other depths pixel by pixel.
    const bool eightBits = BitCount() == 8;
    const uint8_t* top = eightBits ? Row(y0) + x0 : nullptr;
    for (int y = 0; y < 8; ++y) {
      if (eightBits) {
        // Rows are stored bottom-up: the next row down lies one stride before.
        std::memcpy(pixels + y * 8, top - ptrdiff_t(y) * Stride(), 8);
      } else {
        for (int x = 0; x < 8; ++x) pixels[y * 8 + x] = uint8_t(GetPixel(x0 + x, y0 + y));
      }
    }
  } else {
    // One half of an 8-bit character read as a 4-bit character: its bytes k = half x 32 + i
    // give row i / 4, pixels 2 (i mod 4) (low nibble) and 2 (i mod 4) + 1 (high nibble).
    int base = (found.palette & 15) * 16;
    for (int i = 0; i < 32; ++i) {
      int k = half * 32 + i;
      int b = GetPixel(x0 + k % 8, y0 + k / 8);
      int tx = 2 * (i % 4), ty = i / 4;
      pixels[ty * 8 + tx] = uint8_t(base | (b & 15));
      pixels[ty * 8 + tx + 1] = uint8_t(base | ((b >> 4) & 15));
    }
    int palette = found.palette;
    // The half is reported as a fresh 4-bit record that keeps the cell's palette.
    found = CharAttr();
    found.SetFourBit();
    found.palette = palette;
  }
  if (attr) *attr = found;
  return 1;
}

int CCharBank::RenderCharacter(CCharCanvas& target, int number, int kind, CharAttr* attr) const {
  uint8_t pixels[64];
  CharAttr found;
  if (!CharacterPixels(number, kind, pixels, &found)) return 0;
  // A target that is not 8x8 at 8 bits is recreated. Rows go through target.Row, so no stride is
  // assumed.
  if (!target.IsCreated() || target.Width() != 8 || target.Height() != 8 || target.BitCount() != 8) {
    if (!target.Create(8, 8, 1, 8, 0)) return 0;
  }
  for (int y = 0; y < 8; ++y) std::memcpy(target.Row(y), pixels + y * 8, 8);
  int n = std::min(ColorTableEntries(), target.ColorTableEntries());
  if (n > 0) std::memcpy(target.ColorTable(), ColorTable(), size_t(n) * 4);
  if (attr) *attr = found;
  return 1;
}

int CCharBank::RenderCharacter(CCharBank& target, int number, int kind) const {
  if (target.WidthInChars() != 1 || target.HeightInChars() != 1 || target.BitCount() != 8) {
    // A target that is not a single 8-bit cell is recreated with kind 0. The found record then
    // replaces its default record.
    if (!target.CreateBank(1, 1, 8, 0)) return 0;
  }
  CharAttr attr;
  if (!RenderCharacter(static_cast<CCharCanvas&>(target), number, kind, &attr)) return 0;
  target.Attr(0, 0) = attr;
  return 1;
}

}  // namespace zq
