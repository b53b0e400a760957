#include "chardata/CCharBank.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "chardata/AcgTrailer.h"
#include "chardata/BitmapImportSource.h"
#include "chardata/CgxFile.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"

namespace zq {
namespace {

constexpr size_t kSmallPixelStream = 32768;  // kinds 2 and 3
constexpr size_t kLargePixelStream = 65536;  // kind 6
constexpr size_t kLargeFileThreshold = 36865;
// Room for a character document trailer after CGX data, and the largest bitmap file read.
constexpr uintmax_t kMaxCgxTrailer = 4096;
constexpr uintmax_t kMaxBitmapFile = uintmax_t(256) << 20;

// Bit mode as the reader takes it: anything above 3 counts as 4-bit.
int ReadMode(uint8_t attributeByte) {
  int mode = attributeByte >> 4;
  return mode > 3 ? 2 : mode;
}

}  // namespace

CCharBank::CCharBank()
    : m_paletteQueue(std::make_unique<PointStack>(kPaletteQueueBytes)),
      m_changedList(std::make_unique<PointStack>(kChangedListBytes)) {}

CCharBank::~CCharBank() = default;

// ---------------------------------------------------------------------------------------------
// Records and arrays

CharAttr& CCharBank::Attr(int column, int row) {
  if (m_attrs.empty()) return m_noAttr = CharAttr();
  if (!HasCell(column, row)) return m_attrs.back();
  return m_attrs[size_t(row) * m_charWidth + column];
}

const CharAttr& CCharBank::Attr(int column, int row) const {
  if (m_attrs.empty()) return m_noAttr;
  if (!HasCell(column, row)) return m_attrs.back();
  return m_attrs[size_t(row) * m_charWidth + column];
}

bool CCharBank::IsChanged(int column, int row) const {
  return HasCell(column, row) && size_t(row) * m_charWidth + column < m_changed.size() &&
         m_changed[size_t(row) * m_charWidth + column] != 0;
}

void CCharBank::MarkChanged(int column, int row) {
  size_t i = size_t(row) * m_charWidth + column;
  if (HasCell(column, row) && i < m_changed.size()) m_changed[i] = 1;
}

int CCharBank::CreateArrays(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  m_changed.assign(size_t(width) * height + 1, 0);
  m_attributeBytes.assign(kAttributeBytesSize, 0);
  m_legacyFooter.assign(kLegacyFooterSize, 0);
  return 1;
}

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
  if (!probe.Attach(std::move(buffer))) return 0;
  int w = probe.Width() / 8, h = probe.Height() / 8;
  if (w <= 0 || h <= 0 || attributes.size() < size_t(w) * h) return 0;
  Attach(probe.Detach());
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
  if (c.bitMode != 3 && p != c.palette) {
    c.palette = p;
    m_paletteQueue->Push(column, row);
  }
  return 1;
}

int CCharBank::SetPixel(int x, int y, int value) { return SetPixelEx(x, y, value, false); }

void CCharBank::ApplyPaletteQueue() {
  int column, row;
  while (m_paletteQueue->Pop(column, row)) {
    if (!HasCell(column, row)) continue;
    int base = m_colorsPerPalette * Attr(column, row).palette;
    for (int y = row * 8; y < row * 8 + 8; ++y)
      for (int x = column * 8; x < column * 8 + 8; ++x)
        SetPixelRaw(x, y, base | (GetPixel(x, y) & m_colorMask));
  }
}

int CCharBank::GetCharPixel(int x, int y) const {
  if (!Contains(x, y) || !HasCell(x / 8, y / 8)) return -1;
  return Attr(x / 8, y / 8).bitMode == 0 ? -1 : GetPixel(x, y);
}

// ---------------------------------------------------------------------------------------------
// Drawing

PixelRect CCharBank::DrawLine(int x1, int y1, int x2, int y2, int palette, int colour) {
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
  PixelRect r = FloodFillCore(
      x, y, v, [this](int px, int py) { return GetCharPixel(px, py); },
      [this](int px, int py, int pv) { return SetPixelEx(px, py, pv, false); });
  ApplyPaletteQueue();
  return r;
}

