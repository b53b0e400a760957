#pragma once
// The character bank: a CCharCanvas of width x height characters of 8 x 8 pixels (256 x 256
// pixels at 8 bits for every document bank) plus one attribute record per character, the
// palette rule of 4-bit characters, character numbering and drawing. Its files and imports
// are read and written by AcgFile, CgxFile, CharacterFile and BitmapImport.
//
// Pixel values: a pixel of a 4-bit character holds palette x 16 + colour, so the colour table
// entry is the palette entry itself, and all 64 pixels of a 4-bit character always carry the
// character's palette; a pixel of an 8-bit character is the colour index 0-255.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chardata/CCharCanvas.h"
#include "chardata/CharAttr.h"
#include "chardata/PointStack.h"
#include "common/ByteOrder.h"
#include "framework/Geometry.h"
#include "framework/ReadDocumentFile.h"

namespace zq {

class CCharBank : public CCharCanvas {
public:
  static constexpr size_t kPaletteQueueBytes = 0x10000;  // 8192 pairs
  static constexpr size_t kChangedListBytes = 4096;      // 512 pairs
  static constexpr size_t kLegacyFooterSize = 256;
  static constexpr size_t kAttributeBytesSize = 1024;
  // Bytes per character in ReadCharacters / WriteCharacters: 64 pixels and the attribute byte.
  static constexpr size_t kCellRecordSize = 65;

  static constexpr const char* kMsgNotFound = zq::kMsgNotFound;
  static constexpr const char* kMsgUnknownFormat = zq::kMsgUnknownFormat;
  static constexpr const char* kMsgNewerVersion = zq::kMsgNewerVersion;

  CCharBank();
  ~CCharBank() override;

  // SetPixelEx(x, y, value, false).
  int SetPixel(int x, int y, int value) override;
  // Copies the source pixels whose colour nibble is not 0; with `all` set every pixel, those
  // with colour nibble 0 as 0. Writes without the palette rule.
  void Overlay(const CCharCanvas& source, int x, int y, int all) override;
  // The canvas copy through the palette rule, then ApplyPaletteQueue.
  void StretchIn(const CCharCanvas& source, const CRect& rect) override;

  // width x height characters; bits per pixel of the bitmap (8 for document banks); kind picks
  // the characters (BankType). The kind field itself stays 0. 1 on success.
  virtual int CreateBank(int width, int height, int bits, int kind);
  // The changed flags, the attribute bytes and the legacy footer only.
  virtual int CreateArrays(int width, int height);
  // Palettes 0-7: colour c is the grey (c mod 4) x 0x555555.
  virtual void ResetColors();

  // The character's file bytes: 32 for a 4-bit character (byte = odd pixel << 4 | even pixel
  // & 15), 64 for an 8-bit one, 0 for an empty slot. buffer holds 64 bytes.
  virtual int GetCharacterData(uint8_t* buffer, int column, int row) const;
  // Every character's file bytes in row-major order, appended; returns how many.
  virtual size_t GetAllCharacterData(Bytes& out) const;

  // Character-aware drawing: value = colour + palette x 16, the canvas primitive through the
  // palette rule, then ApplyPaletteQueue.
  using CCharCanvas::DrawBox;
  using CCharCanvas::DrawEllipse;
  using CCharCanvas::DrawLine;
  using CCharCanvas::FillBox;
  using CCharCanvas::FillEllipse;
  using CCharCanvas::FloodFill;
  using CCharCanvas::PenDot;
  virtual PixelRect DrawLine(int x1, int y1, int x2, int y2, int palette, int colour);
  virtual PixelRect DrawBox(int x1, int y1, int x2, int y2, int palette, int colour);
  virtual PixelRect FillBox(int x1, int y1, int x2, int y2, int palette, int colour);
  virtual PixelRect DrawEllipse(int x1, int y1, int x2, int y2, int palette, int colour);
  virtual PixelRect FillEllipse(int x1, int y1, int x2, int y2, int palette, int colour);
  // GetPixel where the character is not empty, else -1.
  virtual int GetCharPixel(int x, int y) const;
  virtual PixelRect FloodFill(int x, int y, int palette, int colour);
  // Every 4-bit character touched gets the palette; returns the touched cells in pixels.
  virtual PixelRect SetPaletteRect(int x1, int y1, int x2, int y2, int palette);
  virtual PixelRect PenDot(int x, int y, int palette, int colour);

