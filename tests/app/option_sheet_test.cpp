// The "Customize" sheet: each control shows and confirms its stored value, Cancel changes
// nothing, number fields refuse values outside their ranges, and the "Button" page takes
// effect on Apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/CAppSettings.h"
#include "app/COptionSheet.h"
#include "app/CToolBarLayout.h"
#include "app/IOptionSheetHost.h"
#include "charedit/CadCommands.h"
#include "framework/CScriptedPlatform.h"

using namespace zq;

namespace {

// Counts each notice the sheet sends, so the tests can see how many times OK and Apply notify and
// that Cancel sends none.
struct RecordingHost : IOptionSheetHost {
  int confirmed = 0;
  int toolBars = 0;
  void OptionsConfirmed() override { ++confirmed; }
  void ToolBarsChanged() override { ++toolBars; }
};

// A control of the sheet and the stored value it edits; `value` differs from the default and
// is within the control's range.
struct Binding {
  // The control's label, used only in failure messages.
  std::string control;
  // Returns a reference into the settings, so the same function reads the stored value and seeds
  // it.
  std::function<int&(CAppSettings&)> stored;
  // The sheet-side accessors, with bool and uint32_t controls widened to int and narrowed back.
  std::function<int(COptionSheet&)> get;
  std::function<void(COptionSheet&, int)> set;
  // The value each test writes; it differs from the default and lies within the control's range.
  int value;
};

// T is the control's own type with the reference removed. get converts it to int and set converts
// back to T: a bool control set to 1 becomes true, and a uint32_t colour takes 0x102030 unchanged.
template <class Control>
Binding Bind(std::string control, std::function<int&(CAppSettings&)> stored, Control c, int value) {
  using T = std::remove_reference_t<decltype(c(std::declval<COptionSheet&>()))>;
  return {std::move(control), std::move(stored), [c](COptionSheet& o) { return int(c(o)); },
          [c](COptionSheet& o, int v) { c(o) = T(v); }, value};
}

// Lists every sheet control paired with the settings field it edits, grouped by page. The three
// tests that use it all iterate over this one list.
std::vector<Binding> Bindings() {
  std::vector<Binding> b;
  // "Window"
  b.push_back(Bind(
      "Dynamic sizing", [](CAppSettings& s) -> int& { return s.defaultWindow[0]; },
      [](COptionSheet& o) -> bool& { return o.window.dynamicSizing; }, 1));
  // DCG, DSC and DOB map to the character, screen and object window arrays of the settings (the `g
  // ? :` choice below). Each row of `edited` holds the five values of one group.
  const char* groups[] = {"DCG", "DSC", "DOB"};
  const char* values[] = {"Magnification", "position x", "position y", "width", "height"};
  // Every value lies within the ranges checked further down. For example 16 is the top of DCG
  // magnification, 1600 of position x and 24 of DCG height.
  const int edited[3][5] = {{16, 1600, 1200, 8, 24}, {1, 7, 9, 32, 32}, {2, 5, 1, 1, 32}};
  for (int g = 0; g < 3; ++g)
    for (int v = 0; v < 5; ++v)
      b.push_back(Bind(
          std::string(groups[g]) + " " + values[v],
          [g, v](CAppSettings& s) -> int& {
            // Selects the settings array by group, then indexes it by field, so the fifteen
            // bindings share this one lambda.
            auto* w = g == 0 ? &s.defaultChrWindow : g == 1 ? &s.defaultScrWindow : &s.defaultObjWindow;
            return (*w)[size_t(v)];
          },
          [g, v](COptionSheet& o) -> int& { return o.window.windows[size_t(g)][size_t(v)]; }, edited[g][v]));
  // "Grid"
  for (int c = 0; c < 4; ++c)
    b.push_back(Bind(
        CGridPage::kColourLabels[c], [c](CAppSettings& s) -> int& { return s.gridSeting[size_t(c)]; },
        [c](COptionSheet& o) -> uint32_t& { return o.grid.colours[size_t(c)]; }, 0x102030 + c));
  // gridSeting holds the four colours at 0 to 3, then the region flag, pixel-grid zoom, the two
  // region offsets and the thick interval at 4 to 8.
  b.push_back(Bind(
      "Indicate available region", [](CAppSettings& s) -> int& { return s.gridSeting[4]; },
      [](COptionSheet& o) -> bool& { return o.grid.indicateRegion; }, 1));
  b.push_back(Bind(
      "pixel grid magnification", [](CAppSettings& s) -> int& { return s.gridSeting[5]; },
      [](COptionSheet& o) -> int& { return o.grid.pixelGridZoom; }, 16));
  b.push_back(Bind(
      "Region offset X", [](CAppSettings& s) -> int& { return s.gridSeting[6]; },
      [](COptionSheet& o) -> int& { return o.grid.regionX; }, 12));
  b.push_back(Bind(
      "Region offset Y", [](CAppSettings& s) -> int& { return s.gridSeting[7]; },
      [](COptionSheet& o) -> int& { return o.grid.regionY; }, 14));
  b.push_back(Bind(
      "thick-grid interval", [](CAppSettings& s) -> int& { return s.gridSeting[8]; },
      [](COptionSheet& o) -> int& { return o.grid.thickInterval; }, 32));
  // "Animetion"
  b.push_back(Bind(
      "Priority Drag", [](CAppSettings& s) -> int& { return s.objSelectCtrl; },
      [](COptionSheet& o) -> bool& { return o.animetion.selectFirst; }, 0));
  // animetionSeting[0] has no control here; the hidden-value test below relies on that.
  b.push_back(Bind(
      "Size", [](CAppSettings& s) -> int& { return s.animetionSeting[1]; },
      [](COptionSheet& o) -> int& { return o.animetion.size; }, 256));
  b.push_back(Bind(
      "Magnifications setting fixed", [](CAppSettings& s) -> int& { return s.animetionSeting[2]; },
      [](COptionSheet& o) -> bool& { return o.animetion.autoMagnify; }, 0));
  b.push_back(Bind(
      "Magnifications", [](CAppSettings& s) -> int& { return s.animetionSeting[3]; },
      [](COptionSheet& o) -> int& { return o.animetion.magnification; }, 32));
  b.push_back(Bind(
      "Edit Direction Vertical", [](CAppSettings& s) -> int& { return s.animeEditMode; },
      [](COptionSheet& o) -> bool& { return o.animetion.horizontal; }, 0));
  // Condensing
  b.push_back(Bind(
      "whole data", [](CAppSettings& s) -> int& { return s.compressMode; },
      [](COptionSheet& o) -> int& { return o.comp.mode; }, 2));
  b.push_back(Bind(
      "files", [](CAppSettings& s) -> int& { return s.compressOption; },
      [](COptionSheet& o) -> int& { return o.comp.option; }, 1));
  // "Right click"
  b.push_back(Bind(
      "right click switches the unit", [](CAppSettings& s) -> int& { return s.rButtonSeting[0]; },
      [](COptionSheet& o) -> bool& { return o.rButton.toggleUnit; }, 1));
  b.push_back(Bind(
      "right click reduces", [](CAppSettings& s) -> int& { return s.rButtonSeting[1]; },
      [](COptionSheet& o) -> bool& { return o.rButton.zoomOut; }, 1));
  // "Shortcut"
  b.push_back(Bind(
      "Z key picks the zoom tool", [](CAppSettings& s) -> int& { return s.zKeyMode; },
      [](COptionSheet& o) -> bool& { return o.shortCut.keysZoom; }, 0));
  // "Button"
  b.push_back(Bind(
      "EditTool pen", [](CAppSettings& s) -> int& { return s.editToolBar[2]; },
      [](COptionSheet& o) -> int& { return o.button.edit[2]; }, 0));
  // Index 16 of the view tool bar is the "x16" entry named in the page test.
  b.push_back(Bind(
      "ViewTool x16", [](CAppSettings& s) -> int& { return s.viewToolBar[16]; },
      [](COptionSheet& o) -> int& { return o.button.view[16]; }, 1));
  // The vector is rebuilt on each call, so each test gets fresh closures but always the same
  // order.
  return b;
}

// Each test gets its own scripted platform, default settings and recording host.
struct OptionSheet : ::testing::Test {
  ScopedScriptedPlatform platform;
  CAppSettings settings;
  RecordingHost host;
};

}  // namespace

