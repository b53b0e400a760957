/*
 * Function-local statics give one shared neutral settings role and one shared neutral windows
 * role, each built on first use.
 */
#include "screen/ScreenServices.h"

namespace zq {

IScreenSettings& NeutralScreenSettings() {
  static IScreenSettings neutral;
  return neutral;
}

IScreenWindows& NeutralScreenWindows() {
  static IScreenWindows neutral;
  return neutral;
}

}  // namespace zq
