// Properties saved and loaded in the control's order, with its version rule.
#include <gtest/gtest.h>

#include "TintmeshTestSupport.h"

namespace zq::test {
namespace {

TEST(TintmeshPersist, SavesInTheFixedOrderWithoutSelectMode) {
  CTintmeshCtrl c;
  c.SetPaletteSize(2);
  c.SetViewPort(2, 1, 0);
  c.SetSelectMode(1);
  auto px = CTintmeshPropExchange::ForSaving(CTintmeshCtrl::kVersion);
  c.DoPropExchange(px);
  EXPECT_EQ(px.Version(), 0x10002u);
  const std::vector<std::string> expected = {
      "ExtentX",    "ExtentY",        "FontName",         "FontSize",
      "FontWeight",  // stock: extent and font
      "max",        "size.cx",        "size.cy",          "offset",
      "style",      "EnableLineDraw", "EnableInsertMode", "EnableShadowPalette",
      "color0",     "color1",         "wincol0",          "wincol1",
  };
  EXPECT_EQ(px.Names(), expected);
}

// Saves a control with every kind of property set, renders the exchange as text, parses it back
// and loads it into a fresh control; each value must survive that trip through the text form.
TEST(TintmeshPersist, RoundTripThroughTheTextForm) {
  CTintmeshCtrl a;
  a.SetPaletteSize(3);
  a.SetViewPort(3, 1, 0);
  a.SetStyle(0x11);
  a.SetEnableLineDraw(true);
  a.SetEnableInsertMode(true);
  a.SetEnableShadowPalette(false);
  a.SetClientSize(CSize(120, 40));
  a.SetFont(TintmeshFont{"Some Face", 10.5, 700});
  for (int16_t i = 0; i < 3; ++i) {
    a.SetPalette(i, 0x101010 * (i + 1));
    a.SetWindowsPalette(i, 0x0A0B0C + i);
  }
  auto save = CTintmeshPropExchange::ForSaving(CTintmeshCtrl::kVersion);
  a.DoPropExchange(save);

  // The exchange begins as a saving one of version 0 only so that it exists; FromText must replace
  // it with a loading exchange that carries the stored version, which the next two checks confirm.
  CTintmeshPropExchange load = CTintmeshPropExchange::ForSaving(0);
  ASSERT_TRUE(CTintmeshPropExchange::FromText(save.ToText(), load));
  ASSERT_TRUE(load.IsLoading());
  EXPECT_EQ(load.Version(), 0x10002u);
  CTintmeshCtrl b;
  b.DoPropExchange(load);
  EXPECT_EQ(b.GetPaletteSize(), 3);
  int16_t x, y;
  EXPECT_EQ(b.GetViewPort(x, y), 0);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(b.GetStyle(), 0x11);
  EXPECT_TRUE(b.GetEnableLineDraw());
  EXPECT_TRUE(b.GetEnableInsertMode());
  EXPECT_FALSE(b.GetEnableShadowPalette());
  EXPECT_EQ(b.ClientSize(), CSize(120, 40));
  EXPECT_EQ(b.GetFont(), (TintmeshFont{"Some Face", 10.5, 700}));
  for (int16_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b.GetPalette(i), a.GetPalette(i));
    EXPECT_EQ(b.GetWindowsPalette(i), a.GetWindowsPalette(i));
  }
  // Loading through DoPropExchange must leave the new control unmodified, even though every
  // property was just assigned.
  EXPECT_FALSE(b.IsModified());
}

// One stored set read at four versions. At 0x10000 the display colour is not read, so wincol0
// takes the value of color0 ("1193046" is 0x123456). From 0x10002 the stored "wincol0" of 255 is
// used. SelectMode is read at 0x20001 but not at 0x20000.
TEST(TintmeshPersist, VersionDecidesWhatIsRead) {
  const std::vector<CTintmeshPropExchange::Entry> stored = {
      {"max", "2"},       {"size.cx", "2"},     {"size.cy", "1"},    {"color0", "1193046"},
      {"wincol0", "255"}, {"wincol1", "65280"}, {"SelectMode", "1"},
  };
  struct Case {
    uint32_t version;
    int32_t wincol0;
    int16_t selectMode;
  } cases[] = {
      {0x10000, 0x123456, 0},  // no display colours: both colours of a cell from "color%d"
      {0x10002, 255, 0},       // display colours; select mode only above 0x20000
      {0x20000, 255, 0},
      {0x20001, 255, 1},
  };
  for (const Case& k : cases) {
    auto px = CTintmeshPropExchange::ForLoading(k.version, stored);
    CTintmeshCtrl c;
    c.DoPropExchange(px);
    EXPECT_EQ(c.GetPalette(0), 0x123456) << std::hex << k.version;
    EXPECT_EQ(c.GetWindowsPalette(0), k.wincol0) << std::hex << k.version;
    EXPECT_EQ(c.GetSelectMode(), k.selectMode) << std::hex << k.version;
    // "color1" is missing: its default, 0x808080.
    EXPECT_EQ(c.GetPalette(1), 0x808080);
  }
}

// "x12" does not parse, so style takes its default of 60 rather than keeping the 1 set beforehand.
// The negative "max" gives a size of 0, and the absent flags give shadow palette on and line draw
// off.
TEST(TintmeshPersist, MissingOrBrokenValuesTakeTheirDefaults) {
  auto px = CTintmeshPropExchange::ForLoading(0x10002, {{"style", "x12"}, {"max", "-4"}});
  CTintmeshCtrl c;
  c.SetStyle(1);
  c.DoPropExchange(px);
  EXPECT_EQ(c.GetStyle(), 60);
  EXPECT_EQ(c.GetPaletteSize(), 0);
  EXPECT_TRUE(c.GetEnableShadowPalette());
  EXPECT_FALSE(c.GetEnableLineDraw());

  // FromText refuses a bare "max=3" line and empty text.
  CTintmeshPropExchange bad = CTintmeshPropExchange::ForSaving(0);
  EXPECT_FALSE(CTintmeshPropExchange::FromText("max=3\n", bad));
  EXPECT_FALSE(CTintmeshPropExchange::FromText("", bad));
}

// A stored max of 100000 and width of 70000 both come back as kMaxCells. With the width at that
// cap, the rows come back as 1 rather than the stored 2.
TEST(TintmeshPersist, HugeStoredCountsAreCappedAtSixteenBitCells) {
  auto px = CTintmeshPropExchange::ForLoading(0x10002, {{"max", "100000"}, {"size.cx", "70000"}, {"size.cy", "2"}});
  CTintmeshCtrl c;
  c.DoPropExchange(px);
  EXPECT_EQ(c.GetPaletteSize(), CTintmeshCtrl::kMaxCells);
  int16_t x, y;
  c.GetViewPort(x, y);
  EXPECT_EQ(x, CTintmeshCtrl::kMaxCells);
  EXPECT_EQ(y, 1);
}

}  // namespace
}  // namespace zq::test
