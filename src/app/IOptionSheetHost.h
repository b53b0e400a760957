#pragma once
// What the "Customize" sheet asks of the application once values have been copied back.
namespace zq {

class IOptionSheetHost {
public:
  virtual ~IOptionSheetHost() = default;
  // OK: every editor view repaints with the new values; animation and thumbnail windows lay
  // themselves out again.
  virtual void OptionsConfirmed() {}
  // The tool bars' visibility lists changed: both tool bars are rebuilt.
  virtual void ToolBarsChanged() {}
};

}  // namespace zq
