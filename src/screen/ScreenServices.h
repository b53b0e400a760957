#pragma once
// The roles a screen document is made with; its views take them from it. A default-made
// bundle names the shared neutral roles, so a screen made without the application works.
#include <type_traits>

#include "charedit/CadServices.h"
#include "screen/ICharacterDocuments.h"
#include "screen/IScreenSettings.h"
#include "screen/IScreenWindows.h"

namespace zq {

struct ScreenServices : CadServices {
  ICharacterDocuments* characterDocuments = &NeutralCharacterDocuments();
  IScreenSettings* screenSettings = &NeutralScreenSettings();
  IScreenWindows* screenWindows = &NeutralScreenWindows();

  // Points every role that `roles` implements at it; the others stay as they are.
  template <class T>
  ScreenServices& Bind(T& roles) {
    CadServices::Bind(roles);
    if constexpr (std::is_base_of_v<ICharacterDocuments, T>) characterDocuments = &roles;
    if constexpr (std::is_base_of_v<IScreenSettings, T>) screenSettings = &roles;
    if constexpr (std::is_base_of_v<IScreenWindows, T>) screenWindows = &roles;
    return *this;
  }
};

}  // namespace zq
