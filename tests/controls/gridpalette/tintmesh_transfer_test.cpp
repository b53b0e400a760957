// "ZQ.Colors2" in both forms, copy and paste, drops in both select modes and insert moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "TintmeshTestSupport.h"

namespace zq::test {
namespace {

// Each int is narrowed to one byte, so the values given must lie in 0..255.
Bytes Hex(std::initializer_list<int> v) { return Bytes(v.begin(), v.end()); }

// Only the drag layout is stored, under kFormat, which is the data the OnDrag* and OnDrop handlers
// read.
CDataObject DragData(const CColorDragBlock& d) {
  CDataObject data;
  data.SetData(CTintmeshCtrl::kFormat, d.ToBytes());
  return data;
}

// A drag block of w x h cells whose colours are 0xC0000 + k and display colours 0xD0000 + k.
CColorDragBlock Block(int w, int h, int mode, int grabColumn = 0, int grabRow = 0, uint32_t source = 1) {
  // The source defaults to 1. Tests that need a drag to look foreign pass an identity other than
  // the control's own.
  CColorDragBlock d;
  d.source = source;
  d.selectMode = mode;
  d.grabColumn = grabColumn;
  d.grabRow = grabRow;
  d.block = CColorBlock(w, h);
  for (int k = 0; k < w * h; ++k) {
    d.block.Colors()[size_t(k)] = 0xC0000u + uint32_t(k);
    d.block.DisplayColors()[size_t(k)] = 0xD0000u + uint32_t(k);
  }
  return d;
}

// ---- the two forms ----------------------------------------------------------------------

TEST(TintmeshForms, ClipboardFormIsSizesThenColoursThenDisplayColours) {
  // The clipboard layout is width and height as little-endian 32-bit values, then every colour row
  // by row, then every display colour. A 2 x 1 block is 8 + 8 + 8 = 24 bytes.
  CColorBlock b(2, 1);
  b.Color(0, 0) = 0x11223344;
  b.Color(1, 0) = 0x55667788;
  b.DisplayColor(0, 0) = 0xAABBCCDD;
  b.DisplayColor(1, 0) = 0x01020304;
  const Bytes expected = Hex({2,    0,    0,    0,    1,    0,    0,    0,     //
                              0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55,  //
                              0xDD, 0xCC, 0xBB, 0xAA, 0x04, 0x03, 0x02, 0x01});
  EXPECT_EQ(b.ToClipboardBytes(), expected);
  CColorBlock back;
  ASSERT_TRUE(CColorBlock::FromClipboardBytes(expected, back));
  EXPECT_EQ(back.Width(), 2);
  EXPECT_EQ(back.Height(), 1);
  EXPECT_EQ(back.Colors(), b.Colors());
  EXPECT_EQ(back.DisplayColors(), b.DisplayColors());
}

// Each case is either short of its header or payload, has a non-positive size, or claims a cell
// count that its bytes cannot hold. The 0x7FFFFFFF x 0x7FFFFFFF case checks that the size product
// cannot wrap past the length check.
TEST(TintmeshForms, MalformedClipboardDataIsRefusedUntouched) {
  const Bytes good = CColorBlock(2, 2).ToClipboardBytes();
  std::vector<Bytes> bad = {
      {},
      Bytes(good.begin(), good.begin() + 7),
      Bytes(good.begin(), good.end() - 1),                    // one byte short
      Hex({0, 0, 0, 0, 1, 0, 0, 0}),                          // width 0
      Hex({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}),  // height -1
      Hex({0, 0, 1, 0, 0, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8}),  // 65536 x 65536 claimed
      Hex({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F}),  // product past 64 bits of bytes
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    // The 42 written beforehand shows that a refused parse leaves the output block untouched, not
    // partly filled.
    CColorBlock out(1, 1);
    out.Color(0, 0) = 42;
    EXPECT_FALSE(CColorBlock::FromClipboardBytes(bad[i], out)) << i;
    EXPECT_EQ(out.Color(0, 0), 42u) << i;
  }
}

// The drag layout has a 24-byte header: source, select mode, grabbed column, grabbed row, width
// and height, each a little-endian 32-bit value. Colours follow, then display colours, then 8 zero
// bytes. Three cells give 24 + 12 + 12 + 8 = 56 bytes, with colours at 24..35, display colours at
// 36..47 and the slack at 48..55.
TEST(TintmeshForms, DragFormHasItsHeaderAndEightBytesOfSlack) {
  CColorDragBlock d = Block(3, 1, 1, 2, 0, 0xDEADBEEF);
  const Bytes b = d.ToBytes();
  ASSERT_EQ(b.size(), 8u * 3 + 32);
  EXPECT_EQ(GetLE32(&b[0]), 0xDEADBEEFu);
  EXPECT_EQ(GetLE32(&b[4]), 1u);
  EXPECT_EQ(GetLE32(&b[8]), 2u);
  EXPECT_EQ(GetLE32(&b[12]), 0u);
  EXPECT_EQ(GetLE32(&b[16]), 3u);
  EXPECT_EQ(GetLE32(&b[20]), 1u);
  EXPECT_EQ(GetLE32(&b[24]), 0xC0000u);
  // Offset 24 + 8 is the third colour; 24 + 12 is the first display colour, right after the three
  // colours.
  EXPECT_EQ(GetLE32(&b[24 + 8]), 0xC0002u);
  EXPECT_EQ(GetLE32(&b[24 + 12]), 0xD0000u);
  EXPECT_EQ(GetLE32(&b[24 + 20]), 0xD0002u);
  EXPECT_EQ(GetLE32(&b[48]), 0u);
  EXPECT_EQ(GetLE32(&b[52]), 0u);

  CColorDragBlock back;
  ASSERT_TRUE(CColorDragBlock::FromBytes(b, back));
  EXPECT_EQ(back.source, 0xDEADBEEFu);
  EXPECT_EQ(back.selectMode, 1);
  EXPECT_EQ(back.grabColumn, 2);
  EXPECT_EQ(back.block.Colors(), d.block.Colors());
  EXPECT_EQ(back.block.DisplayColors(), d.block.DisplayColors());
  // Without the slack (another source allocating tightly) the data is still whole.
  EXPECT_TRUE(CColorDragBlock::FromBytes(Bytes(b.begin(), b.end() - 8), back));
}

// Besides short data (23 bytes of header, or a 2 x 2 payload one byte short), the header fields
// are checked. The select mode must be 0 or 1, and the grabbed cell must lie inside the block:
// column 2 of a 2-wide block is refused. The width and height must be positive and must fit the
// bytes present.
TEST(TintmeshForms, MalformedDragDataIsRefused) {
  const Bytes good = Block(2, 2, 0, 1, 1).ToBytes();
  // Returns a copy of the good bytes with one header field overwritten, so each case differs from
  // valid data in a single value.
  auto with = [&](size_t offset, uint32_t v) {
    Bytes b = good;
    PutLE32(&b[offset], v);
    return b;
  };
  std::vector<Bytes> bad = {
      {},
      Bytes(good.begin(), good.begin() + 23),
      Bytes(good.begin(), good.begin() + 24 + 8 * 4 - 1),
      with(4, 2),            // select mode 2
      with(8, 2),            // grabbed column outside the block
      with(12, 0xFFFFFFFF),  // grabbed row -1
      with(16, 0),           // width 0
      with(20, 0x80000000),  // negative height
      with(16, 0x7FFFFFFF),  // far more cells than bytes
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    CColorDragBlock out;
    EXPECT_FALSE(CColorDragBlock::FromBytes(bad[i], out)) << i;
  }
}

// ---- copy and paste ---------------------------------------------------------------------

TEST_F(TintmeshTest, CopyWithoutSelectionFailsAndFiresNothing) {
  // The clipboard is emptied first, so the last check shows that a failed copy leaves nothing on
  // it.
  platform->SetClipboard(CDataObject());
  EXPECT_FALSE(ctrl.CopyToClipboard());
  EXPECT_TRUE(rec.events.empty());
  EXPECT_TRUE(platform->GetClipboard().Empty());
}

TEST_F(TintmeshTest, CopyPlacesTheSelectedRectangle) {
  // The corners are given bottom-right first; the Copied event and the copied cells show them
  // normalised to 1,1..2,2. In the 16-column grid that is cells 17, 18, 33 and 34. The data is 8
  // header bytes plus four colours and four display colours.
  ASSERT_TRUE(ctrl.SetSelections(2, 2, 1, 1));
  ASSERT_TRUE(ctrl.CopyToClipboard());
  ASSERT_EQ(rec.events.size(), 1u);
  EXPECT_EQ(rec.events[0], (Recorder::Event{"Copied", {1, 1, 2, 2}}));
  const CDataObject clip = platform->GetClipboard();
  const Bytes* bytes = clip.GetData("ZQ.Colors2");
  ASSERT_NE(bytes, nullptr);
  CColorBlock b;
  ASSERT_TRUE(CColorBlock::FromClipboardBytes(*bytes, b));
  ASSERT_EQ(bytes->size(), 8u + 8 * 4);
  EXPECT_EQ(b.Colors(), (std::vector<uint32_t>{ColourOf(17), ColourOf(18), ColourOf(33), ColourOf(34)}));
  EXPECT_EQ(b.DisplayColors(), (std::vector<uint32_t>{DisplayOf(17), DisplayOf(18), DisplayOf(33), DisplayOf(34)}));
}

// Pasting a 3 x 3 block at column 14 leaves room for columns 14 and 15 only. Block cell (i, j)
// lands at 14 + i + (2 + j) * 16; for example i = 1, j = 0 puts 0xA1 at index 47.
TEST_F(TintmeshTest, ThreeByThreePastedAtColumn14KeepsTwoColumns) {
  CColorBlock b(3, 3);
  for (int k = 0; k < 9; ++k) {
    b.Colors()[size_t(k)] = 0xA0 + uint32_t(k);
    b.DisplayColors()[size_t(k)] = 0xB0 + uint32_t(k);
  }
  CDataObject data;
  data.SetData("ZQ.Colors2", b.ToClipboardBytes());
  platform->SetClipboard(data);
  ASSERT_TRUE(ctrl.CanPaste());
  ASSERT_TRUE(ctrl.Paste(14, 2));
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 2; ++i) {
      const int idx = 14 + i + (2 + j) * 16;
      EXPECT_EQ(uint32_t(ctrl.GetPalette(int16_t(idx))), 0xA0u + uint32_t(j * 3 + i)) << idx;
      EXPECT_EQ(uint32_t(ctrl.GetWindowsPalette(int16_t(idx))), 0xB0u + uint32_t(j * 3 + i)) << idx;
    }
    // The third column is dropped, not wrapped onto the next row.
    const int wrapped = (3 + j) * 16;
    // Index (3 + j) * 16 is column 0 of the next row, the cell a wrapped third column would have
    // reached.
    EXPECT_EQ(uint32_t(ctrl.GetPalette(int16_t(wrapped))), ColourOf(wrapped));
  }
  EXPECT_EQ(rec.events.back(), (Recorder::Event{"Pasted", {14, 2}}));
}

