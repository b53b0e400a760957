/*
 * Forwards each request of the OBJ editor windows, and of the animation and thumbnail windows, to
 * the application object they were built with; they hold no state besides that reference. Most
 * methods are single calls. The exceptions are editor activation, which also shows the document's
 * characters; the animation context menu, which runs the chosen command only if it is still
 * enabled; and the first-editor helpers, which look up the document's first OBJ editor view.
 */
#include "app/CObjWindowHosts.h"

#include "app/CCadApp.h"
#include "framework/CMainFrame.h"
#include "obj/CObjDoc.h"
#include "obj/CObjView.h"

namespace zq {
namespace {
// The document's first OBJ editor view.
CObjView* FirstEditor(CObjDoc& doc) {
  // Views of other types are passed over. The first OBJ editor in the document's view order is
  // returned, or nullptr when there is none.
  for (CView* v : doc.Views())
    if (auto* editor = dynamic_cast<CObjView*>(v)) return editor;
  return nullptr;
}
}  // namespace

// ---- the OBJ editor

int CObjEditorHost::CurrentTool() { return m_app.CurrentTool(); }
void CObjEditorHost::SelectTool(int toolId) { m_app.ChooseTool(toolId); }
int CObjEditorHost::CurrentPalette() { return m_app.CurrentPaletteRow(); }
ObjViewOptions CObjEditorHost::Options() { return m_app.ObjEditorOptions(); }
void CObjEditorHost::TogglePaletteBar() { m_app.TogglePaletteBar(); }
void CObjEditorHost::TogglePreviewBar() { m_app.TogglePreviewBar(); }
void CObjEditorHost::ShowAnimationWindow(CObjDoc& doc) { m_app.ShowAnimationWindow(doc); }
void CObjEditorHost::OpenAnimationFrame(CObjDoc& doc) { m_app.OpenAnimationFrame(doc); }
void CObjEditorHost::OpenEditorFrame(CObjDoc& doc) { m_app.OpenObjEditorFrame(doc); }

void CObjEditorHost::ActivateFrame(CFrameWnd& frame) {
  // Without a main frame the request is dropped.
  if (CMainFrame* main = m_app.GetMainFrame()) main->ActivateFrame(&frame);
}

void CObjEditorHost::EditorActivated(CObjDoc& doc) {
  // Besides telling the application, shows the characters named by the document's character path.
  m_app.ObjEditorActivated();
  m_app.ShowCharactersOf(doc.GetCharacterPath());
}
void CObjEditorHost::CloseFrameLater(CFrameWnd& frame) { m_app.CloseFrameLater(&frame); }
void CObjEditorHost::SetStatusText(const std::string& text) { m_app.SetStatusText(text); }

int CObjEditorHost::TrackContextMenu(CView& view, const std::vector<CMenuSpec>& items, CPoint client) {
  return m_app.TrackPopupMenu(&view, items, client);
}

bool CObjEditorHost::StoredViewPlacement(const std::string& path, int viewIndex, CPlacement& out) {
  return m_app.StoredObjViewPlacement(path, viewIndex, out);
}

bool CObjEditorHost::NewWindowSize(CObjViewRecord::NewWindowSize& out) { return m_app.ObjNewWindowSize(out); }

void CObjEditorHost::ViewClosing(const std::string& path, int viewIndex, const CPlacement& placement, bool treeShown,
                                 const CObjViewRecord::NewWindowSize& size) {
  m_app.ObjViewClosing(path, viewIndex, placement, treeShown, size);
}

// ---- the animation and thumbnail windows

AnimeOptions CAnimeWindowHost::Options() const { return m_app.AnimationOptions(); }
void CAnimeWindowHost::OpenObjEditor(CObjDoc& doc) { m_app.OpenObjEditor(doc); }
void CAnimeWindowHost::TogglePaletteBar() { m_app.TogglePaletteBar(); }
void CAnimeWindowHost::TogglePreviewBar() { m_app.TogglePreviewBar(); }

void CAnimeWindowHost::ShowContextMenu(CView* view, const std::vector<CMenuSpec>& items, CPoint client) {
  // A zero id means no command was chosen, and nothing runs.
  const int id = m_app.TrackPopupMenu(view, items, client);
  // The rule is asked again: the clipboard may have changed while the menu was open.
  if (id && m_app.Update(id).Enabled()) m_app.Execute(id);
}

std::vector<std::string> CAnimeWindowHost::OpenCharacterPaths() { return m_app.CharacterDocumentPaths(); }
void CAnimeWindowHost::CloseFrameLater(CFrameWnd* frame) { m_app.CloseFrameLater(frame); }

int CAnimeWindowHost::FirstEditorSequence(CObjDoc& doc) {
  CObjView* editor = FirstEditor(doc);
  // -1 when the document has no OBJ editor view.
  return editor ? editor->Sequence() : -1;
}

void CAnimeWindowHost::SwitchFirstEditor(CObjDoc& doc, int sequence) {
  // With no OBJ editor view the switch is dropped.
  if (CObjView* editor = FirstEditor(doc)) editor->SwitchSequence(sequence);
}

}  // namespace zq
