/*
 * Creates palette documents, either by loading a file or by starting an empty one. It shows a wait
 * cursor while a file loads. A document whose open or new step fails is removed, and the function
 * returns null.
 */
#include "app/CPaletteDocTemplate.h"

#include "framework/CDocument.h"
#include "framework/IPlatform.h"

namespace zq {

CDocument* CPaletteDocTemplate::OpenDocumentFile(const std::string& path, bool visible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) {
    ShowMessage("Failed to create empty document.", MB_OK | MB_ICONERROR);
    return nullptr;
  }
  // A non-empty path loads that file. An empty path starts a new untitled document.
  if (!path.empty()) {
    Platform().BeginWaitCursor();
    if (!doc->OnOpenDocument(path)) {
      // The wait cursor is ended before RemoveDocument, so a failed load does not leave the cursor
      // busy.
      Platform().EndWaitCursor();
      RemoveDocument(doc);
      return nullptr;
    }
    doc->SetPathName(path);
    Platform().EndWaitCursor();
    return doc;
  }
  SetDefaultTitle(doc);
  if (!visible) doc->SetEmbedded(true);
  // Title and embedded flag are set before OnNewDocument runs.
  if (!doc->OnNewDocument()) {
    RemoveDocument(doc);
    return nullptr;
  }
  // The untitled count only advances once a new document has started successfully.
  CountUntitled();
  return doc;
}

}  // namespace zq