// At row 14 a 3-row block has rows 14 and 15 to land in. A default-built block holds colour 0,
// which the checks expect there, while row 13 keeps its own colour. A paste whose origin is column
// 16 has no cell inside the grid and fails.
TEST_F(TintmeshTest, PasteClipsAtTheBottomAndRefusesBadOrMissingData) {
  CDataObject data;
  data.SetData("ZQ.Colors2", CColorBlock(2, 3).ToClipboardBytes());
  platform->SetClipboard(data);
  ASSERT_TRUE(ctrl.Paste(0, 14));  // rows 14 and 15 only
  EXPECT_EQ(ctrl.GetPalette(14 * 16), 0);
  EXPECT_EQ(ctrl.GetPalette(15 * 16 + 1), 0);
  EXPECT_EQ(uint32_t(ctrl.GetPalette(13 * 16)), ColourOf(13 * 16));
  EXPECT_FALSE(ctrl.Paste(16, 0));  // nothing of the block lands
  rec.events.clear();

  // The header claims 3 x 3 but only two payload bytes follow. CanPaste still answers true because
  // the data is present, but Paste refuses it and fires no event.
  data.SetData("ZQ.Colors2", Hex({3, 0, 0, 0, 3, 0, 0, 0, 1, 2}));
  platform->SetClipboard(data);
  EXPECT_TRUE(ctrl.CanPaste());
  EXPECT_FALSE(ctrl.Paste(0, 0));
  platform->SetClipboard(CDataObject());
  EXPECT_FALSE(ctrl.CanPaste());
  EXPECT_FALSE(ctrl.Paste(0, 0));
  EXPECT_TRUE(rec.events.empty());
  EXPECT_EQ(uint32_t(ctrl.GetPalette(0)), ColourOf(0));
}

