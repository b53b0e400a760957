#pragma once
// The OBJ editor pane: one sequence of an OBJ document drawn enlarged on its 256 x 256 dot
// area with the origin at the centre, the selection with its trackers, and the mouse, keys,
// commands and drag and drop that select, move, copy and change the placed OBJs. The
// application is reached through the IObjViewHost handed in when the view is made.
#include <string>
#include <vector>

#include "chardata/CCharCanvas.h"
#include "charedit/CMeasureView.h"
#include "framework/CMainFrame.h"
#include "obj/CObjSelection.h"
#include "obj/IObjHintSink.h"
#include "obj/IObjViewHost.h"
#include "obj/ObjEntry.h"

namespace zq {

class CObjDoc;
class CObjFrame;

class CObjView : public CMeasureView, public IObjHintSink {
public:
  static constexpr int kObjWindowKind = 3;  // window kind beside the character and screen windows
  static constexpr int kArea = 256;         // dots of the sequence area each way
  static constexpr int kOrigin = 128;       // the sequence origin within the area
  static constexpr int kDragThreshold = 3;
  static constexpr int kHitInside = 8;  // tracker hit code: inside a selected OBJ

  explicit CObjView(IObjViewHost* host = nullptr);
  ~CObjView() override;

  CObjDoc* GetDocument() const;
  CObjFrame* GetObjFrame() const;
  IObjViewHost& ViewHost() const { return *m_host; }

  // ---- CView
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, int hint, const void* arg) override;
  void OnDraw(CDrawContext& dc) override;
  void OnLButtonDown(unsigned flags, CPoint p) override;
  void OnLButtonUp(unsigned flags, CPoint p) override;
  void OnRButtonDown(unsigned flags, CPoint p) override;
  void OnRButtonUp(unsigned flags, CPoint p) override;
  void OnMouseMove(unsigned flags, CPoint p) override;
  void OnKeyDown(int key, unsigned flags) override;
  void OnKeyUp(int key, unsigned flags) override;
  void OnKillFocus() override { m_spaceDown = false; }
  void OnActivateView(bool active) override;
  void OnSize() override;
  DropEffect OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) override;
  DropEffect OnDragOver(const CDataObject& data, unsigned keys, CPoint p) override;
  void OnDragLeave() override;
  bool OnDrop(const CDataObject& data, DropEffect effect, CPoint p) override;
  void EndDrag(DropEffect effect) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

  int WindowKind() const override { return kObjWindowKind; }
  int ZoomFactor() const override { return m_zoom; }
  bool GridFlag() const override { return m_grid; }

  // ---- sequence
  // The frame's sequence (-1 while it has none).
  int Sequence() const { return m_seq; }
  // The sequence a view opens on: the first from `start` upward that no editor shows, adding
  // sequences (and recording) past the last one; past 255 it falls back to 0.
  void ClaimFirstFree(int start);
  // List choice, "<" and ">". False when nothing changed (a sequence shown elsewhere activates
  // that editor instead).
  bool SwitchSequence(int n);
  bool NextSequence();
  bool PreviousSequence();
  void AddSequence();
  void DeleteSequence();
  // The frame closes: the claim goes and the other lists follow.
  void ReleaseSequence();

  // ---- selection and pending move
  const CObjSelection& Selection() const { return m_sel; }
  CPoint PendingOffset() const { return m_offset; }
  // Entry `index` as the editor shows it (a selected entry moved by the pending offset).
  ObjEntry ShownEntry(int index) const;
  // Commits the pending offset and unselects everything, without recording.
  void ClearSelection();
  // Selection changes of the entry list: replace by one entry and its group, toggle one with
  // its group, or select a range without groups. Then the image and the panes follow.
  void SelectOnly(int index);
  void ToggleWithGroup(int index);
  void SelectRange(int first, int last);
  // The pending offset goes into the selected entries, which stay selected (no record).
  void CommitOffset();
  // The selection made again from the entries' selected flags.
  void SelectionFromFlags();
  // Arrow keys: the pending offset grows; nothing is recorded.
  void MoveSelection(int dx, int dy);
  void DeleteSelected();
  // The selection's bounds with every entry 8 dots wide and 8 x character mode high.
  CRect FlipBounds() const;

  // ---- zoom, grid, positions
  int Zoom() const { return m_zoom; }
  bool Grid() const { return m_grid; }
  void SetGrid(bool on);
  // Keeps the centre of the selection, else of the window; 1 to 16, others ignored.
  void SetZoom(int zoom);
  // Keeps area dot `centre` (0 to 255) in the middle of the window.
  void SetZoomAt(int zoom, CPoint centre);
  void UpdateScrollSizes();
  void CentreOrigin();
  // Client point to sequence coordinates (origin at the centre).
  CPoint ClientToSequence(CPoint client) const;
  // Sequence rectangle to logical window pixels.
  CRect SequenceToLogical(const CRect& r) const;

  // ---- image
  const CCharCanvas& Image() const { return m_image; }
  void RebuildImage();

  // ---- context menus (the chosen command goes through the command routing)
  std::vector<CMenuSpec> SequenceMenu() const;
  std::vector<CMenuSpec> ObjMenu() const;
  std::vector<CMenuSpec> ShortMenu() const;
  // The pieces these menus and the main window's Obj menu share.
  static std::vector<CMenuSpec> FlipItems();
  static std::vector<CMenuSpec> CopyFlipItems();
  // Sizes, colour mode, mosaic, OBJ mode, rotation, double flag, its parameter, palette, priority.
  static std::vector<CMenuSpec> AttributeItems();
  static CMenuSpec PreviewSetMenu();
  // `at` is the pane the menu shows over (the editor when null).
  void ShowMenu(const std::vector<CMenuSpec>& items, CPoint client, CView* at = nullptr);
  // Runs a command as a menu would: through the main frame's chain, else this view's.
  void RunCommand(int id);

  // What the pointer is over: -1 or kHitInside.
  int HitCode() const { return m_hitCode; }
  const CRect& RubberBand() const { return m_band; }
  bool RubberBandActive() const { return m_mode == Mode::Band || m_mode == Mode::PaletteBand; }
  const CRect& DragFeedback() const { return m_dragFeedback; }
  bool OwnDragRunning() const { return m_ownDrag; }