// The tab captions are checked in page order. EditEntry and ViewEntry name the rows of the button
// page by index.
TEST_F(OptionSheet, SevenPagesInTheirOrder) {
  COptionSheet sheet(settings);
  EXPECT_EQ(sheet.Caption(), "Customize");
  std::vector<std::string> captions;
  for (int i = 0; i < COptionSheet::kPageCount; ++i) captions.push_back(sheet.Page(i).TabCaption());
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Window", "Grid", "Animetion", "ｷｬﾗ詰め", "Right click", "Shortcut", "Button"}));
  EXPECT_EQ(CButtonPage::EditEntry(2), "Pen");
  EXPECT_EQ(CButtonPage::EditEntry(21), "Grid");
  EXPECT_EQ(CButtonPage::ViewEntry(0), "OBJWindow");
  EXPECT_EQ(CButtonPage::ViewEntry(16), "x16");
}

// A fresh CAppSettings per binding means only one stored value differs from the default at a time.
// The ASSERT guards against a case value that equals the default, which would pass without proving
// anything.
TEST_F(OptionSheet, EveryControlShowsItsStoredValue) {
  for (const Binding& b : Bindings()) {
    CAppSettings s;
    ASSERT_NE(b.stored(s), b.value) << b.control << ": the case needs a value other than the default";
    b.stored(s) = b.value;
    COptionSheet sheet(s);
    EXPECT_EQ(b.get(sheet), b.value) << b.control;
  }
}