// The 4,4 corner row selects cells 67 and 68 of the 16-column grid. In the 8-column grid, column 6
// of row 7 is index 62, so both colours and display colours arrive at 62 and 63.
TEST_F(TintmeshTest, BlockCopiedFromOneGridPastesBothColoursIntoAnother) {
  CTintmeshCtrl other;
  other.SetPaletteSize(64);
  other.SetViewPort(8, 8, 0);
  ASSERT_TRUE(ctrl.SetSelections(3, 4, 4, 4));
  ASSERT_TRUE(ctrl.CopyToClipboard());
  ASSERT_TRUE(other.Paste(6, 7));
  EXPECT_EQ(uint32_t(other.GetPalette(62)), ColourOf(67));
  EXPECT_EQ(uint32_t(other.GetWindowsPalette(62)), DisplayOf(67));
  EXPECT_EQ(uint32_t(other.GetPalette(63)), ColourOf(68));
  EXPECT_EQ(uint32_t(other.GetWindowsPalette(63)), DisplayOf(68));
}

// ---- drops ------------------------------------------------------------------------------

TEST_F(TintmeshTest, DropEffectIsCopyWithCtrlAndMoveOtherwiseAndNoneForOtherData) {
  const CDataObject data = DragData(Block(1, 1, 0));
  EXPECT_EQ(ctrl.OnDragEnter(data, 0, CellCentre(ctrl, 1, 1)), DROPEFFECT_MOVE);
  EXPECT_EQ(ctrl.OnDragOver(data, MK_CONTROL, CellCentre(ctrl, 1, 1)), DROPEFFECT_COPY);
  ctrl.OnDragLeave();

  CDataObject clipboardForm;
  clipboardForm.SetData("ZQ.Colors2", CColorBlock(1, 1).ToClipboardBytes());
  EXPECT_EQ(ctrl.OnDragEnter(clipboardForm, 0, CellCentre(ctrl, 1, 1)), DROPEFFECT_NONE);
  EXPECT_EQ(ctrl.OnDragOver(clipboardForm, 0, CellCentre(ctrl, 1, 1)), DROPEFFECT_NONE);
  EXPECT_FALSE(ctrl.OnDrop(clipboardForm, DROPEFFECT_MOVE, CellCentre(ctrl, 1, 1)));
  EXPECT_EQ(ctrl.OnDragEnter(CDataObject(), 0, CellCentre(ctrl, 1, 1)), DROPEFFECT_NONE);
  EXPECT_TRUE(rec.events.empty());
}

