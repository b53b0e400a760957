/*
 * Moves the cells of rows 0-15 of a 32-column bank between the normal and stacked layouts.
 * Destination gives each cell's target. Rearrange snapshots rows 0-15 and writes every cell, with
 * its attribute, to that target. ConsoleCopy runs the same move towards normal on a copy, so the
 * shown bank stays stacked.
 */
#include "chardata/CEightBySixteenLayout.h"

#include <algorithm>

namespace zq {

CPoint CEightBySixteenLayout::Destination(CPoint c, bool toStacked) {
  // Cells outside rows 0-15 and columns 0-31 never move.
  if (c.y < 0 || c.y >= kRows || c.x < 0 || c.x >= 32) return c;
  if (toStacked) {
    if (c.y < 8) {
      int n = c.x + c.y * 32;
      return CCharBank::CellOfNumber(n, true);
    }
    // Columns 0-15 of rows 8-15 are parked 16 columns right and 8 rows up: (3, 10) goes to (19,
    // 2).
    if (c.x < 16) return CPoint(c.x + 16, c.y - 8);
    return c;
  }
  if (c.x < 16) {
    // Going back to normal, (3, 5) is number 2 x 32 + 3 x 2 + 1 = 71.
    int n = (c.y / 2) * 32 + c.x * 2 + c.y % 2;
    return CCharBank::CellOfNumber(n, false);
  }
  if (c.y < 8) return CPoint(c.x - 16, c.y + 8);
  return c;
}

bool CEightBySixteenLayout::Rearrange(CCharBank& bank, bool toStacked) {
  if (bank.WidthInChars() != 32 || bank.HeightInChars() < kRows) return false;
  // Recolouring still queued belongs to the cells where it was queued.
  bank.ApplyPaletteQueue();
  CCharBank before;
  // A snapshot is needed because writing to a destination overwrites cells whose characters have
  // not been moved yet.
  if (!before.CreateBank(32, kRows, 8, 0)) return false;
  bank.CopyCharacters(before, CPoint(0, 0));
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < 32; ++column) {
      CPoint d = Destination(CPoint(column, row), toStacked);
      bank.Attr(d.x, d.y) = before.Attr(column, row);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          int v = before.GetPixel(column * 8 + x, row * 8 + y);
          // An empty slot made by a new 8-bit bank has no colour count; its pixels still move.
          if (!bank.SetPixelEx(d.x * 8 + x, d.y * 8 + y, v, true)) bank.SetPixelRaw(d.x * 8 + x, d.y * 8 + y, v);
        }
    }
  bank.ApplyPaletteQueue();
  return true;
}

bool CEightBySixteenLayout::CanArrange(const CCharBank& bank, bool fullEightBit) {
  if (bank.WidthInChars() != 32 || bank.HeightInChars() < kRows) return false;
  // One cell in rows 0-15 with another mode is enough to refuse.
  const int mode = fullEightBit ? 3 : 2;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < 32; ++column)
      if (bank.Attr(column, row).bitMode != mode) return false;
  return true;
}

std::unique_ptr<CCharBank> CEightBySixteenLayout::ConsoleCopy(const CCharBank& shown) {
  auto out = std::make_unique<CCharBank>();
  if (!out->CreateBank(shown.WidthInChars(), shown.HeightInChars(), 8, 0)) return nullptr;
  shown.CopyCharacters(*out, CPoint(0, 0));
  out->SetKind(shown.Kind());
  out->SetName(shown.Name());
  std::copy_n(shown.LegacyFooter(), CCharBank::kLegacyFooterSize, out->LegacyFooter());
  std::copy_n(shown.AttributeBytes(), CCharBank::kAttributeBytesSize, out->AttributeBytes());
  // The shown bank is only read, so it stays stacked even when this fails and nullptr comes back.
  if (!Rearrange(*out, false)) return nullptr;
  return out;
}

}  // namespace zq
