#pragma once
// An in-memory device-independent bitmap: pixel access, drawing primitives, a colour table,
// copies, scaling and clipboard transfer. It knows nothing of characters; CCharBank builds the
// character grid on top of it, and screens and OBJs use it directly for scratch images.
//
// The whole image lives in one buffer laid out exactly as a bitmap file, zero-filled when made:
//   0   14 bytes   "BM", total size, two zero words, offset of the pixels (54 + table bytes)
//   14  40 bytes   information header (40, width, height > 0 so rows run bottom-up, planes,
//                  bits per pixel, then compression, image size, resolutions, colours used,
//                  colours important)
//   54  4 x n      colour table, entries 0x00RRGGBB (bytes blue, green, red, 0)
//   ..  h x stride pixel rows, bottom row first
// The clipboard's packed bitmap is this buffer without its first 14 bytes.
//
// Coordinates are pixels with the origin at the top left; rectangles passed as (x1, y1, x2, y2)
// are inclusive unless a CRect is taken. Drawing operations return what they touched, clipped.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "chardata/PixelRect.h"
#include "chardata/PointStack.h"
#include "common/ByteOrder.h"
#include "framework/CDataObject.h"
#include "framework/Geometry.h"

namespace zq {

class CCharCanvas {
public:
  static constexpr size_t kFileHeaderSize = 14;
  static constexpr size_t kInfoHeaderSize = 40;
  static constexpr size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;

  CCharCanvas() = default;
  virtual ~CCharCanvas() = default;
  CCharCanvas(const CCharCanvas&) = delete;
  CCharCanvas& operator=(const CCharCanvas&) = delete;

  // Makes a new zeroed image. bits is 1, 4, 8 or 24; colours 0 gives the full table (none at
  // 24 bits). Returns 1, or 0 when the size is unusable or memory runs out.
  virtual int Create(int width, int height, int planes, int bits, int colours);
  // Colours used from the header, or 2^bits when that is 0.
  virtual int GetColorCount() const;
  // Each coordinate clamped into the bitmap; the corners are not reordered.
  virtual PixelRect ClipRect(int x1, int y1, int x2, int y2) const;

  virtual PixelRect DrawLine(int x1, int y1, int x2, int y2, int value);
  virtual PixelRect DrawBox(int x1, int y1, int x2, int y2, int value);
  virtual PixelRect FillBox(int x1, int y1, int x2, int y2, int value);
  virtual PixelRect DrawEllipse(int x1, int y1, int x2, int y2, int value);
  virtual PixelRect FillEllipse(int x1, int y1, int x2, int y2, int value);
  virtual PixelRect FloodFill(int x, int y, int value);
  // kind 1 mirrors left-right, 2 top-bottom, 3 both.
  virtual PixelRect Flip(int x1, int y1, int x2, int y2, int kind);
  // One dot of the current pen width (1 to 5).
  virtual PixelRect PenDot(int x, int y, int value);

  // The pixel value, -1 outside the bitmap (a 24-bit pixel reads as blue | green << 8 | red << 16).
  virtual int GetPixel(int x, int y) const;
  // Writes the low bits of value; 0 outside the bitmap, else 1.
  virtual int SetPixel(int x, int y, int value);

  // Copies the target's size from (x, y) into the target and clears the copied pixels here;
  // then copies the colour table.
  virtual void MoveOut(CCharCanvas& target, int x, int y);
  // The same without clearing.
  virtual void CopyOut(CCharCanvas& target, int x, int y) const;
  // Copies the whole source into rect (right and bottom exclusive), nearest neighbour when the
  // sizes differ; writes go through SetPixel.
  virtual void StretchIn(const CCharCanvas& source, const CRect& rect);

  // Colour table entries as 0x00RRGGBB.
  virtual void SetColor(int index, uint32_t colour);
  virtual uint32_t GetColor(int index) const;

  // The rectangle as a packed bitmap of the same planes and bits, on the clipboard / on a data
  // object (format kFormatPackedBitmap). 1 on success.
  virtual int CopyRectToClipboard(const PixelRect& rect) const;
  virtual int CopyToDataObject(CDataObject& data, const PixelRect& rect) const;
  // Takes the packed bitmap of the clipboard / a data object. With bits 0 this canvas becomes
  // that bitmap as it is. With other bits it becomes an image of the bitmap's size, 1 plane and
  // those bits holding colour numbers 0-3 by brightness (ImportGray with `grayColours`). 0, and
  // the canvas unchanged, when there is no usable bitmap.
  virtual int PasteFromClipboard(int bits);
  virtual int PasteFromDataObject(const CDataObject& data, int bits);
  int PasteFromClipboard(int bits, const uint32_t* grayColours);
  virtual int PasteFromDataObject(const CDataObject& data, int bits, const uint32_t* grayColours);