// The grabbed cell (1,1) of the block lands under the pointer at (5,5), so the block's top-left
// goes to (5 - 1, 5 - 1) = (4,4). The Pasted event reports that origin.
TEST_F(TintmeshTest, RectangleDropLandsAtTheGrabbedCellAndBecomesTheSelection) {
  const CDataObject data = DragData(Block(2, 2, 0, 1, 1));
  const CPoint p = CellCentre(ctrl, 5, 5);
  ASSERT_EQ(ctrl.OnDragEnter(data, 0, p), DROPEFFECT_MOVE);
  ASSERT_TRUE(ctrl.OnDrop(data, DROPEFFECT_MOVE, p));
  const std::pair<int, uint32_t> expect[] = {{4 + 4 * 16, 0}, {5 + 4 * 16, 1}, {4 + 5 * 16, 2}, {5 + 5 * 16, 3}};
  for (auto [idx, k] : expect) {
    EXPECT_EQ(uint32_t(ctrl.GetPalette(int16_t(idx))), 0xC0000u + k);
    EXPECT_EQ(uint32_t(ctrl.GetWindowsPalette(int16_t(idx))), 0xD0000u + k);
  }
  // Column 6 is just right of the 2-wide block and must keep its colour.
  EXPECT_EQ(uint32_t(ctrl.GetPalette(6 + 4 * 16)), ColourOf(6 + 4 * 16));
  int16_t l, t, r, b;
  ASSERT_TRUE(ctrl.GetSelections(l, t, r, b));
  EXPECT_EQ((std::array<int, 4>{l, t, r, b}), (std::array<int, 4>{4, 4, 5, 5}));
  EXPECT_EQ(rec.events, (std::vector<Recorder::Event>{{"Pasted", {4, 4}}}));
}

