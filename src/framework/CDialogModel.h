#pragma once
// A dialog without a window: its fields, ranges, validation and what OK does. The Qt layer
// binds a window to it; tests and zqcad fill its fields directly.
#include <string>

namespace zq {

class CDialogModel {
public:
  virtual ~CDialogModel() = default;
  // The dialog's caption, exactly as the program shows it.
  virtual std::string Caption() const = 0;
  // Called when the user confirms; false keeps the dialog open (the model has reported why).
  virtual bool OnOK() { return true; }
  virtual void OnCancel() {}
  // Identifies the kind of dialog for the Qt layer's factory.
  virtual const char* Kind() const = 0;
};

}  // namespace zq