// All controls are edited on one sheet, then confirmed together.
TEST_F(OptionSheet, OkCopiesEveryControlBackAndTellsTheApplication) {
  COptionSheet sheet(settings, &host);
  const std::vector<Binding> bindings = Bindings();
  for (const Binding& b : bindings) b.set(sheet, b.value);
  // Edited, not yet confirmed: the application keeps its values.
  CAppSettings defaults;
  // Before OnOK every field still equals a default-built settings object, which shows the sheet
  // works on its own copy.
  for (const Binding& b : bindings) EXPECT_EQ(b.stored(settings), b.stored(defaults)) << b.control;

  // One OnOK with many edits notifies the host exactly once for options and once for tool bars,
  // and shows no message.
  ASSERT_TRUE(sheet.OnOK());
  for (const Binding& b : bindings) EXPECT_EQ(b.stored(settings), b.value) << b.control;
  EXPECT_EQ(host.confirmed, 1);
  EXPECT_EQ(host.toolBars, 1);
  EXPECT_TRUE(platform->Messages().empty());
}

// The sheet is destroyed inside the scope before checking, so neither OnCancel nor the destructor
// may store anything.
TEST_F(OptionSheet, CancelChangesNothing) {
  const std::vector<Binding> bindings = Bindings();
  {
    COptionSheet sheet(settings, &host);
    for (const Binding& b : bindings) b.set(sheet, b.value);
    sheet.OnCancel();
  }
  CAppSettings defaults;
  for (const Binding& b : bindings) EXPECT_EQ(b.stored(settings), b.stored(defaults)) << b.control;
  EXPECT_EQ(host.confirmed, 0);
  EXPECT_EQ(host.toolBars, 0);
}

// With {7, 64, 1, 3} stored and the size edited to 128, OK writes only index 1. The result is {7,
// 128, 1, 3}: the first value, which no control shows, survives.
TEST_F(OptionSheet, TheHiddenFirstAnimationValueIsKept) {
  settings.animetionSeting = {7, 64, 1, 3};
  COptionSheet sheet(settings);
  sheet.animetion.size = 128;
  ASSERT_TRUE(sheet.OnOK());
  EXPECT_EQ(settings.animetionSeting, (std::array<int, 4>{7, 128, 1, 3}));
}