// The grabbed column 1 under column 0 puts the block's origin at column -1, row 15. Block column 0
// and block row 1 fall outside the grid, so only block cells 1 and 2 of the first row reach 240
// and 241. The selection is clipped to the grid, while the Pasted event still reports the
// unclipped origin.
TEST_F(TintmeshTest, RectangleDropIsClippedToTheGrid) {
  const CDataObject data = DragData(Block(3, 2, 0, 1, 0));
  const CPoint p = CellCentre(ctrl, 0, 15);  // target column -1, row 15
  ASSERT_TRUE(ctrl.OnDrop(data, DROPEFFECT_COPY, p));
  EXPECT_EQ(uint32_t(ctrl.GetPalette(240)), 0xC0001u);
  EXPECT_EQ(uint32_t(ctrl.GetPalette(241)), 0xC0002u);
  EXPECT_EQ(uint32_t(ctrl.GetPalette(239)), ColourOf(239));
  int16_t l, t, r, b;
  ASSERT_TRUE(ctrl.GetSelections(l, t, r, b));
  EXPECT_EQ((std::array<int, 4>{l, t, r, b}), (std::array<int, 4>{0, 15, 1, 15}));
  EXPECT_EQ(rec.events.back(), (Recorder::Event{"Pasted", {-1, 15}}));

  rec.events.clear();
  // A block that lands wholly outside writes nothing and reports nothing.
  const CDataObject far = DragData(Block(2, 2, 0, 1, 1));
  // The point lies 40 pixels right of the cell area, so no cell of the block is inside the grid.
  EXPECT_FALSE(ctrl.OnDrop(far, DROPEFFECT_MOVE, CPoint(ctrl.Layout().cells.right + 40, 5)));
  EXPECT_TRUE(rec.events.empty());
}

// In select mode 1 the block is a run written in index order. Dropped on index 15 with grab column
// 1, it starts at 14 and continues through 18 into row 1. The Pasted event carries the start index
// and 0.
TEST_F(TintmeshTest, LinearDropWritesInIndexOrderAcrossRowsAndStopsAtTheEnd) {
  const CDataObject run = DragData(Block(5, 1, 1, 1, 0));
  ASSERT_TRUE(ctrl.OnDrop(run, DROPEFFECT_MOVE, CellCentre(ctrl, 15, 0)));  // from index 14
  for (int k = 0; k < 5; ++k) EXPECT_EQ(uint32_t(ctrl.GetPalette(int16_t(14 + k))), 0xC0000u + uint32_t(k));
  int16_t start, len;
  ASSERT_TRUE(ctrl.GetSelectLine(start, len));
  EXPECT_EQ(start, 14);
  EXPECT_EQ(len, 5);
  EXPECT_EQ(rec.events.back(), (Recorder::Event{"Pasted", {14, 0}}));

  // Cell (0,15) is index 240, so the run starts at 239 and crosses from row 14 into row 15.
  ASSERT_TRUE(ctrl.OnDrop(run, DROPEFFECT_MOVE, CellCentre(ctrl, 0, 15)));  // from index 239
  EXPECT_EQ(uint32_t(ctrl.GetPalette(239)), 0xC0000u);
  EXPECT_EQ(uint32_t(ctrl.GetPalette(240)), 0xC0001u);
  // Index 255 minus the grab offset is 254, so only two of the five cells fit before the end, and
  // the selected line has length 2.
  ASSERT_TRUE(ctrl.OnDrop(run, DROPEFFECT_MOVE, CellCentre(ctrl, 15, 15)));  // from 254: two land
  EXPECT_EQ(uint32_t(ctrl.GetPalette(254)), 0xC0000u);
  EXPECT_EQ(uint32_t(ctrl.GetPalette(255)), 0xC0001u);
  ASSERT_TRUE(ctrl.GetSelectLine(start, len));
  EXPECT_EQ(start, 254);
  EXPECT_EQ(len, 2);
}