  // The one place where bank pixels are written: refused (0) in an empty slot unless forced;
  // sets the changed flag; a 4-bit character written with another palette takes it and is
  // queued for recolouring.
  virtual int SetPixelEx(int x, int y, int value, bool force);
  // Scales the source into rect (right and bottom exclusive), writing only values whose entry
  // in table (256 entries) is not 0; without a table it is StretchIn.
  virtual void StretchInMasked(const CCharCanvas& source, const CRect& rect, const uint8_t* table);
  // Recolours every queued character to its palette: pixel = 16 x palette | (pixel & 15).
  virtual void ApplyPaletteQueue();
  virtual PixelRect ClearAll(int value);
  // Pixels of 8-bit characters become value; other pixels keep their palette nibble with colour 0.
  virtual PixelRect ClearRect(int x1, int y1, int x2, int y2, int value);

  // The 8 x 8 image of a character number as the console reads it (kind 2: 4-bit numbering,
  // 3: 8-bit numbering, 6: full 8-bit), with the colour table; `attr` gets the character's
  // record. An 8-bit character read as two 4-bit numbers gives 4-bit images whose record is
  // that of a 4-bit character with the 8-bit character's palette. 1 when a character was
  // found, else 0 (the target is left as it was).
  virtual int RenderCharacter(CCharCanvas& target, int number, int kind, CharAttr* attr = nullptr) const;
  // The same 64 pixels (rows top down) without a canvas or colour table, for composing.
  int CharacterPixels(int number, int kind, uint8_t* pixels, CharAttr* attr = nullptr) const;
  // The same into a one-character bank, whose record (0, 0) receives the attribute record.
  int RenderCharacter(CCharBank& target, int number, int kind) const;

  // CopyOut of the target's size from origin (pixels), then the attribute records of the cells
  // from origin / 8 to the target's cells from (0, 0).
  virtual void CopyCharacters(CCharBank& target, CPoint origin) const;
  // The source's attribute records to the cells from point / 8, then its pixels through
  // StretchInMasked without a table into (x, y) - (x + source width, y + source height).
  virtual void PasteCharacters(const CCharBank& source, CPoint point);

  // Pushes every character whose changed flag is set onto the changed list; clears the flags.
  virtual void CollectChanged();
  // Pops the changed list: (column, row), or (-1, -1) when empty.
  virtual CPoint NextChanged();
  // Pixels whose value lies in low..high get value + newLow - low.
  virtual PixelRect ShiftColors(int x1, int y1, int x2, int y2, int low, int high, int newLow);
  // The cell rectangle's pixels row by row ((c2 - c1 + 1) x 8 bytes a row, (r2 - r1 + 1) x 8
  // rows), then one attribute byte per cell (bit mode x 16 + palette); replaces `out`.
  virtual void ReadCharacters(Bytes& out, int column1, int row1, int column2, int row2) const;
  // The inverse: sets each cell's record from its attribute byte, then forces every pixel in.
  // 0 when size is too small for the rectangle.
  virtual int WriteCharacters(const uint8_t* data, size_t size, int column1, int row1, int column2, int row2);
  // Every 4-bit character takes the palette; 8-bit characters and empty slots are unchanged.
  virtual void SetPaletteAll(int palette);
  virtual int GetCharPalette(int column, int row) const;
  // Compares image with the bank at (x, y), colour nibbles only: 1 equal, 2 equal mirrored
  // top-bottom, 3 left-right, 4 both ways, 0 different.
  virtual int CompareCharacter(const CCharCanvas& image, int x, int y) const;
  // 1 when no pixel has a colour nibble other than 0.
  virtual int IsBlank() const;
  virtual void ClearChanged();
  // direction 1 splits an 8-bit character into two 4-bit ones, direction 0 joins a 4-bit
  // character and the next into one 8-bit character; the console sees the same bytes.
  // Returns the changed cells (column to the row's end), empty when nothing was done.
  virtual PixelRect ConvertCharacter(int direction, int column, int row);
  // ConvertCharacter over a cell rectangle, row by row; returns the changed cells.
  virtual PixelRect ConvertRect(int direction, const PixelRect& cells);
  // Copies the target's size from origin keeping only palette bits (0 for 8-bit characters)
  // and the colour table.
  virtual void CopyPaletteOnly(CCharCanvas& target, CPoint origin) const;
  // 1 when every character of the cell rectangle has this bit mode (-1: the first cell's).
  virtual int IsUniformMode(int column1, int row1, int column2, int row2, int mode) const;

