/*
 * Holds the editable print values as a fixed array of 21 integers, with a static table that
 * describes which entries the dialog shows and the range each one may take.
 */
#include "app/CPrintSettingDlg.h"

#include <algorithm>

namespace zq {

const std::vector<CPrintSettingDlg::Field>& CPrintSettingDlg::Fields() {
  // Indices 4 to 20 are listed, so entries 0 to 3 are never shown or changed. Check boxes range
  // 0–1, character sizes 1–20 mm, margins 0–50 mm.
  static const std::vector<Field> fields = {
      {"Character", "Print Grid line", 4, true, 0, 1},
      {"Character", "Character size (mm)", 17, false, 1, 20},
      {"Screen", "Print Character", 5, true, 0, 1},
      {"Screen", "Print Character Number", 6, true, 0, 1},
      {"Screen", "Print Grid line", 7, true, 0, 1},
      {"Screen", "Character size (mm)", 18, false, 1, 20},
      {"Obj", "Print Character", 8, true, 0, 1},
      {"Obj", "Print Character Number", 9, true, 0, 1},
      {"Obj", "Print Animation", 10, true, 0, 1},
      {"Obj", "Print Animation Character", 11, true, 0, 1},
      {"Obj", "Print Grid line", 12, true, 0, 1},
      {"Obj", "Character size (mm)", 19, false, 1, 20},
      {"Obj", "Animation character size (mm)", 20, false, 1, 20},
      {"Margin (mm)", "Left", 13, false, 0, 50},
      {"Margin (mm)", "Top", 14, false, 0, 50},
      {"Margin (mm)", "Right", 15, false, 0, 50},
      {"Margin (mm)", "Bottom", 16, false, 0, 50},
  };
  return fields;
}

// An index missing from the table is ignored. For example, SetValue(13, 80) stores 50 for the left
// margin, and SetValue(2, 5) changes nothing.
void CPrintSettingDlg::SetValue(int index, int value) {
  for (const Field& f : Fields())
    if (f.index == index) m_values[size_t(index)] = std::clamp(value, f.min, f.max);
}

}  // namespace zq
