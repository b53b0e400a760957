#pragma once
// A document type: its resource number, the seven-field document string, and factories for
// its document, frame and view. It owns its open documents.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class CDocument;
class CFrameWnd;
class CView;
class CWinApp;

class CDocTemplate {
public:
  using DocFactory = std::function<std::unique_ptr<CDocument>()>;
  using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;
  using ViewFactory = std::function<std::unique_ptr<CView>()>;

  // The fields of the document string, in order.
  enum DocStringIndex { windowTitle = 0, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

  CDocTemplate(int resourceId, std::string docString, DocFactory doc, FrameFactory frame, ViewFactory view);
  virtual ~CDocTemplate();

  int ResourceId() const { return m_resourceId; }
  const std::string& DocString() const { return m_docString; }
  std::string GetDocString(DocStringIndex index) const;
  bool HasFrames() const { return bool(m_frameFactory) && bool(m_viewFactory); }

  // Opens a file (or makes a new document when `path` is empty). Visible documents get a
  // frame with a view. Returns nothing when the document could not be made or read.
  virtual CDocument* OpenDocumentFile(const std::string& path, bool visible = true);

  // A new document object in this template's list; nothing when the factory fails.
  CDocument* CreateNewDocument();
  // A frame with one view of the document, added to the main frame and activated.
  CFrameWnd* CreateNewFrame(CDocument* doc);
  // Another window for an open document (for types that open several windows per document).
  CFrameWnd* OpenNewWindow(CDocument* doc) { return CreateNewFrame(doc); }
  void SetDefaultTitle(CDocument* doc);
  int UntitledCount() const { return m_untitled; }
  void CountUntitled() { ++m_untitled; }

  // Frees the document (its frames must be gone).
  void RemoveDocument(CDocument* doc);
  const std::vector<std::unique_ptr<CDocument>>& Documents() const { return m_docs; }
  // The open document whose path equals `path` without regard to case.
  CDocument* FindDocument(const std::string& path) const;
  bool SaveAllModified();
  void CloseAllDocuments();

  CWinApp* App() const { return m_app; }
  void SetApp(CWinApp* app) { m_app = app; }

protected:
  CDocument* AdoptDocument(std::unique_ptr<CDocument> doc);

private:
  int m_resourceId;
  std::string m_docString;
  DocFactory m_docFactory;
  FrameFactory m_frameFactory;
  ViewFactory m_viewFactory;
  std::vector<std::unique_ptr<CDocument>> m_docs;
  CWinApp* m_app = nullptr;
  int m_untitled = 0;
};

}  // namespace zq
