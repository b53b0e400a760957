#pragma once
// The palettes role: the open palette documents by path, the palette bar's current palette and
// selected colour cell, the colour marks, and the bar's two options. The application answers
// for its bar; the defaults answer from the process's palette bar model.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zq {

class CDclTypeDoc;

class IPaletteServices {
public:
  virtual ~IPaletteServices() = default;

  // Path of the current palette of the palette bar ("" when there is none).
  virtual std::string CurrentPalettePath();
  // The palette bar's current palette document; nullptr when none is open.
  virtual CDclTypeDoc* CurrentPaletteDocument();
  // The open palette document whose path equals `path` (without regard to case).
  virtual CDclTypeDoc* FindPaletteDocument(const std::string& path);
  // Paths of every open palette document, in bar order.
  virtual std::vector<std::string> OpenPalettePaths();
  // The 256 colours (red in the low byte) of the open palette document with this path; false
  // when none is open.
  virtual bool PaletteColors(const std::string& palettePath, std::array<uint32_t, 256>& colours);
  // False for the colours marked in the palette bar's drawing grid (transparent in pastes).
  virtual bool IsColorUsable(int index);
  // The selected cell of the drawing grid: column = colour, row = palette.
  virtual void CurrentColor(int& palette, int& colour);
  // Selects a cell of the drawing grid (the eyedropper's result).
  virtual void SelectColorCell(int column, int row);
  // Bits per pixel times planes of the display.
  virtual int DisplayBits() const { return 32; }
  // The option that makes a newly listed palette the current one.
  virtual bool SelectNewPalettes() { return false; }
  // Folder for new palette documents: the preview project's work directory, or "" for the
  // current directory.
  virtual std::string NewPaletteFolder() { return std::string(); }
};

// The shared answer for documents made without the application.
IPaletteServices& NeutralPaletteServices();

}  // namespace zq
