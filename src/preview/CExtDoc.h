#pragma once
// The document base of the program's windowless documents: a plain document that adds
// nothing of its own yet.
#include "framework/CDocument.h"

namespace zq {

class CExtDoc : public CDocument {
public:
  CExtDoc() = default;
  ~CExtDoc() override;
};

}  // namespace zq
