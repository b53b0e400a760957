/*
 * Keeps the installed application link and falls back to a built-in neutral one whenever none is
 * set.
 */
#include "palette/IPaletteAppLink.h"

namespace zq {
namespace {
IPaletteAppLink* g_link = nullptr;
}

IPaletteAppLink& PaletteAppLink() {
  static IPaletteAppLink neutral;
  return g_link ? *g_link : neutral;
}

void SetPaletteAppLink(IPaletteAppLink* link) { g_link = link; }

}  // namespace zq
