#pragma once
// A document: path, title, modified flag, its views, and the new/open/save/close operations
// with the standard save prompt.
#include <string>
#include <vector>

#include "framework/CCmdTarget.h"

namespace zq {

class CDocTemplate;
class CView;

class CDocument : public CCmdTarget {
public:
  CDocument();
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  const std::string& GetPathName() const { return m_path; }
  // Sets the path and a title from its file name; adds it to the recent-file list on request.
  virtual void SetPathName(const std::string& path, bool addToRecent = true);
  const std::string& GetTitle() const { return m_title; }
  virtual void SetTitle(const std::string& title);
  bool IsModified() const { return m_modified; }
  virtual void SetModifiedFlag(bool modified = true);
  bool IsEmbedded() const { return m_embedded; }
  // True once the path names a file this document was read from or written to. A new or
  // imported document only proposes its name: its first Save asks for one, whatever exists
  // on disk under the proposed name.
  bool HasFile() const { return m_hasFile; }
  void SetHasFile(bool hasFile) { m_hasFile = hasFile; }
  // Try Again: true when the document's own file is there to go back to; otherwise says the
  // file is not found, and the document is to stay as it is.
  bool CheckFileToRevertTo() const;
  void SetEmbedded(bool e) { m_embedded = e; }

  CDocTemplate* GetDocTemplate() const { return m_template; }
  void SetDocTemplate(CDocTemplate* t) { m_template = t; }

  const std::vector<CView*>& Views() const { return m_views; }
  void AddView(CView* view);
  void RemoveView(CView* view);
  // Tells every view but the sender what changed.
  void UpdateAllViews(CView* sender, int hint = 0, const void* arg = nullptr);

  virtual bool OnNewDocument();
  virtual bool OnOpenDocument(const std::string& path);
  virtual bool OnSaveDocument(const std::string& path);
  // Closes the windows and removes the document from its template (which frees it).
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}

  // The standard question before closing: "Save changes to %s?". False: do not close.
  virtual bool SaveModified();
  // Save As when `path` is empty or `replace` asks for a new name; false when the save failed
  // or the user cancelled.
  virtual bool DoSave(const std::string& path, bool replace = true);
  bool DoFileSave();

  // File Save and Save As route here.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

protected:
  // The file dialog filter for Save As; by default from the template's document string.
  virtual std::string SaveFilter() const;

private:
  std::string m_path;
  std::string m_title;
  bool m_modified = false;
  bool m_embedded = false;
  bool m_hasFile = false;
  CDocTemplate* m_template = nullptr;
  std::vector<CView*> m_views;
};

}  // namespace zq