// The drag starts when the button is held and the mouse moves 6 pixels. site.during runs while
// that drag is in progress. Grabbed at column 2 of the 1..2 selection and dropped on (6,3), the
// block's origin is (5,3), so cells 53 and 54 receive colours 17 and 18.
TEST_F(TintmeshTest, DropFromTheSourceItselfWithoutInsertModeCopiesInPlace) {
  // The drag is real: started by the mouse, dropped back on the same control.
  ASSERT_TRUE(ctrl.SetSelections(1, 1, 2, 1));
  const CPoint grab = CellCentre(ctrl, 2, 1);
  site.during = [&](const CDataObject& data) {
    EXPECT_EQ(ctrl.OnDragEnter(data, 0, grab), DROPEFFECT_MOVE);
    EXPECT_EQ(ctrl.OnDragOver(data, 0, CellCentre(ctrl, 6, 3)), DROPEFFECT_MOVE);
    EXPECT_TRUE(ctrl.OnDrop(data, DROPEFFECT_MOVE, CellCentre(ctrl, 6, 3)));
    return DROPEFFECT_MOVE;
  };
  ctrl.OnLButtonDown(MK_LBUTTON, grab);
  ctrl.OnMouseMove(MK_LBUTTON, grab + CPoint(6, 0));
  ASSERT_EQ(site.drags.size(), 1u);
  EXPECT_EQ(uint32_t(ctrl.GetPalette(5 + 3 * 16)), ColourOf(17));
  EXPECT_EQ(uint32_t(ctrl.GetPalette(6 + 3 * 16)), ColourOf(18));
  // The source never removes what it offered.
  EXPECT_EQ(uint32_t(ctrl.GetPalette(17)), ColourOf(17));
  EXPECT_EQ(uint32_t(ctrl.GetPalette(18)), ColourOf(18));
  EXPECT_EQ(rec.Count("Moved"), 0);
}

// ---- insert moves -----------------------------------------------------------------------

TEST(TintmeshArrangeRun, MoveAndCopyMappings) {
  using V = std::vector<int32_t>;
  struct Case {
    int count, start, len, target;
    bool move;
    bool ok;
    V mapping;
  } cases[] = {
      {8, 2, 3, 5, true, true, {0, 1, 5, 6, 7, 2, 3, 4}},   // to the right
      {8, 5, 2, 1, true, true, {0, 5, 6, 1, 2, 3, 4, 7}},   // to the left
      {8, 2, 3, 2, true, true, {0, 1, 2, 3, 4, 5, 6, 7}},   // in place
      {8, 2, 3, -1, true, true, {3, 4, 0, 1, 2, 5, 6, 7}},  // the first cell falls off the front
      {8, 2, 3, 6, true, true, {0, 1, 4, 5, 6, 7, 2, 3}},   // the last falls off the end
      {8, 2, 3, 5, false, true, {0, 1, 2, 3, 4, 2, 3, 4}},  // copy writes over
      {8, 2, 3, 7, false, true, {0, 1, 2, 3, 4, 5, 6, 2}},
      {8, 2, 3, 8, true, false, {}},  // nothing lands
      {8, 2, 3, -3, true, false, {}},
      {8, 6, 3, 0, true, false, {}},  // a run past the end
  };
  for (const Case& k : cases) {
    V mapping;
    ASSERT_EQ(CTintmeshCtrl::ArrangeRun(k.count, k.start, k.len, k.target, k.move, mapping), k.ok)
        << k.start << "->" << k.target;
    if (!k.ok) continue;
    EXPECT_EQ(mapping, k.mapping) << k.start << "->" << k.target;
    if (k.move) {
      V sorted = mapping;
      std::sort(sorted.begin(), sorted.end());
      V all(size_t(k.count));
      std::iota(all.begin(), all.end(), 0);
      // A move must be a permutation: sorted, the mapping is 0..count-1.
      EXPECT_EQ(sorted, all) << "every colour exactly once";
    }
  }
}

// Every drag here starts from the run 2, 3, 4 of row 0, in select mode 1 with insert mode on.
class TintmeshInsertMove : public TintmeshTest {
protected:
  TintmeshInsertMove() {
    ctrl.SetEnableInsertMode(true);
    ctrl.SetSelectMode(1);
    ctrl.SetSelection(0, 2);
    ctrl.SetSelections(2, 0, 4, 0);  // the run 2, 3, 4
  }
  // Presses on cell 3 of the run and moves: the drag runs `during`.
  void Drag(std::function<DropEffect(const CDataObject&)> during) {
    site.during = std::move(during);
    const CPoint grab = CellCentre(ctrl, 3, 0);
    ctrl.OnLButtonDown(MK_LBUTTON, grab);
    ASSERT_TRUE(ctrl.IsDragPending());
    ctrl.OnMouseMove(MK_LBUTTON, grab + CPoint(5, 0));
    ASSERT_EQ(site.drags.size(), 1u);
  }
};

