#pragma once
// The roles a character document is made with; its views take them from it. A default-made
// bundle names the shared neutral roles, so `CCadDoc doc;` works without the application.
#include <type_traits>

#include "charedit/ICharacterEvents.h"
#include "charedit/IEditorSettings.h"
#include "charedit/IPreviewServices.h"
#include "charedit/IToolServices.h"
#include "charedit/IWindowServices.h"
#include "palette/PaletteServices.h"

namespace zq {

struct CadServices : PaletteServices {
  IToolServices* tools = &NeutralToolServices();
  IEditorSettings* settings = &NeutralEditorSettings();
  ICharacterEvents* characters = &NeutralCharacterEvents();
  IWindowServices* windows = &NeutralWindowServices();
  IPreviewServices* preview = &NeutralPreviewServices();

  // Points every role that `roles` implements at it; the others stay as they are.
  template <class T>
  CadServices& Bind(T& roles) {
    PaletteServices::Bind(roles);
    if constexpr (std::is_base_of_v<IToolServices, T>) tools = &roles;
    if constexpr (std::is_base_of_v<IEditorSettings, T>) settings = &roles;
    if constexpr (std::is_base_of_v<ICharacterEvents, T>) characters = &roles;
    if constexpr (std::is_base_of_v<IWindowServices, T>) windows = &roles;
    if constexpr (std::is_base_of_v<IPreviewServices, T>) preview = &roles;
    return *this;
  }
};

}  // namespace zq
