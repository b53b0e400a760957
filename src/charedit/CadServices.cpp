/*
 * Each accessor returns one function-local static role object, built on its first call, whose
 * virtual defaults answer for a role until CadServices::Bind points that member elsewhere.
 */
#include "charedit/CadServices.h"

namespace zq {

IToolServices& NeutralToolServices() {
  static IToolServices neutral;
  return neutral;
}

ICharacterEvents& NeutralCharacterEvents() {
  static ICharacterEvents neutral;
  return neutral;
}

IWindowServices& NeutralWindowServices() {
  static IWindowServices neutral;
  return neutral;
}

IPreviewServices& NeutralPreviewServices() {
  static IPreviewServices neutral;
  return neutral;
}

}  // namespace zq