PixelRect CCharBank::SetPaletteRect(int x1, int y1, int x2, int y2, int palette) {
  PixelRect r = Bounded(x1, y1, x2, y2);
  if (r.IsEmpty()) return r;
  PixelRect cells(r.x1 / 8, r.y1 / 8, r.x2 / 8, r.y2 / 8);
  for (int row = cells.y1; row <= cells.y2; ++row)
    for (int column = cells.x1; column <= cells.x2; ++column) {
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
      int sy = int(int64_t(y) * h / H);
      for (int x = 0; x < W; ++x) {
        int tx = rect.left + x;
        if (tx < 0 || tx >= Width()) continue;
        int v = source.GetPixel(int(int64_t(x) * w / W), sy);
        if (table[v & 0xFF]) SetPixelEx(tx, ty, v, false);
      }
    }
  }
  ApplyPaletteQueue();
}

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
      if (p >= low && p <= high) SetPixelEx(x, y, p + newLow - low, false);
    }
  ApplyPaletteQueue();
  return r;
}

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
      int even = GetPixel(x0 + 2 * b, y0 + y), odd = GetPixel(x0 + 2 * b + 1, y0 + y);
      *buffer++ = uint8_t(((odd & 15) << 4) | (even & 15));
    }
  return 32;
}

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
  uint8_t* attr = out.data() + w * h * 64;
  for (int row = row1; row <= row2; ++row)
    for (int column = column1; column <= column2; ++column) {
      const CharAttr& a = Attr(column, row);
      *attr++ = HasCell(column, row) ? uint8_t(a.bitMode * 16 + (a.palette & 15)) : 0;
    }
}

int CCharBank::WriteCharacters(const uint8_t* data, size_t size, int column1, int row1, int column2,
                               int row2) {
  if (column2 < column1 || row2 < row1 || !data) return 0;
  size_t w = size_t(column2 - column1 + 1), h = size_t(row2 - row1 + 1);
  if (size < w * h * kCellRecordSize) return 0;
  const uint8_t* attr = data + w * h * 64;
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
  for (int row = 0; row < target.m_charHeight; ++row)
    for (int column = 0; column < target.m_charWidth; ++column)
      if (HasCell(c0 + column, r0 + row)) target.Attr(column, row) = Attr(c0 + column, r0 + row);
}

void CCharBank::PasteCharacters(const CCharBank& source, CPoint point) {
  int c0 = point.x / 8, r0 = point.y / 8;
  for (int row = 0; row < source.m_charHeight; ++row)
    for (int column = 0; column < source.m_charWidth; ++column)
      if (HasCell(c0 + column, r0 + row)) Attr(c0 + column, r0 + row) = source.Attr(column, row);
  StretchInMasked(source, CRect(point.x, point.y, point.x + source.Width(), point.y + source.Height()),
                  nullptr);
}

void CCharBank::CopyPaletteOnly(CCharCanvas& target, CPoint origin) const {
  for (int j = 0; j < target.Height(); ++j)
    for (int i = 0; i < target.Width(); ++i) {
      int x = origin.x + i, y = origin.y + j;
      if (!Contains(x, y)) continue;
      bool eight = Attr(x / 8, y / 8).bitMode == 3;
      target.SetPixelRaw(i, j, eight ? 0 : GetPixel(x, y) & 0xFFF0);
    }
  int n = std::min(ColorTableEntries(), target.ColorTableEntries());
  if (n > 0) std::memcpy(target.ColorTable(), ColorTable(), size_t(n) * 4);
}

void CCharBank::CollectChanged() {
  for (int row = 0; row < m_charHeight; ++row)
    for (int column = 0; column < m_charWidth; ++column) {
      size_t i = size_t(row) * m_charWidth + column;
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
  if (!m_changedList->Pop(column, row)) return CPoint(-1, -1);
  return CPoint(column, row);
}

void CCharBank::ClearChanged() { std::fill(m_changed.begin(), m_changed.end(), 0); }

int CCharBank::CompareCharacter(const CCharCanvas& image, int x, int y) const {
  int w = image.Width(), h = image.Height(), m = m_colorMask;
  auto same = [&](bool mirrorX, bool mirrorY) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        int a = image.GetPixel(mirrorX ? w - 1 - i : i, mirrorY ? h - 1 - j : j) & m;
        if (a != (GetPixel(x + i, y + j) & m)) return false;
      }
    return true;
  };
  if (same(false, false)) return 1;
  if (same(false, true)) return 2;
  if (same(true, false)) return 3;
  if (same(true, true)) return 4;
  return 0;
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
  if (mode == -1) mode = Attr(r.x1, r.y1).bitMode;
  for (int row = r.y1; row <= r.y2; ++row)
    for (int column = r.x1; column <= r.x2; ++column)
      if (Attr(column, row).bitMode != mode) return 0;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Conversion between 8-bit and 4-bit characters

