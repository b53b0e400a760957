#include "app/CToolBarLayout.h"

#include <cstddef>

namespace zq {

const std::array<ToolBarButton, 22>& CToolBarLayout::EditButtons() {
  static const std::array<ToolBarButton, 22> b{{
      {32814, "Zoom", "Zoom"},
      {32775, "Mark", "Mark"},
      {32776, "Pen", "Pen"},
      {32777, "Line", "Line"},
      {32778, "Box", "Box"},
      {32779, "BoxF", "Box Fill"},
      {32780, "Circle", "Circle"},
      {32786, "CircleF", "Circle Fill"},
      {32781, "Paint", "Paint"},
      {32852, "Pal", "PALETTE"},
      {32875, "ColChg", "ColorChange"},
      {33039, "Hand", "Hand"},
      {33105, "Reorder", "Reorder"},
      {33104, "Stamp", "Stamp"},
      {32832, "VFlip", "Vertical Flip"},
      {32833, "HFlip", "Horizontal Flip"},
      {32834, "R90", "Rotate 90"},
      {32835, "R180", "Rotate 180"},
      {32836, "R270", "Rotate 270"},
      {32819, "Pick", "Eyedropper"},
      {32794, "Unit", "Character Unit"},
      {32789, "Grid", "Grid"},
  }};
  return b;
}

const std::array<ToolBarButton, 17>& CToolBarLayout::ViewButtons() {
  static const std::array<ToolBarButton, 17> b{{
      {33044, "OBJWindow", "OBJWindow"},
      {32797, "x1", "x1"},   {32798, "x2", "x2"},   {32799, "x3", "x3"},   {32800, "x4", "x4"},
      {32801, "x5", "x5"},   {32802, "x6", "x6"},   {32803, "x7", "x7"},   {32804, "x8", "x8"},
      {32805, "x9", "x9"},   {32806, "x10", "x10"}, {32807, "x11", "x11"}, {32808, "x12", "x12"},
      {32809, "x13", "x13"}, {32810, "x14", "x14"}, {32811, "x15", "x15"}, {32812, "x16", "x16"},
  }};
  return b;
}

const std::array<ToolBarButton, 3>& CToolBarLayout::LinkButtons() {
  static const std::array<ToolBarButton, 3> b{{
      {33100, "ChrLink", "Fixed layout: character windows"},
      {33101, "ScrLink", "Fixed layout: screen windows"},
      {33102, "ObjLink", "Fixed layout: OBJ windows"},
  }};
  return b;
}

std::vector<int> CToolBarLayout::EditToolBar(const std::array<int, 22>& visible) {
  std::vector<int> out;
  const auto& b = EditButtons();
  auto group = [&](std::size_t from, std::size_t to, bool separatorAfter) {
    bool any = false;
    for (std::size_t i = from; i < to; ++i)
      if (visible[i]) {
        out.push_back(b[i].id);
        any = true;
      }
    if (any && separatorAfter) out.push_back(0);
  };
  group(0, 14, true);
  group(14, 19, true);
  group(19, 22, false);
  return out;
}

std::vector<int> CToolBarLayout::ViewToolBar(const std::array<int, 17>& visible) {
  std::vector<int> out;
  for (std::size_t i = 0; i < 17; ++i)
    if (visible[i]) out.push_back(ViewButtons()[i].id);
  return out;
}

const ToolBarButton* CToolBarLayout::Find(int id) {
  for (const auto& b : EditButtons())
    if (b.id == id) return &b;
  for (const auto& b : ViewButtons())
    if (b.id == id) return &b;
  for (const auto& b : LinkButtons())
    if (b.id == id) return &b;
  return nullptr;
}

}  // namespace zq
