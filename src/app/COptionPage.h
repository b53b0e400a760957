#pragma once
// One page of the "Customize" sheet. A page works on its own copy of the application's values:
// Load copies them in before the sheet shows, Store copies them back when the sheet is
// confirmed.
#include <string>

namespace zq {

class CAppSettings;

// The range of a number field's spin button; typed values outside it are refused.
struct SpinRange {
  int low = 0;
  int high = 0;
  bool Contains(int value) const { return value >= low && value <= high; }
};

// The first number field of a page whose value is outside its range.
struct RangeFault {
  int field = -1;  // the page's own field number
  SpinRange range;
};

class COptionPage {
public:
  virtual ~COptionPage() = default;
  virtual std::string TabCaption() const = 0;
  virtual void Load(const CAppSettings& settings) = 0;
  virtual void Store(CAppSettings& settings) const = 0;
  // False when every enabled number field is within its range.
  virtual bool FindRangeFault(RangeFault& /*fault*/) const { return false; }
};

}  // namespace zq
