#pragma once
// The entry list of an OBJ editor frame: one 16-pixel row per entry of the frame's sequence,
// with the entry's top-left character and its attributes as text. Rows follow the editor's
// selection; clicks select, a drag inside the list reorders the selected entries, and the
// keys and commands act on the editor pane's selection.
#include <string>
#include <vector>

#include "charedit/CMeasureView.h"
#include "obj/IObjHintSink.h"
#include "obj/IObjViewHost.h"
#include "obj/ObjSequence.h"

namespace zq {

class CObjDoc;
class ITextRenderer;
class CObjFrame;
class CObjView;

class CObjTree : public CMeasureView, public IObjHintSink {
public:
  static constexpr int kRowHeight = 16;
  static constexpr int kWidth = 200;
  static constexpr int kPicture = 16;  // the doubled top-left character

  explicit CObjTree(IObjViewHost* host = nullptr);

  CObjDoc* GetDocument() const;
  CObjFrame* GetObjFrame() const;
  CObjView* Editor() const;
  int Sequence() const;
  int EntryCount() const;

  // "%03x %03x %03x %d %2dx%2d%s%s %dbit PRI%d".
  static std::string EntryText(const ObjEntry& e);
  // Takes the selected entries out (keeping their order) and inserts them again from `row`;
  // the insertion row counts the rows before the entries were taken out.
  static void MoveSelectedTo(ObjSequence& seq, int row);

  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, int hint, const void* arg) override;
  void OnDraw(CDrawContext& dc) override;
  void OnActivateView(bool active) override;
  void OnLButtonDown(unsigned flags, CPoint p) override;
  void OnLButtonUp(unsigned flags, CPoint p) override;
  void OnRButtonDown(unsigned flags, CPoint p) override;
  void OnMouseMove(unsigned flags, CPoint p) override;
  void OnKeyDown(int key, unsigned flags) override;
  void OnKeyUp(int key, unsigned flags) override;
  DropEffect OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) override;
  DropEffect OnDragOver(const CDataObject& data, unsigned keys, CPoint p) override;
  void OnDragLeave() override;
  bool OnDrop(const CDataObject& data, DropEffect effect, CPoint p) override;
  void EndDrag(DropEffect effect) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

  int WindowKind() const override;
  int ZoomFactor() const override { return 1; }
  bool GridFlag() const override { return false; }

  // The row under a client point (may be past the last entry).
  int RowAt(CPoint client) const;
  int CursorRow() const { return m_cursor; }
  int AnchorRow() const { return m_anchor; }
  int InsertionRow() const { return m_insertion; }
  bool HasFocus() const { return m_focus; }
  void SetFocus(bool on);
  // The text font of the rows (16 pixels high); the draw context's own when none is set.
  void SetTextRenderer(ITextRenderer* font) { m_font = font; }
  // Scroll size for the entry count, and a repaint.
  void Refresh();

private:
  void Select(int row, unsigned flags);
  void UpdateCursor();
  bool ListCommand(int id) const;
  void DrawRow(CDrawContext& dc, int row, const ObjEntry& e, bool selected) const;

  IObjViewHost* m_host;
  ITextRenderer* m_font = nullptr;
  int m_cursor = 0;
  int m_anchor = 0;
  int m_insertion = -1;
  int m_pressRow = -1;
  bool m_buttonDown = false;
  bool m_pressOnSelected = false;
  bool m_dragStarted = false;
  bool m_focus = false;
  CPoint m_pressClient;
};

}  // namespace zq