// Each number field accepts its range's ends and refuses the values beyond them; a refusal
// names the range, keeps the sheet open on the field and stores nothing.
TEST_F(OptionSheet, NumberFieldsRefuseValuesOutsideTheirRanges) {
  // page and number locate the field that FaultPage and Fault report on refusal. low and high are
  // the inclusive ends of the range.
  struct Case {
    const char* field;
    std::function<int&(COptionSheet&)> value;
    int page;
    int number;
    int low;
    int high;
  };
  using W = CDefaultWinPage;
  // The first group's fields are numbered 0, 3 and 4 directly. The other groups' numbers come from
  // W::Field, so the expected value follows whatever numbering the page defines.
  const Case cases[] = {
      {"DCG Magnification", [](COptionSheet& o) -> int& { return o.window.windows[0][0]; }, 0, 0, 1, 16},
      {"DCG width", [](COptionSheet& o) -> int& { return o.window.windows[0][3]; }, 0, 3, 1, 16},
      {"DCG height", [](COptionSheet& o) -> int& { return o.window.windows[0][4]; }, 0, 4, 1, 24},
      {"DSC width", [](COptionSheet& o) -> int& { return o.window.windows[1][3]; }, 0, W::Field(1, 3), 1, 32},
      {"DOB height", [](COptionSheet& o) -> int& { return o.window.windows[2][4]; }, 0, W::Field(2, 4), 1, 32},
      {"DOB Magnification", [](COptionSheet& o) -> int& { return o.window.windows[2][0]; }, 0, W::Field(2, 0), 1, 16},
      {"DSC position x", [](COptionSheet& o) -> int& { return o.window.windows[1][1]; }, 0, W::Field(1, 1), 0, 1600},
      {"DSC position y", [](COptionSheet& o) -> int& { return o.window.windows[1][2]; }, 0, W::Field(1, 2), 0, 1200},
      {"pixel grid", [](COptionSheet& o) -> int& { return o.grid.pixelGridZoom; }, 1, 5, 5, 16},
      {"Region offset X", [](COptionSheet& o) -> int& { return o.grid.regionX; }, 1, 6, 0, 12},
      {"Region offset Y", [](COptionSheet& o) -> int& { return o.grid.regionY; }, 1, 7, 0, 14},
      {"thick interval", [](COptionSheet& o) -> int& { return o.grid.thickInterval; }, 1, 8, 1, 32},
      {"Size", [](COptionSheet& o) -> int& { return o.animetion.size; }, 2, 1, 32, 256},
      {"Magnifications", [](COptionSheet& o) -> int& { return o.animetion.magnification; }, 2, 3, 1, 32},
  };
  // Each case builds fresh settings and a fresh sheet per value, so a refusal in one iteration
  // cannot leak into the next.
  for (const Case& c : cases) {
    // Both ends are accepted, e.g. 1 and 16 for DCG magnification.
    for (int good : {c.low, c.high}) {
      CAppSettings s;
      COptionSheet sheet(s, &host);
      c.value(sheet) = good;
      EXPECT_TRUE(sheet.OnOK()) << c.field << " " << good;
    }
    // One past each end is refused, e.g. 0 and 17 for DCG magnification.
    for (int bad : {c.low - 1, c.high + 1}) {
      CAppSettings s;
      // The sentinel 0x123 in the stored settings and the valid 0x456 edit on the sheet show that
      // a refused OK stores nothing at all, not just the bad field.
      s.gridSeting[0] = 0x123;
      COptionSheet sheet(s, &host);
      sheet.grid.colours[0] = 0x456;  // a valid edit elsewhere is not stored either
      c.value(sheet) = bad;
      // Messages are cleared so that LastMessage comes from this OnOK alone.
      platform->ClearMessages();
      // The host is shared by all cases, so the count is captured here and must not change on
      // refusal.
      const int confirmed = host.confirmed;
      EXPECT_FALSE(sheet.OnOK()) << c.field << " " << bad;
      EXPECT_EQ(platform->LastMessage(),
                "Please enter an integer between " + std::to_string(c.low) + " and " + std::to_string(c.high) + ".")
          << c.field;
      EXPECT_EQ(sheet.FaultPage(), c.page) << c.field;
      EXPECT_EQ(sheet.Fault().field, c.number) << c.field;
      EXPECT_EQ(s.gridSeting[0], 0x123) << c.field;
      EXPECT_EQ(host.confirmed, confirmed) << c.field;
    }
  }
}

