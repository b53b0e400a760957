/*
 * Gives shared do-nothing bar and host objects, each made on first call and kept until exit.
 */
#include "preview/IPreviewProjectHost.h"

namespace zq {

IPreviewBar& NeutralPreviewBar() {
  static IPreviewBar bar;
  return bar;
}

IPreviewProjectHost& NeutralPreviewProjectHost() {
  static IPreviewProjectHost host;
  return host;
}

}  // namespace zq