// With cell 3 in hand over cell 9, the run starts at 9 - 1 = 8. The preview is written to the
// cells at once: cell 8 shows colour 2, display cell 10 shows display colour 4, and cell 2 shows
// colour 5 because 5..7 shift left.
TEST_F(TintmeshInsertMove, MoveShowsAtOnceAndDropFiresMovedWithTheMapping) {
  Drag([&](const CDataObject& data) {
    EXPECT_EQ(ctrl.OnDragEnter(data, 0, CellCentre(ctrl, 3, 0)), DROPEFFECT_MOVE);
    // Over cell 9 with cell 3 (the run's second) in hand: the run goes to 8, 9, 10.
    EXPECT_EQ(ctrl.OnDragOver(data, 0, CellCentre(ctrl, 9, 0)), DROPEFFECT_MOVE);
    EXPECT_EQ(uint32_t(ctrl.GetPalette(8)), ColourOf(2));
    EXPECT_EQ(uint32_t(ctrl.GetWindowsPalette(10)), DisplayOf(4));
    EXPECT_EQ(uint32_t(ctrl.GetPalette(2)), ColourOf(5));
    // Moving on recomputes from the kept cells, not from what is shown.
    EXPECT_EQ(ctrl.OnDragOver(data, 0, CellCentre(ctrl, 7, 0)), DROPEFFECT_MOVE);
    EXPECT_EQ(uint32_t(ctrl.GetPalette(6)), ColourOf(2));
    EXPECT_EQ(uint32_t(ctrl.GetPalette(9)), ColourOf(9));
    EXPECT_TRUE(ctrl.OnDrop(data, DROPEFFECT_MOVE, CellCentre(ctrl, 9, 0)));
    return DROPEFFECT_MOVE;
  });
  // The final mapping equals ArrangeRun's for the run 2..4 moved to 8: positions 2..7 hold 5..10,
  // positions 8..10 hold 2..4, and every later index maps to itself.
  std::vector<int32_t> expected(256);
  std::iota(expected.begin(), expected.end(), 0);
  const int32_t head[] = {0, 1, 5, 6, 7, 8, 9, 10, 2, 3, 4};
  std::copy(std::begin(head), std::end(head), expected.begin());
  ASSERT_EQ(rec.Count("Moved"), 1);
  EXPECT_EQ(rec.lastMapping, expected);
  EXPECT_EQ(ctrl.Mapping(), expected);
  EXPECT_EQ(ctrl.GetMapping(8), 2);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(uint32_t(ctrl.GetPalette(int16_t(i))), ColourOf(expected[size_t(i)])) << i;
    ASSERT_EQ(uint32_t(ctrl.GetWindowsPalette(int16_t(i))), DisplayOf(expected[size_t(i)])) << i;
  }
  EXPECT_EQ(rec.Count("Pasted"), 0);
  // After the drag both selection ends are back on cursor 0.
  int16_t start, len;
  ASSERT_TRUE(ctrl.GetSelectLine(start, len));
  EXPECT_EQ(start, 2);
  EXPECT_EQ(len, 1);
}

// OnDragOver has already rearranged the cells (GetMapping(2) is no longer 2). OnDragLeave must
// restore every colour and the identity mapping, and fire no Moved.
TEST_F(TintmeshInsertMove, LeavingWithoutDropPutsEverythingBack) {
  Drag([&](const CDataObject& data) {
    ctrl.OnDragEnter(data, 0, CellCentre(ctrl, 3, 0));
    ctrl.OnDragOver(data, 0, CellCentre(ctrl, 12, 1));
    EXPECT_NE(ctrl.GetMapping(2), 2);
    ctrl.OnDragLeave();
    return DROPEFFECT_NONE;
  });
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(uint32_t(ctrl.GetPalette(int16_t(i))), ColourOf(i));
    ASSERT_EQ(ctrl.GetMapping(int16_t(i)), i);
  }
  EXPECT_EQ(rec.Count("Moved"), 0);
}

