#pragma once
// The roles an OBJ document is made with. A default-made bundle names the shared neutral
// roles, so an OBJ document made without the application works.
#include <type_traits>

#include "obj/IObjEvents.h"
#include "screen/ScreenServices.h"

namespace zq {

struct ObjServices : ScreenServices {
  IObjEvents* obj = &NeutralObjEvents();

  // Points every role that `roles` implements at it; the others stay as they are.
  template <class T>
  ObjServices& Bind(T& roles) {
    ScreenServices::Bind(roles);
    if constexpr (std::is_base_of_v<IObjEvents, T>) obj = &roles;
    return *this;
  }
};

}  // namespace zq
