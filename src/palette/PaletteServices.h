#pragma once
// The roles a palette document is made with. A default-made bundle names the shared neutral
// roles, so a document made without the application works on its own.
#include <type_traits>

#include "palette/IDocumentEvents.h"
#include "palette/IPaletteServices.h"

namespace zq {

struct PaletteServices {
  IPaletteServices* palettes = &NeutralPaletteServices();
  IDocumentEvents* documents = &NeutralDocumentEvents();

  // Points every role that `roles` implements at it; the others stay as they are.
  template <class T>
  PaletteServices& Bind(T& roles) {
    if constexpr (std::is_base_of_v<IPaletteServices, T>) palettes = &roles;
    if constexpr (std::is_base_of_v<IDocumentEvents, T>) documents = &roles;
    return *this;
  }
};

}  // namespace zq
