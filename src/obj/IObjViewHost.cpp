/*
 * One shared host where every call gives its neutral default answer.
 */
#include "obj/IObjViewHost.h"

namespace zq {

IObjViewHost& NeutralObjViewHost() {
  static IObjViewHost neutral;
  return neutral;
}

}  // namespace zq