  struct Detached {
    Bytes buffer;
    std::vector<CharAttr> attributes;
  };
  // Hands over the bitmap and the attribute records.
  virtual Detached DetachAll();
  // Takes them over (at least one record per character); 1 on success.
  virtual int AttachAll(Bytes buffer, std::vector<CharAttr> attributes);

  // Character numbers: full 8-bit, column + row x 32; otherwise row x 32 plus 2 for every
  // 8-bit character and 1 for every other cell left of it in the row.
  int CharNumberAt(int column, int row, bool fullEightBit) const;
  int CharNumberAt(int column, int row) const { return CharNumberAt(column, row, m_kind == kBankFullEightBit); }
  // The cell that shows a number; in 8 x 16 mode numbers below 256 stack n and n + 1.
  static CPoint CellOfNumber(int number, bool eightBySixteen);

  int Kind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }
  int WidthInChars() const { return m_charWidth; }
  int HeightInChars() const { return m_charHeight; }
  int ColorsPerPalette() const { return m_colorsPerPalette; }
  int ColorMask() const { return m_colorMask; }
  int DefaultPalettes() const { return m_defaultPalettes; }
  bool HasCell(int column, int row) const {
    return column >= 0 && row >= 0 && column < m_charWidth && row < m_charHeight && !m_attrs.empty();
  }
  // The record of a cell; outside the grid the spare record after the last one.
  CharAttr& Attr(int column, int row);
  const CharAttr& Attr(int column, int row) const;
  bool IsChanged(int column, int row) const;
  // Whether the bank has its attribute records (a created or attached bank).
  bool HasRecords() const { return !m_attrs.empty(); }
  // The attribute bytes and legacy footer of the files, kept as they were last read or written.
  size_t AttributeByteCount() const { return m_attributeBytes.size(); }
  uint8_t* AttributeBytes() { return m_attributeBytes.data(); }
  const uint8_t* AttributeBytes() const { return m_attributeBytes.data(); }
  uint8_t* LegacyFooter() { return m_legacyFooter.data(); }
  const uint8_t* LegacyFooter() const { return m_legacyFooter.data(); }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

private:
  void CopyCell(int fromColumn, int toColumn, int row);
  // FloodFill on an 8-bit bank with its records.
  PixelRect FloodFillEightBit(int x, int y, int v);
  void MarkChanged(int column, int row);
  // The cell holding a number under kind 2 or 3 numbering: its column and which half of an
  // 8-bit character (0 first, 1 second, -1 a whole character).
  bool FindNumber(int number, int kind, int& column, int& half) const;

  std::vector<CharAttr> m_attrs;   // width x height + 1 spare
  std::vector<int32_t> m_changed;  // width x height + 1 spare
  int m_kind = 0;
  int m_charWidth = 0;
  int m_charHeight = 0;
  int m_colorsPerPalette = 16;
  int m_colorMask = 15;
  int m_defaultPalettes = 8;
  std::string m_name;
  std::unique_ptr<PointStack> m_paletteQueue;
  std::unique_ptr<PointStack> m_changedList;
  std::vector<uint8_t> m_legacyFooter;
  std::vector<uint8_t> m_attributeBytes;
  CharAttr m_noAttr;  // answered while no records exist
};

}  // namespace zq
