#include "preview/CExtDoc.h"

namespace zq {

CExtDoc::~CExtDoc() = default;

}  // namespace zq