// The drag ends with no effect and no OnDragLeave, yet the preview is undone and the held drop
// data is released.
TEST_F(TintmeshInsertMove, DragCancelledOverTheGridWithoutALeavePutsEverythingBack) {
  Drag([&](const CDataObject& data) {
    ctrl.OnDragEnter(data, 0, CellCentre(ctrl, 3, 0));
    ctrl.OnDragOver(data, 0, CellCentre(ctrl, 12, 1));
    return DROPEFFECT_NONE;  // Escape: the drag ends where it is
  });
  for (int i = 0; i < 256; ++i) ASSERT_EQ(uint32_t(ctrl.GetPalette(int16_t(i))), ColourOf(i));
  EXPECT_EQ(ctrl.GetMapping(2), 2);
  EXPECT_FALSE(ctrl.HasDropData());
}

// With MK_CONTROL the run is copied over 8..10. The originals at 2..4 and the neighbours 7 and 11
// keep their colours, and the mapping of 8..10 points back to 2..4. A Moved event still fires
// once.
TEST_F(TintmeshInsertMove, CopyEffectWritesTheRunOverTheTarget) {
  Drag([&](const CDataObject& data) {
    EXPECT_EQ(ctrl.OnDragEnter(data, MK_CONTROL, CellCentre(ctrl, 9, 0)), DROPEFFECT_COPY);
    EXPECT_TRUE(ctrl.OnDrop(data, DROPEFFECT_COPY, CellCentre(ctrl, 9, 0)));
    return DROPEFFECT_COPY;
  });
  for (int i : {2, 3, 4, 7, 11}) EXPECT_EQ(uint32_t(ctrl.GetPalette(int16_t(i))), ColourOf(i)) << i;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(uint32_t(ctrl.GetPalette(int16_t(8 + k))), ColourOf(2 + k));
    EXPECT_EQ(ctrl.GetMapping(int16_t(8 + k)), 2 + k);
  }
  EXPECT_EQ(rec.Count("Moved"), 1);
}

// Below the grid, column 5 maps to index 16 * 16 + 5 = 261, so the run would start at 260, past
// the end. The effect is none and nothing changes. Over cell 255 the run starts at 254, so only 2
// and 3 fit, and 4 becomes the first of the shifted cells at index 2.
TEST_F(TintmeshInsertMove, TargetWhereNothingLandsIsRefusedAndPartialRunsKeepEveryColour) {
  Drag([&](const CDataObject& data) {
    ctrl.OnDragEnter(data, 0, CellCentre(ctrl, 3, 0));
    // Below the last row: the run would start at 16 * 16 + 5 - 1.
    const CPoint below(CellCentre(ctrl, 5, 0).x, ctrl.Layout().cells.bottom + 3);
    EXPECT_EQ(ctrl.OnDragOver(data, 0, below), DROPEFFECT_NONE);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(uint32_t(ctrl.GetPalette(int16_t(i))), ColourOf(i));
    // Over the last cell: two of the three land at 254 and 255, the third stays with the rest.
    EXPECT_EQ(ctrl.OnDragOver(data, 0, CellCentre(ctrl, 15, 15)), DROPEFFECT_MOVE);
    EXPECT_TRUE(ctrl.OnDrop(data, DROPEFFECT_MOVE, CellCentre(ctrl, 15, 15)));
    return DROPEFFECT_MOVE;
  });
  EXPECT_EQ(uint32_t(ctrl.GetPalette(254)), ColourOf(2));
  EXPECT_EQ(uint32_t(ctrl.GetPalette(255)), ColourOf(3));
  EXPECT_EQ(uint32_t(ctrl.GetPalette(2)), ColourOf(4));
  std::vector<int32_t> sorted = ctrl.Mapping();
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 256; ++i) ASSERT_EQ(sorted[size_t(i)], i);
}

// The block's source differs from ctrl.Identity(), so it is not treated as a move of the control's
// own run. It is written from index 9 (grab column 0), the original run at 2 stays, and Pasted
// fires instead of Moved.
TEST_F(TintmeshInsertMove, RunFromAnotherControlIsAnOrdinaryDrop) {
  const CDataObject data = DragData(Block(3, 1, 1, 0, 0, ctrl.Identity() + 1));
  ASSERT_TRUE(ctrl.OnDrop(data, DROPEFFECT_MOVE, CellCentre(ctrl, 9, 0)));
  EXPECT_EQ(uint32_t(ctrl.GetPalette(9)), 0xC0000u);
  EXPECT_EQ(uint32_t(ctrl.GetPalette(2)), ColourOf(2));
  EXPECT_EQ(rec.Count("Moved"), 0);
  EXPECT_EQ(rec.Count("Pasted"), 1);
}

}  // namespace
}  // namespace zq::test
