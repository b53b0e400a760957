/*
 * Supplies one shared IObjEvents that default-made ObjServices bundles point at.
 */
#include "obj/ObjServices.h"

namespace zq {

IObjEvents& NeutralObjEvents() {
  static IObjEvents neutral;
  return neutral;
}

}  // namespace zq