private:
  enum class Mode { None, Band, PressOnSelection, PaletteBand, Hand, Zoom };

  bool SpaceHeld() const;
  std::vector<CCmdTarget*> CommandTargets();
  void MoveToNearestFree();
  int ActiveTool() const;
  int HitSelected(CPoint seqPoint) const;
  void UpdateCursor();
  void ShowStatus(CPoint client);
  CPoint ClientToArea(CPoint client) const;
  void Claim(int n);
  void Release();
  bool StartDrag(CPoint seqPoint);
  void RefreshBar() const;
  void RefreshTree() const;
  void DrawOutline(CDrawContext& dc, const CRect& r, COLORREF colour) const;
  // Attribute commands on every selected entry; `records` false for the priorities.
  bool ApplyToSelection(void (*change)(ObjEntry&, int), int value, bool records = true);
  void Flip(int kind, const CRect& bounds);
  void CopyAndFlip(int kind);
  void SetSizes(bool vertical, int code);
  void Properties();

  IObjViewHost* m_host;
  int m_seq = -1;
  int m_zoom = 2;
  bool m_grid = true;
  CObjSelection m_sel;
  CPoint m_offset{0, 0};
  CCharCanvas m_image;
  // Mouse.
  Mode m_mode = Mode::None;
  CRect m_band;  // area coordinates (sequence + 128)
  CPoint m_pressClient;
  CPoint m_pressSeq;
  CPoint m_scrollAtPress;
  bool m_pressCleared = false;
  bool m_dragged = false;
  int m_hitCode = -1;
  bool m_spaceDown = false;
  bool m_centred = false;  // the origin was centred (or the scroll position restored)
  // Drag and drop.
  bool m_ownDrag = false;
  bool m_droppedHere = false;
  CRect m_dragFeedback;  // logical pixels, empty when none
};

}  // namespace zq
