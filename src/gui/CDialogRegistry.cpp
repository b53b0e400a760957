/*
 * Finds the runner by the model's dynamic type and turns type names into readable text for the
 * list of model types without a window.
 */
#include "gui/CDialogRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace zq {

bool CDialogRegistry::Run(CDialogModel& model, QWidget* parent, int& result) const {
  auto it = m_runners.find(std::type_index(typeid(model)));
  if (it == m_runners.end()) return false;
  result = it->second(model, parent);
  return true;
}

std::string CDialogRegistry::TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // A failed demangle falls back to the raw implementation name; the buffer is released with free.
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace zq
