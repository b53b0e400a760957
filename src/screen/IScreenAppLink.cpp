/*
 * Keeps the one installed application link; ScreenAppLink answers with a neutral default object
 * while none is set.
 */
#include "screen/IScreenAppLink.h"

namespace zq {
namespace {
IScreenAppLink* g_link = nullptr;
}

IScreenAppLink& ScreenAppLink() {
  static IScreenAppLink neutral;
  return g_link ? *g_link : neutral;
}

void SetScreenAppLink(IScreenAppLink* link) { g_link = link; }

}  // namespace zq
