#pragma once
// The dialog windows by model type. A runner is registered for one model type and receives that
// type; it is found by the model's exact dynamic type, so a model only ever reaches the window
// written for it, and a model without a window is a lookup miss rather than a wrong cast.
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/CDialogModel.h"

class QWidget;

namespace zq {

class CDialogRegistry {
public:
  // Shows the window bound to the model and returns IDOK or IDCANCEL.
  template <class Model>
  using Runner = std::function<int(Model&, QWidget*)>;

  // A later registration for the same type replaces the earlier one.
  template <class Model>
  void Register(Runner<Model> runner) {
    static_assert(std::is_base_of_v<CDialogModel, Model>, "dialog windows are bound to dialog models");
    m_runners[std::type_index(typeid(Model))] = [run = std::move(runner)](CDialogModel& model, QWidget* parent) {
      // The key is the model's exact dynamic type (see Run), so the model is a Model.
      return run(static_cast<Model&>(model), parent);
    };
  }

  template <class Model>
  bool Has() const {
    return m_runners.count(std::type_index(typeid(Model))) != 0;
  }

  // Runs the window registered for the model's own type and stores its answer in `result`;
  // false, with the model untouched, when that type has none.
  bool Run(CDialogModel& model, QWidget* parent, int& result) const;

  // The types of `list` that have no window, by readable name; empty when all have one.
  template <class... Models>
  std::vector<std::string> Missing(DialogModelList<Models...>) const {
    std::vector<std::string> missing;
    (AddIfMissing<Models>(missing), ...);
    return missing;
  }

  static std::string TypeName(const std::type_info& type);

private:
  template <class Model>
  void AddIfMissing(std::vector<std::string>& missing) const {
    if (!Has<Model>()) missing.push_back(TypeName(typeid(Model)));
  }

  std::unordered_map<std::type_index, std::function<int(CDialogModel&, QWidget*)>> m_runners;
};

}  // namespace zq
