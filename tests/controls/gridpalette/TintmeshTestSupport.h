#pragma once
// Shared pieces of the grid palette control tests: an event recorder, a site that captures
// drags and a fixture with a 16 x 16 grid of 10-pixel cells on a scripted platform.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/gridpalette/CTintmeshCtrl.h"
#include "framework/CScriptedPlatform.h"

namespace zq::test {

struct Recorder : ITintmeshEvents {
  struct Event {
    std::string name;
    std::vector<int> args;
    bool operator==(const Event&) const = default;
  };
  std::vector<Event> events;
  std::vector<int32_t> lastMapping;

  void Copied(int16_t l, int16_t t, int16_t w, int16_t h) override { events.push_back({"Copied", {l, t, w, h}}); }
  void Pasted(int16_t x, int16_t y) override { events.push_back({"Pasted", {x, y}}); }
  void ThumbMove(int16_t id, int16_t index) override { events.push_back({"ThumbMove", {id, index}}); }
  void ClickPalette(int16_t index) override { events.push_back({"ClickPalette", {index}}); }
  void Moved(const int32_t* mapping, int count) override {
    lastMapping.assign(mapping, mapping + count);
    events.push_back({"Moved", {count}});
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const Event& e : events) n += e.name == name;
    return n;
  }
};

inline void PrintTo(const Recorder::Event& e, std::ostream* os) {
  *os << e.name << "(";
  for (size_t i = 0; i < e.args.size(); ++i) *os << (i ? "," : "") << e.args[i];
  *os << ")";
}

// A window that records the drags it is asked to run; `during` plays the part of the user
// moving the data over targets and dropping it, as the window system's drag loop would.
struct DragSite : CTintmeshSite {
  int invalidations = 0;
  std::vector<CDataObject> drags;
  std::function<DropEffect(const CDataObject&)> during;

  void Invalidate() override { ++invalidations; }
  DropEffect DoDragDrop(const CDataObject& data) override {
    drags.push_back(data);
    return during ? during(data) : DROPEFFECT_NONE;
  }
};

// Fills cell i with colour 0x10000 * i + 0x100 + 1 and display colour i + 0x500000: every cell
// and every array tells apart.
inline uint32_t ColourOf(int i) { return 0x010000u * uint32_t(i) + 0x0101u; }
inline uint32_t DisplayOf(int i) { return 0x500000u + uint32_t(i); }

inline void Fill(CTintmeshCtrl& c) {
  for (int i = 0; i < c.GetPaletteSize(); ++i) {
    c.SetPalette(int16_t(i), int32_t(ColourOf(i)));
    c.SetWindowsPalette(int16_t(i), int32_t(DisplayOf(i)));
  }
}

// A grid as the editor sets one up, laid out in a 164 x 164 client with style 0 (no markers
// or labels): the cells are exactly 10 x 10 pixels from (2, 2).
inline void SetUpGrid(CTintmeshCtrl& c, int columns = 16, int rows = 16, int32_t style = 0) {
  c.SetPaletteSize(int16_t(columns * rows));
  c.SetViewPort(int16_t(columns), int16_t(rows), 0);
  c.SetStyle(style);
  c.SetClientSize(CSize(4 + 10 * columns, 4 + 10 * rows));
  Fill(c);
}

inline CPoint CellCentre(const CTintmeshCtrl& c, int column, int row) { return c.CellRect(column, row).CenterPoint(); }

class TintmeshTest : public ::testing::Test {
protected:
  TintmeshTest() {
    ctrl.SetSite(&site);
    ctrl.SetEvents(&rec);
    SetUpGrid(ctrl);
  }
  ~TintmeshTest() override { ctrl.SetSite(nullptr); }

  ScopedScriptedPlatform platform;
  DragSite site;
  Recorder rec;
  CTintmeshCtrl ctrl;
};

}  // namespace zq::test
