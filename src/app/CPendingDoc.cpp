/*
 * Builds the messages of a document type that cannot create, open or save anything yet; every
 * handler shows the message and returns false.
 */
#include "app/CPendingDoc.h"

#include "common/TextFormat.h"
#include "framework/IPlatform.h"

namespace zq {

// An empty path gives the "New … documents" wording; otherwise the path heads the message, a blank
// line follows, then the kind.
std::string CPendingDoc::NotSupportedText(const std::string& kind, const std::string& path) {
  if (path.empty()) return Format("New %s documents are not supported yet.", kind.c_str());
  return Format("%s\n\n%s files are not supported yet.", path.c_str(), kind.c_str());
}

// Always false, so the template refuses the new document after the message.
bool CPendingDoc::OnNewDocument() {
  ShowMessage(NotSupportedText(m_kind, std::string()), MB_OK | MB_ICONINFORMATION);
  return false;
}

bool CPendingDoc::OnOpenDocument(const std::string& path) {
  ShowMessage(NotSupportedText(m_kind, path), MB_OK | MB_ICONINFORMATION);
  return false;
}

// Saving is refused the same way, with the target path in the message.
bool CPendingDoc::OnSaveDocument(const std::string& path) {
  ShowMessage(NotSupportedText(m_kind, path), MB_OK | MB_ICONINFORMATION);
  return false;
}

}  // namespace zq
