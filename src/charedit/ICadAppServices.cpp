#include "charedit/ICadAppServices.h"

namespace zq {
namespace {
ICadAppServices* g_services = nullptr;
}

ICadAppServices& CadAppServices() {
  static ICadAppServices neutral;
  return g_services ? *g_services : neutral;
}

void SetCadAppServices(ICadAppServices* services) { g_services = services; }

}  // namespace zq
