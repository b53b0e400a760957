#pragma once
// The print settings dialog: the "Printer" values a user may change, grouped by what prints
// them (characters, screens, OBJs) plus the margins. The four layout numbers are kept as they
// are. Values are held within each field's range; OK hands the whole list back.
#include <array>
#include <string>
#include <vector>

#include "framework/CDialogModel.h"

namespace zq {

class CPrintSettingDlg : public CDialogModel {
public:
  static constexpr int kCommand = 32901;
  using Values = std::array<int, 21>;

  struct Field {
    const char* group;
    const char* label;
    int index;  // in the "Printer" list
    bool check;
    int min, max;
  };
  static const std::vector<Field>& Fields();

  explicit CPrintSettingDlg(const Values& values) : m_values(values) {}
  std::string Caption() const override { return "Print Setting"; }

  int Value(int index) const { return m_values[size_t(index)]; }
  // Kept within the field's range (a check box is 0 or 1).
  void SetValue(int index, int value);
  const Values& GetValues() const { return m_values; }

private:
  Values m_values;
};

}  // namespace zq
