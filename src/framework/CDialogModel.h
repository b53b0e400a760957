#pragma once
// A dialog without a window: its fields, ranges, validation and what OK does. The Qt layer
// binds a window to each model type; tests and zqcad fill its fields directly.
#include <cstddef>
#include <string>
#include <type_traits>

namespace zq {

class CDialogModel {
public:
  virtual ~CDialogModel() = default;
  // The dialog's caption, exactly as the program shows it.
  virtual std::string Caption() const = 0;
  // Called when the user confirms; false keeps the dialog open (the model has reported why).
  virtual bool OnOK() { return true; }
  virtual void OnCancel() {}
};

// A list of dialog model types known at compile time: the application names every model it can
// run in one such list, and the window layer is checked against it.
template <class... Models>
struct DialogModelList {
  static_assert((std::is_base_of_v<CDialogModel, Models> && ...), "only dialog models belong in the list");
  static constexpr std::size_t size = sizeof...(Models);
};

}  // namespace zq
