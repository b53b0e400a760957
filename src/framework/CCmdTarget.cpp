/*
 * Walks a chain of command targets in order, skipping null entries: the first target that accepts
 * a command, or that owns its update rule, wins.
 */
#include "framework/CCmdTarget.h"

namespace zq {

bool RouteCommand(const std::vector<CCmdTarget*>& chain, int id) {
  for (CCmdTarget* t : chain)
    if (t && t->OnCommand(id)) return true;
  return false;
}

CCmdUI RouteUpdate(const std::vector<CCmdTarget*>& chain, int id) {
  for (CCmdTarget* t : chain) {
    if (!t) continue;
    // Each target gets a fresh state object, so one that declines leaves no settings behind for
    // the next.
    CCmdUI ui(id);
    if (t->OnUpdateCommand(ui)) return ui;
  }
  CCmdUI none(id);
  none.Enable(false);
  return none;
}

}  // namespace zq
