/*
 * Rewrites a bank so that each distinct character within a row block is stored once. Condense
 * reads from an untouched copy throughout. For each block and each bit mode (2, then 3), it
 * gathers the units of that mode (one cell, or two stacked cells in 8 x 16 mode) and clears them.
 * It then copies each unmatched non-blank unit to the next slot and marks later equal or mirrored
 * units as done. Every move is reported through map as an old/new number pair.
 */
#include "chardata/CCharCondenser.h"

#include "chardata/FlipCompare.h"

namespace zq {
namespace {

struct Unit {
  int column = 0;
  int row = 0;  // top row
};

class Block {
public:
  Block(const CCharBank& orig, int unitRows) : m_orig(orig), m_unitRows(unitRows) {}

  // A unit whose rows differ in bit mode gives -1, so it matches neither 2 nor 3 and is never
  // touched.
  int Mode(const Unit& u) const {
    int mode = m_orig.Attr(u.column, u.row).bitMode;
    for (int k = 1; k < m_unitRows; ++k)
      if (m_orig.Attr(u.column, u.row + k).bitMode != mode) return -1;
    return mode;
  }
  // Mode 3 compares whole 8-bit values; any other mode compares only the low colour nibble.
  int Mask(int mode) const { return mode == 3 ? 0xFF : 0x0F; }

  // For example, a 4-bit pixel 0x30 has no masked bits, so it counts as blank.
  bool IsBlank(const Unit& u, int mode) const {
    const int m = Mask(mode);
    for (int y = 0; y < 8 * m_unitRows; ++y)
      for (int x = 0; x < 8; ++x)
        if (m_orig.GetPixel(u.column * 8 + x, u.row * 8 + y) & m) return false;
    return true;
  }

  FlipMatch Compare(const Unit& a, const Unit& b, int mode) const {
    return CompareWithFlips(m_orig, a.column * 8, a.row * 8, m_orig, b.column * 8, b.row * 8, 8, 8 * m_unitRows,
                            Mask(mode));
  }

private:
  const CCharBank& m_orig;
  int m_unitRows;
};

void ClearUnit(CCharBank& bank, const Unit& u, int unitRows, int mode) {
  // Mode 3 clears whole pixels; otherwise the high nibble survives and only the colour nibble
  // becomes 0.
  for (int y = u.row * 8; y < (u.row + unitRows) * 8; ++y)
    for (int x = u.column * 8; x < u.column * 8 + 8; ++x)
      bank.SetPixelEx(x, y, mode == 3 ? 0 : bank.GetPixel(x, y) & 0xF0, false);
}

void CopyUnit(const CCharBank& from, const Unit& s, CCharBank& to, const Unit& t, int unitRows) {
  for (int k = 0; k < unitRows; ++k) to.Attr(t.column, t.row + k) = from.Attr(s.column, s.row + k);
  for (int y = 0; y < unitRows * 8; ++y)
    for (int x = 0; x < 8; ++x)
      to.SetPixelEx(t.column * 8 + x, t.row * 8 + y, from.GetPixel(s.column * 8 + x, s.row * 8 + y), true);
}

}  // namespace

std::vector<std::pair<int, int>> CCharCondenser::Blocks(int compressMode) {
  switch (compressMode) {
    case 1: return {{0, 15}, {16, 23}};
    case 2: return {{0, 7}, {8, 23}};
    default: return {{0, 7}, {8, 15}, {16, 23}};
  }
}

int CCharCondenser::NumberOf(const CCharBank& bank, int column, int row, bool eightBySixteen, bool fullEightBit) {
  // The two halves of a stacked character get adjacent numbers; for example, row 5, column 3 gives
  // 2 x 32 + 6 + 1 = 71.
  if (eightBySixteen && row < 16) return (row / 2) * 32 + column * 2 + row % 2;
  return bank.CharNumberAt(column, row, fullEightBit);
}

CondenseResult CCharCondenser::Condense(CCharBank& bank, int compressMode, bool eightBySixteen, bool fullEightBit) {
  CondenseResult result;
  // A bank smaller than 16 x 24 cells is left as it is, with nothing reported.
  if (bank.WidthInChars() < kColumns || bank.HeightInChars() < kRows) return result;
  // Read from an untouched copy while the bank is rewritten.
  CCharBank orig;
  if (!orig.CreateBank(bank.WidthInChars(), bank.HeightInChars(), 8, 0)) return result;
  bank.CopyCharacters(orig, CPoint(0, 0));

  const int unitRows = eightBySixteen ? 2 : 1;
  Block block(orig, unitRows);
  auto number = [&](const Unit& u, int k) { return NumberOf(orig, u.column, u.row + k, eightBySixteen, fullEightBit); };
  auto map = [&](const Unit& from, const Unit& to, int flags) {
    for (int k = 0; k < unitRows; ++k) {
      int o = number(from, k), n = number(to, k);
      // Unchanged numbers without a flip are not reported.
      if (o == n && flags == 0) continue;
      result.oldNumbers.push_back(o);
      result.newNumbers.push_back(n | flags);
    }
  };

  for (auto [first, last] : Blocks(compressMode)) {
    for (int mode : {2, 3}) {
      std::vector<Unit> slots;
      // Only units lying wholly inside the block are taken; for example, block 0-7 with pairs uses
      // rows 0, 2, 4 and 6.
      for (int row = first; row + unitRows - 1 <= last; row += unitRows)
        for (int column = 0; column < kColumns; ++column) {
          Unit u{column, row};
          if (block.Mode(u) == mode) slots.push_back(u);
        }
      if (slots.empty()) continue;
      // Every slot is cleared first, and the survivors are rewritten from orig afterwards.
      for (const Unit& u : slots) ClearUnit(bank, u, unitRows, mode);
      std::vector<bool> done(slots.size(), false);
      size_t next = 0;
      const Unit lastSlot = slots.back();
      for (size_t i = 0; i < slots.size(); ++i) {
        if (done[i]) continue;
        if (block.IsBlank(slots[i], mode)) {
          // Blank units are all reported as moving to this mode's last slot.
          map(slots[i], lastSlot, 0);
          continue;
        }
        // next never passes i, because each earlier unit used at most one slot. A target is
        // therefore never a slot still waiting to be read, and all reads come from orig anyway.
        const Unit target = slots[next++];
        CopyUnit(orig, slots[i], bank, target, unitRows);
        map(slots[i], target, 0);
        for (size_t j = i + 1; j < slots.size(); ++j) {
          if (done[j] || block.IsBlank(slots[j], mode)) continue;
          // kFlags turns a FlipMatch result into entry flags; results 0 and 1 carry none.
          static const int kFlags[5] = {0, 0, kFlipVertical, kFlipHorizontal, kFlipVertical | kFlipHorizontal};
          FlipMatch k = block.Compare(slots[i], slots[j], mode);
          if (k == kFlipMatchNone) continue;
          done[j] = true;
          map(slots[j], target, kFlags[k]);
        }
      }
    }
  }
  bank.ApplyPaletteQueue();
  return result;
}

}  // namespace zq