void CCharBank::CopyCell(int fromColumn, int toColumn, int row) {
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
    for (int k = 0; k < 64; ++k) bytes[k] = uint8_t(GetPixel(column * 8 + k % 8, row * 8 + k / 8));
    for (int c = last - 1; c > column; --c) CopyCell(c, c + 1, row);
    for (int half = 0; half < 2; ++half) {
      int c = column + half;
      for (int k = 0; k < 64; ++k) {
        int nibble = half * 64 + k;
        uint8_t b = bytes[nibble / 2];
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
        bytes[half * 32 + i] = uint8_t((GetPixel(x, y) & 15) | ((GetPixel(x + 1, y) & 15) << 4));
      }
    a.SetEightBit();
    for (int k = 0; k < 64; ++k) SetPixelRaw(column * 8 + k % 8, row * 8 + k / 8, bytes[k]);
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
  for (int c = 0; c < column; ++c) n += Attr(c, row).bitMode == 3 ? 2 : 1;
  return n;
}

CPoint CCharBank::CellOfNumber(int number, bool eightBySixteen) {
  if (eightBySixteen && number < 256) return CPoint((number % 32) / 2, (number / 32) * 2 + number % 2);
  return CPoint(number % 32, number / 32);
}

bool CCharBank::FindNumber(int number, int kind, int& column, int& half) const {
  int row = number / 32, wanted = number % 32;
  if (number < 0 || row >= m_charHeight) return false;
  int n = 0;
  for (int c = 0; c < m_charWidth && n <= wanted; ++c) {
    int mode = Attr(c, row).bitMode;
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

int CCharBank::RenderCharacter(CCharCanvas& target, int number, int kind, CharAttr* attr) const {
  if (!IsCreated() || m_attrs.empty()) return 0;
  int column = 0, row = number / 32, half = -1;
  if (kind == kBankFullEightBit) {
    column = number % 32;
    if (number < 0 || !HasCell(column, row) || Attr(column, row).bitMode == 0) return 0;
  } else if (kind == kBankFourBit || kind == kBankEightBit) {
    if (!FindNumber(number, kind, column, half)) return 0;
  } else {
    return 0;
  }
  if (!target.IsCreated() || target.Width() != 8 || target.Height() != 8 || target.BitCount() != 8) {
    if (!target.Create(8, 8, 1, 8, 0)) return 0;
  }
  CharAttr found = Attr(column, row);
  int x0 = column * 8, y0 = row * 8;
  if (half < 0) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) target.SetPixelRaw(x, y, GetPixel(x0 + x, y0 + y));
  } else {
    // One half of an 8-bit character read as a 4-bit character: its bytes k = half x 32 + i
    // give row i / 4, pixels 2 (i mod 4) (low nibble) and 2 (i mod 4) + 1 (high nibble).
    int base = (found.palette & 15) * 16;
    for (int i = 0; i < 32; ++i) {
      int k = half * 32 + i;
      int b = GetPixel(x0 + k % 8, y0 + k / 8);
      int tx = 2 * (i % 4), ty = i / 4;
      target.SetPixelRaw(tx, ty, base | (b & 15));
      target.SetPixelRaw(tx + 1, ty, base | ((b >> 4) & 15));
    }
    int palette = found.palette;
    found = CharAttr();
    found.SetFourBit();
    found.palette = palette;
  }
  int n = std::min(ColorTableEntries(), target.ColorTableEntries());
  if (n > 0) std::memcpy(target.ColorTable(), ColorTable(), size_t(n) * 4);
  if (attr) *attr = found;
  return 1;
}

int CCharBank::RenderCharacter(CCharBank& target, int number, int kind) const {
  if (target.WidthInChars() != 1 || target.HeightInChars() != 1 || target.BitCount() != 8) {
    if (!target.CreateBank(1, 1, 8, 0)) return 0;
  }
  CharAttr attr;
  if (!RenderCharacter(static_cast<CCharCanvas&>(target), number, kind, &attr)) return 0;
  target.Attr(0, 0) = attr;
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Files

bool CCharBank::OpenForRead(const std::string& path, Bytes& data) {
  std::string error;
  switch (ReadWholeFile(path, data, &error)) {
    case ReadResult::Ok: return true;
    case ReadResult::NotFound: ShowMessage(Format(kMsgNotFound, path.c_str())); return false;
    default: ShowMessage(Format("[%s] cannot be read.\n%s", path.c_str(), error.c_str())); return false;
  }
}

int CCharBank::LoadOrSave(bool save, const std::string& path) {
  if (ExtensionIs(path, ".acg")) return save ? WriteAcg(path) : ReadAcg(path);
  if (ExtensionIs(path, ".cgx")) return save ? SaveCgx(path) : ReadCgx(path);
  return 0;
}

int CCharBank::Load(const std::string& path) { return LoadOrSave(false, path); }

int CCharBank::Save(const std::string& path) { return LoadOrSave(true, path); }

namespace {

// A character file no longer than the largest of its kind; a longer one is refused as of
// unknown format without being read.
bool ReadBoundedCharacterFile(const std::string& path, size_t largest, Bytes& data) {
  std::string error;
  bool tooLarge = false;
  switch (ReadWholeFileAtMost(path, largest, data, tooLarge, &error)) {
    case ReadResult::Ok: return true;
    case ReadResult::NotFound: ShowMessage(Format(kMsgNotFound, path.c_str())); return false;
    default:
      if (tooLarge)
        ReportUnknownFormat(path);
      else
        ShowMessage(Format("[%s] cannot be read.\n%s", path.c_str(), error.c_str()));
      return false;
  }
}

}  // namespace

int CCharBank::ReadAcg(const std::string& path) {
  Bytes file;
  if (!ReadBoundedCharacterFile(path, kLargestAcgFile, file)) return 0;
  return ReadAcgData(file, path);
}

int CCharBank::ReadAcgData(const Bytes& file, const std::string& path) {
  auto unknown = [&] {
    ReportUnknownFormat(path);
    return 0;
  };
  ByteReader r(file);
  std::string tag, text;
  uint32_t n = 0;
  if (file.size() < 24 || !r.Seek(file.size() - 24) || !r.Text(tag, 4) || tag != "VER ") return unknown();
  if (!r.U32(n) || !r.Text(text, n)) return unknown();
  int version = AcgVersionFromText(text);
  if (!r.Text(tag, 4)) return unknown();
  if (version >= 3) {
    ReportNewerVersion(path);
    return 0;
  }

  size_t wanted = file.size() < kLargeFileThreshold ? kSmallPixelStream : kLargePixelStream;
  size_t pixelBytes = std::min(wanted, file.size());
  r.Seek(pixelBytes);
  size_t total = pixelBytes;
  size_t footerAt = 0, footerBytes = 0;
  bool hasFooter = false;
  if (version == 1) {
    ByteReader peek(file);
    std::string link;
    bool linkFollows = peek.Seek(total + 1024) && peek.Text(link, 4) && link == "LINK";
    if (!linkFollows) {
      hasFooter = true;
      footerAt = r.Pos();
      footerBytes = std::min(kLegacyFooterSize, r.Remaining());
      r.Skip(footerBytes);
      total += footerBytes;
    }
  }
  size_t attrAt = r.Pos();
  size_t attrBytes = std::min(kAttributeBytesSize, r.Remaining());
  total += attrBytes;

  if (version == 2) {
    if (total != kSmallPixelStream + kAttributeBytesSize && total != kLargePixelStream + kAttributeBytesSize)
      return unknown();
  } else if (pixelBytes != wanted || attrBytes != kAttributeBytesSize ||
             (hasFooter && footerBytes != kLegacyFooterSize)) {
    // Older files get no size check of their own; a cut-off one would be read from its trailer.
    return unknown();
  }
  // The attribute bytes must not ask for more character data than the pixel stream holds.
  size_t needed = 0;
  for (size_t i = 0; i < kAttributeBytesSize; ++i) {
    int mode = ReadMode(file[attrAt + i]);
    needed += mode == 2 ? 32 : mode == 3 ? 64 : 0;
  }
  if (needed > pixelBytes) return unknown();

  if (!CreateBank(32, 32, 8, kBankFourBit)) return 0;
  if (hasFooter) std::memcpy(m_legacyFooter.data(), file.data() + footerAt, footerBytes);
  std::memcpy(m_attributeBytes.data(), file.data() + attrAt, kAttributeBytesSize);

  size_t p = 0;
  for (int row = 0; row < 32; ++row)
    for (int column = 0; column < 32; ++column) {
      uint8_t ab = m_attributeBytes[size_t(row) * 32 + column];
      int mode = ReadMode(ab);
      CharAttr& a = Attr(column, row);
      a.palette = ab & 15;
      a.bitMode = mode;
      int x0 = column * 8, y0 = row * 8;
      if (mode == 2) {
        a.SetFourBit();
        for (int k = 0; k < 32; ++k, ++p) {
          uint8_t b = file[p];
          SetPixelEx(x0 + 2 * (k % 4), y0 + k / 4, a.palette * 16 + (b & 15), false);
          SetPixelEx(x0 + 2 * (k % 4) + 1, y0 + k / 4, a.palette * 16 + (b >> 4), false);
        }
      } else if (mode == 3) {
        a.SetEightBit();
        for (int k = 0; k < 64; ++k, ++p) SetPixelEx(x0 + k % 8, y0 + k / 8, file[p], false);
      }
    }
  ApplyPaletteQueue();
  ClearChanged();
  m_kind = total == kLargePixelStream + kAttributeBytesSize ? kBankFullEightBit : kBankFourBit;
  return m_kind;
}

int CCharBank::EncodeAcg(Bytes& out) {
  if (m_charWidth * m_charHeight != int(kAttributeBytesSize) || m_attributeBytes.size() < kAttributeBytesSize) {
    ShowMessage("Only a bank of 32 x 32 characters can be saved as a character file.");
    return 0;
  }
  size_t start = out.size();
  size_t stream = GetAllCharacterData(out);
  // A reader takes 32 768 or 65 536 bytes of character data; anything else could not be read
  // back, so the old file is kept instead.
  if (stream != kSmallPixelStream && stream != kLargePixelStream) {
    out.resize(start);
    ShowMessage("These characters cannot be saved: every row must hold the storage of 32 4-bit characters.");
    return 0;
  }
  for (int row = 0; row < m_charHeight; ++row)
    for (int column = 0; column < m_charWidth; ++column)
      m_attributeBytes[size_t(row) * m_charWidth + column] = Attr(column, row).Packed();
  out.insert(out.end(), m_attributeBytes.begin(), m_attributeBytes.begin() + kAttributeBytesSize);
  return 1;
}

int CCharBank::WriteAcg(const std::string& path) {
  Bytes data;
  if (!EncodeAcg(data)) return 0;
  std::string error;
  if (!WriteFileAtomic(path, data, &error)) {
    ShowMessage(Format("[%s] cannot be written.\n%s", path.c_str(), error.c_str()));
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Legacy character files

int CCharBank::ReadCgx(const std::string& path) {
  // The three layouts are small: a file far beyond them is refused without reading it in.
  static_assert(kLargestCgxFile == kCgxLength8 + kMaxCgxTrailer);
  Bytes file;
  if (!ReadBoundedCharacterFile(path, kLargestCgxFile, file)) return 0;
  int kind = ReadCgxData(file);
  if (kind == 0) ReportUnknownFormat(path);
  return kind;
}

int CCharBank::ReadCgxData(const Bytes& file) {
  size_t length = CgxDataLength(file);
  int bits = CgxBitsForLength(length);
  if (bits == 0) return 0;
  if (!CreateBank(32, 32, 8, bits == 8 ? kBankFullEightBit : kBankFourBit)) return 0;
  m_kind = bits == 2 ? 1 : bits == 4 ? kBankFourBit : kBankFullEightBit;

  const size_t perChar = size_t(bits) * 8;
  const size_t footerAt = length - kCgxFooterSize - kCgxAttributeBytes;
  std::memcpy(m_legacyFooter.data(), file.data() + footerAt, kCgxFooterSize);
  std::memcpy(m_attributeBytes.data(), file.data() + footerAt + kCgxFooterSize, kCgxAttributeBytes);

  for (int f = 0; f < CgxCharacterCount(bits); ++f) {
    const uint8_t* c = file.data() + size_t(f) * perChar;
    CPoint cell = CgxCellOfFileCharacter(f);
    uint8_t attribute = m_attributeBytes[size_t(f)];
    // A 2-bit character's four colours become colours 4p to 4p + 3 of palette 0; a 4-bit one
    // takes its palette from the attribute byte.
    int base = bits == 2 ? (attribute & 3) * 4 : bits == 4 ? (attribute & 15) * 16 : 0;
    int planes = bits == 2 ? 2 : bits;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        int n = 0;
        for (int l = 0; l < planes; ++l) n |= ((c[CgxPlaneOffset(l, y)] >> (7 - x)) & 1) << l;
        SetPixel(cell.x * 8 + x, cell.y * 8 + y, base + n);
      }
  }
  ApplyPaletteQueue();
  ClearChanged();
  return bits == 8 ? kBankFullEightBit : kBankFourBit;
}

int CCharBank::EncodeCgx(Bytes& out) {
  std::string why;
  int bits = CgxBitsForBank(*this, &why);
  if (bits == 0) {
    ShowMessage(why);
    return 0;
  }
  const size_t length = CgxLengthForBits(bits);
  const size_t perChar = size_t(bits) * 8;
  const size_t start = out.size();
  out.resize(start + length, 0);
  uint8_t* block = out.data() + start;

  for (int f = 0; f < 1024; ++f) {
    CPoint cell = CgxCellOfFileCharacter(f);
    const CharAttr& a = Attr(cell.x, cell.y);
    uint8_t attribute = uint8_t(a.palette);
    int high = 0;  // bits 2-3 the 2-bit layout keeps per character
    if (bits == 2) {
      int votes[4] = {};
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ++votes[(GetPixel(cell.x * 8 + x, cell.y * 8 + y) >> 2) & 3];
      for (int v = 1; v < 4; ++v)
        if (votes[v] > votes[high]) high = v;
      attribute = uint8_t(high);
    }
    m_attributeBytes[size_t(f)] = attribute;
    if (f >= CgxCharacterCount(bits) || a.bitMode == 0) continue;
    uint8_t* c = block + size_t(f) * perChar;
    int planes = bits == 2 ? 2 : bits;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        int v = GetPixel(cell.x * 8 + x, cell.y * 8 + y);
        for (int l = 0; l < planes; ++l)
          if ((v >> l) & 1) c[CgxPlaneOffset(l, y)] |= uint8_t(0x80 >> x);
      }
  }

  if (!CgxFooterHasSignature(m_legacyFooter.data())) {
    // The signature with its terminating zero over the footer's start; the rest stays.
    std::memcpy(m_legacyFooter.data(), kCgxFullSignature, std::strlen(kCgxFullSignature) + 1);
  }
  const size_t footerAt = length - kCgxFooterSize - kCgxAttributeBytes;
  std::memcpy(block + footerAt, m_legacyFooter.data(), kCgxFooterSize);
  std::memcpy(block + footerAt + kCgxFooterSize, m_attributeBytes.data(), kCgxAttributeBytes);
  return 1;
}


int CCharBank::SaveCgx(const std::string& path) {
  Bytes data;
  if (!EncodeCgx(data)) return 0;
  std::string error;
  if (!WriteFileAtomic(path, data, &error)) {
    ShowMessage(Format("[%s] cannot be written.\n%s", path.c_str(), error.c_str()));
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Bitmap import

int CCharBank::ImportBitmapFile(const std::string& path, bool colours, bool wrap, int type, uint32_t* palette) {
  auto refuse = [&](const std::string& why) {
    ShowMessage(Format("[%s] cannot be imported.\n%s", path.c_str(), why.c_str()));
    return 0;
  };
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxBitmapFile) return refuse("The image is too large to import.");
  Bytes file;
  if (!OpenForRead(path, file)) return 0;
  // The header is checked before the bank is touched, so a refused file changes nothing.
  bool isBitmap = file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
  BitmapImportSource source;
  if (isBitmap && !source.ParseFile(file.data(), file.size())) return refuse(source.Error());

  int bits = file.size() >= 30 ? GetLE16(file.data() + 28) : 0;
  int kind = type == kBankFullEightBit ? kBankFullEightBit
             : (bits == 1 || bits == 2 || bits == 4) ? kBankFourBit
                                                     : kBankEightBit;
  if (!CreateBank(32, 32, 8, kind)) return 0;
  m_kind = kind;
  if (isBitmap) ImportUpTo256(source, colours, wrap, palette);
  return kind;
}

int CCharBank::ImportUpTo256(const uint8_t* image, size_t size, bool colours, bool wrap, uint32_t* palette) {
  BitmapImportSource source;
  if (!source.ParsePacked(image, size)) return 0;
  return ImportUpTo256(source, colours, wrap, palette);
}

int CCharBank::ImportUpTo256(const BitmapImportSource& image, bool colours, bool wrap, uint32_t* palette) {
  if (!IsCreated() || m_attrs.empty()) return 0;
  const int w = image.Width(), h = image.Height(), bits = image.BitCount();
  auto keyOf = [](uint32_t c) { return ColourKey(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };

  // The colour list: the table of 4- and 8-bit images; for images with colours of their own
  // the distinct keys in order of first appearance, top row first, up to 256.
  std::vector<uint16_t> list;
  std::vector<int16_t> position;
  const bool direct = !image.HasIndexes();
  if (bits == 4 || bits == 8) {
    for (int i = 0; i < image.DeclaredTableEntries(); ++i) list.push_back(keyOf(image.TableColour(i)));
  } else if (direct) {
    position.assign(0x8000, -1);
    for (int y = 0; y < h && list.size() < 256; ++y)
      for (int x = 0; x < w && list.size() < 256; ++x) {
        uint16_t key = keyOf(image.Colour(x, y));
        if (position[key] < 0) {
          position[key] = int16_t(list.size());
          list.push_back(key);
        }
      }
  }
  // Colours beyond the first 256 found have no place in the list and become 0.
  auto value = [&](int x, int y) {
    if (!direct) return image.Index(x, y);
    return std::max<int>(position[keyOf(image.Colour(x, y))], 0);
  };

  if (!wrap) {
    for (int y = 0; y < std::min(h, 256); ++y)
      for (int x = 0; x < std::min(w, 256); ++x) SetPixel(x, y, value(x, y));
  } else {
    // The image in 8 x 8 cells, left to right and top to bottom, laid into rows of 32 cells
    // (4-bit images) or 16 (the others).
    const int64_t wc = (int64_t(w) + 7) / 8, hc = (int64_t(h) + 7) / 8;
    const int perRow = bits == 4 ? 32 : 16;
    const int64_t cells = std::min<int64_t>(wc * hc, bits == 4 ? 1024 : 512);
    for (int64_t k = 0; k < cells; ++k) {
      const int64_t sx0 = 8 * (k % wc), sy0 = 8 * (k / wc);
      const int tx0 = int(k % perRow) * 8, ty0 = int(k / perRow) * 8;
      for (int yy = 0; yy < 8 && sy0 + yy < h; ++yy)
        for (int xx = 0; xx < 8 && sx0 + xx < w; ++xx)
          SetPixel(tx0 + xx, ty0 + yy, value(int(sx0 + xx), int(sy0 + yy)));
    }
  }
  ApplyPaletteQueue();
  ClearChanged();

  if (colours && palette)
    for (size_t i = 0; i < 256; ++i) palette[i] = i < list.size() ? KeyToPaletteColor(list[i]) : 0;
  return 1;
}

}  // namespace zq