  // The rectangle's pixel values row by row, one byte each ((x2-x1+1) x (y2-y1+1) bytes);
  // pixels outside the bitmap read as 0.
  virtual void ReadPixels(uint8_t* buffer, int x1, int y1, int x2, int y2) const;
  // The inverse, through SetPixel.
  virtual void WritePixels(const uint8_t* buffer, int x1, int y1, int x2, int y2);
  // table[0] = n; a pixel whose low nibble c is below n becomes (pixel & 0xF0) | table[c + 1].
  virtual void RemapColors(int x1, int y1, int x2, int y2, const int* table);
  // Every pixel becomes (pixel & andMask) | orValue.
  virtual void MaskAll(int andMask, int orValue);
  // Copies the source pixels whose value has a bit of mask set to (x, y) onward.
  virtual void Overlay(const CCharCanvas& source, int x, int y, int mask);
  // Fills this canvas (already made at the source's size) with colour numbers 0-3 by the
  // brightness of the source's pixels, in four bands. source is a packed bitmap (a whole bitmap
  // file is taken too); colours are colours 0-3 of the current palette, red in the low byte,
  // which rank the bands from darkest to brightest (nullptr: no current palette, all four
  // black). 1 on success, 0 when the source is not a usable bitmap.
  virtual int ImportGray(const uint8_t* source, size_t size, const uint32_t* colours);
  // The target gets this size, depth and colour table and the image rotated by degrees about
  // its centre (nearest pixel); pixels rotated in from outside are 0, corners rotated out are lost.
  virtual void RotateInto(CCharCanvas& target, double degrees) const;
  // Gives the target this size, depth and colour count and a copy of the whole buffer.
  virtual void CloneInto(CCharCanvas& target) const;
  // 24-bit images only: cells of cellWidth x cellHeight alternating colour1 (top-left) and
  // colour2, both 0x00RRGGBB. 1 on success.
  virtual int FillChecker(int cellWidth, int cellHeight, uint32_t colour1, uint32_t colour2);

  // Hands the buffer over and forgets it.
  virtual Bytes Detach();
  // Takes over a buffer in the layout above (positive height, no compression, 1, 4, 8 or 24
  // bits, the pixels after the colour table); 0, keeping the current image, when it is not one.
  virtual int Attach(Bytes buffer);

  // Access for rendering and for the file and clipboard code.
  bool IsCreated() const { return !m_buffer.empty(); }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int BitCount() const { return m_bitCount; }
  int Planes() const { return m_planes; }
  int Stride() const { return m_stride; }
  int ColorTableEntries() const { return m_tableEntries; }
  uint8_t* Bits() { return IsCreated() ? m_buffer.data() + m_bitsOffset : nullptr; }
  const uint8_t* Bits() const { return IsCreated() ? m_buffer.data() + m_bitsOffset : nullptr; }
  // The stored row that holds pixel row y (y = 0 at the top); nullptr outside.
  uint8_t* Row(int y);
  const uint8_t* Row(int y) const;
  uint8_t* ColorTable() { return IsCreated() ? m_buffer.data() + kHeadersSize : nullptr; }
  const uint8_t* ColorTable() const { return IsCreated() ? m_buffer.data() + kHeadersSize : nullptr; }
  const uint8_t* Buffer() const { return m_buffer.data(); }
  uint8_t* Buffer() { return m_buffer.data(); }
  size_t BufferSize() const { return m_buffer.size(); }

  int PenWidth() const { return m_penWidth; }
  void SetPenWidth(int width) { m_penWidth = width; }

  // Writes a pixel without any rule a derived class adds; false outside the bitmap.
  bool SetPixelRaw(int x, int y, int value);
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

protected:
  // The rectangle ordered and cut to the bitmap; empty when it lies outside.
  PixelRect Bounded(int x1, int y1, int x2, int y2) const;
  PixelRect Clip(const PixelRect& r) const { return ClipRect(r.x1, r.y1, r.x2, r.y2); }
  // The largest value a pixel holds at this depth.
  int ValueMask() const;
  // The four-way span fill shared by the canvas and the bank: `get` reads a pixel (-1 where
  // nothing may be filled), `set` writes one (0 when refused). A template so that both calls
  // inline into the loop.
  template <class Get, class Set>
  PixelRect FloodFillCore(int x, int y, int v, Get get, Set set);

private:
  struct Layout {
    int width = 0, height = 0, planes = 1, bits = 8;
    int tableEntries = 0;
    int stride = 0;
    size_t bitsOffset = 0;
    size_t totalSize = 0;
  };
  static int StrideFor(int width, int bits);
  // Checks a whole buffer (with file header) and describes it; false when it is not usable.
  static bool ReadLayout(const Bytes& buffer, Layout& layout);
  void Adopt(Bytes&& buffer, const Layout& layout);
  bool MakePackedBitmap(const PixelRect& rect, Bytes& out) const;

  Bytes m_buffer;
  size_t m_bitsOffset = 0;
  int m_width = 0;
  int m_height = 0;
  int m_planes = 1;
  int m_bitCount = 0;
  int m_stride = 0;
  int m_tableEntries = 0;
  int m_penWidth = 3;
};

template <class Get, class Set>
PixelRect CCharCanvas::FloodFillCore(int x, int y, int v, Get get, Set set) {
  x = uint16_t(x);
  y = uint16_t(y);
  int t = get(x, y);
  if (t == -1 || t == v) return PixelRect();
  PointStack stack(0x10000);
  stack.Push(x, y);
  PixelRect r;
  while (stack.Pop(x, y)) {
    while (x > 0 && get(x - 1, y) == t) --x;
    bool above = false, below = false;
    while (x < m_width) {
      // A refused write ends the run: the pixel keeps matching, and following it again would
      // never end.
      if (!set(x, y, v)) break;
      r.Union(PixelRect(x, y, x, y));
      if (y > 0) {
        bool a = get(x, y - 1) == t;
        if (a && !above) stack.Push(x, y - 1);
        above = a;
      }
      if (y + 1 < m_height) {
        bool b = get(x, y + 1) == t;
        if (b && !below) stack.Push(x, y + 1);
        below = b;
      }
      if (get(x + 1, y) != t) break;
      ++x;
    }
  }
  return r.IsEmpty() ? r : Clip(r);
}

}  // namespace zq
