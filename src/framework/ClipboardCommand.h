#pragma once
// The one path from a document's Copy and Cut commands to the clipboard: the document fills a
// fresh data object with its selection, and only a filled one replaces what the clipboard held.
#include <functional>

#include "framework/CDataObject.h"

namespace zq {

using FillDataObject = std::function<bool(CDataObject&)>;

// ID_EDIT_COPY runs `copy`, ID_EDIT_CUT runs `cut`; true when the id was one of them.
bool RunClipboardCommand(int id, const FillDataObject& copy, const FillDataObject& cut);

}  // namespace zq