// While "Dynamic sizing" is chosen the window fields are disabled: nothing in them is
// refused, and values outside their ranges are not stored.
TEST_F(OptionSheet, DynamicSizingChecksNoWindowField) {
  // Starting from {3, 0, 0, 16, 16}, the out-of-range magnification of 40 is neither refused nor
  // stored (3 stays), while the in-range width of 8 is stored. The result is {3, 0, 0, 8, 16}.
  settings.defaultChrWindow = {3, 0, 0, 16, 16};
  COptionSheet sheet(settings);
  sheet.window.dynamicSizing = true;
  sheet.window.windows[0][0] = 40;  // out of range
  sheet.window.windows[0][3] = 8;   // within
  ASSERT_TRUE(sheet.OnOK());
  // The dynamic-sizing choice is stored as 1 in defaultWindow[0].
  EXPECT_EQ(settings.defaultWindow[0], 1);
  EXPECT_EQ(settings.defaultChrWindow, (std::array<int, 5>{3, 0, 0, 8, 16}));

  // A new sheet reads dynamic sizing back as on. Turning it off makes the same 40 checked, and OK
  // refuses it.
  COptionSheet back(settings);
  EXPECT_TRUE(back.window.dynamicSizing);
  back.window.dynamicSizing = false;
  back.window.windows[0][0] = 40;
  EXPECT_FALSE(back.OnOK());
}

// Before any edit nothing differs from the application, so Apply is disabled, returns false and
// sends no tool-bar notice.
TEST_F(OptionSheet, ApplyWritesTheButtonPageOnly) {
  COptionSheet sheet(settings, &host);
  EXPECT_FALSE(sheet.CanApply());
  EXPECT_FALSE(sheet.Apply());
  EXPECT_EQ(host.toolBars, 0);

  // A grid edit and a button edit are made together, so the test can show that Apply stores only
  // the button page.
  sheet.grid.colours[0] = 0x0000FF;
  sheet.button.edit[2] = 0;  // "Pen"
  EXPECT_TRUE(sheet.CanApply());
  ASSERT_TRUE(sheet.Apply());
  EXPECT_EQ(host.toolBars, 1);
  EXPECT_EQ(settings.editToolBar[2], 0);
  // The rebuilt edit tool bar no longer holds the pen tool.
  const std::vector<int> bar = CToolBarLayout::EditToolBar(settings.editToolBar);
  EXPECT_EQ(std::count(bar.begin(), bar.end(), kToolPen), 0);
  // The grid colour keeps its 0xFF00 default until OK.
  EXPECT_EQ(settings.gridSeting[0], 0xFF00) << "the other pages wait for OK";
  EXPECT_EQ(host.confirmed, 0);
  // After Apply the sheet matches the application again, so Apply is disabled once more.
  EXPECT_FALSE(sheet.CanApply());

  // Checking it again differs from the application once more.
  sheet.button.edit[2] = 1;
  // Setting the entry back to 1 now differs from the applied 0 and enables Apply again.
  EXPECT_TRUE(sheet.CanApply());
  // Cancel after Apply keeps what was applied.
  sheet.OnCancel();
  // Cancel discards only unapplied edits; the applied 0 stays.
  EXPECT_EQ(settings.editToolBar[2], 0);
}

// The first argument of QueueColour says whether the colour chooser is confirmed. Confirmed,
// EditColour returns true and takes 0x3366CC; cancelled, it returns false and the thin grid keeps
// its 0x008000 default.
TEST_F(OptionSheet, EditTakesTheChosenColour) {
  COptionSheet sheet(settings);
  platform->QueueColour(true, 0x3366CC);
  EXPECT_TRUE(sheet.grid.EditColour(CGridPage::kCenterLine));
  EXPECT_EQ(sheet.grid.colours[CGridPage::kCenterLine], 0x3366CCu);
  platform->QueueColour(false, 0x000000);
  EXPECT_FALSE(sheet.grid.EditColour(CGridPage::kThinGrid));
  EXPECT_EQ(sheet.grid.colours[CGridPage::kThinGrid], 0x008000u);
}
