/*
 * Supplies the one shared neutral event sink for documents made without the application.
 */
#include "palette/IDocumentEvents.h"

namespace zq {

IDocumentEvents& NeutralDocumentEvents() {
  static IDocumentEvents neutral;
  return neutral;
}

}  // namespace zq
