#pragma once
// The animation view: the frames of one animation of an OBJ document as a strip of pictures,
// left to right (edit direction "Horizon") or top to bottom ("Vertical"), with the current
// frame, the selected range between it and the anchor, and an empty slot after the last
// frame that takes insertions. Keys, the pointer, drag and drop, the clipboard and the bar
// (CAnimeBar, in the frame) edit the frames.
#include <string>
#include <vector>

#include "charedit/CadCommands.h"
#include "charedit/EditorKeys.h"
#include "framework/CDataObject.h"
#include "framework/CMainFrame.h"
#include "framework/CSurface.h"
#include "framework/CView.h"
#include "obj/AnimeData.h"
#include "obj/IAnimeViewHost.h"
#include "obj/IObjHintSink.h"
#include "obj/ObjCommandIds.h"

namespace zq {

class CAnimeBar;
class CDrawContext;
class CObjDoc;

// Commands of the animation view.
enum AnimeCommand : int {
  kCmdAnimeAdd = 33260,                  // "ADD NEW Animation"
  kCmdAnimeDelete = 33261,               // "DELETE ANIMATION"
  kCmdAnimeProperties = 33262,           // "Properties" of the OBJ document
  kCmdAnimeDeleteRange = ID_CAD_DELETE,  // "DELETE SELECTED RANGE"
  kCmdAnimeSelectAll = ID_CAD_SELECT_ALL,
};

class CObjAnimeView : public CView, public IObjHintSink {
public:
  static constexpr const char* kMsgDeleteAnime = "Animetion Delete ?";
  static constexpr const char* kMsgNotDelete = "Not Delete";
  // Width of the vertical strip.
  static constexpr int kVerticalWidth = 350;
  // A move of more than this many pixels with the button held starts a drag.
  static constexpr int kDragThreshold = 3;
  static constexpr COLORREF kBackground = RGB(255, 255, 255);
  static constexpr COLORREF kHighlight = RGB(0, 0, 128);
  static constexpr COLORREF kSeparator = RGB(255, 0, 0);
  static constexpr COLORREF kText = RGB(0, 0, 0);

  // `host` may be null (default options, nothing opens); it must outlive the view.
  explicit CObjAnimeView(IAnimeViewHost* host = nullptr);
  // Releases the view's claim on its animation.
  ~CObjAnimeView() override;

  CObjDoc* GetDocument() const;
  IAnimeViewHost& Host() const { return *m_host; }
  // The bar of the view's animation frame; null outside one.
  CAnimeBar* Bar() const;

  // ---- Framework
  // Claims the first animation no view shows (appending one when all are shown).
  void OnInitialUpdate() override;
  // The document changed: the claim holds again, indices stay within the frames, the bar and
  // the strip follow.
  void OnUpdate(CView* sender, int hint, const void* arg) override;
  void OnDraw(CDrawContext& dc) override;
  void OnLButtonDown(unsigned flags, CPoint p) override;
  void OnLButtonUp(unsigned flags, CPoint p) override;
  void OnLButtonDblClk(unsigned flags, CPoint p) override;
  void OnRButtonDown(unsigned flags, CPoint p) override;
  void OnMouseMove(unsigned flags, CPoint p) override;
  void OnKeyDown(int key, unsigned flags) override;
  DropEffect OnDragEnter(const CDataObject& data, unsigned keys, CPoint p) override;
  DropEffect OnDragOver(const CDataObject& data, unsigned keys, CPoint p) override;
  void OnDragLeave() override;
  bool OnDrop(const CDataObject& data, DropEffect effect, CPoint p) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(CCmdUI& ui) override;

  // ---- State
  int AnimeIndex() const { return m_anime; }  // -1: none
  AnimeData* Anime() const;
  int FrameCount() const;
  // 0 to the frame count (the empty slot).
  int Current() const { return m_current; }
  int Anchor() const { return m_anchor; }
  bool HasCurrentFrame() const { return m_current < FrameCount(); }
  // The frames between current and anchor (inclusive) that exist; false when none.
  bool SelectedRange(int& first, int& last) const;
  // While a drag is over the view: the slot it would insert at.
  bool DragIsOver() const { return m_dragOver; }
  int InsertIndex() const { return m_insert; }

  // ---- Operations; each brings the bar, the scroll sizes and the picture up to date
  // Shows animation i (claiming it, releasing the one shown before) from its first frame.
  void ShowAnime(int index);
  // "ADD NEW Animation": appends one and shows it.
  void AddAnime();
  // "DELETE ANIMATION" with its question and the "Not Delete" refusal.
  void DeleteAnime();
  // Moves the current index (kept within 0 and the empty slot) and scrolls it into view; the
  // anchor follows unless `extend`.
  void SetCurrent(int index, bool extend);
  void StepCurrent(int delta, bool extend) { SetCurrent(m_current + delta, extend); }
  // Sequence or duration of every selected frame one step up or down.
  void StepSequences(bool up);
  void StepDurations(bool up);
  // Esc: the selection shrinks to the current frame.
  void CollapseSelection();
  // A range of several frames goes whole; else the current frame (the last one from the empty
  // slot). The current index becomes the first deleted one.
  void DeleteSelectedFrames();
  // A frame at pos (nothing at 255 frames); it becomes current and anchor.
  void InsertFrame(int pos, int sequence, int duration);
  void SetCurrentSequence(int sequence);
  void SetCurrentDuration(int duration);
  void SetOffset(int x, int y);
  void SelectAll();
  // The selected frames as "ZQ.CADanimedata" with the "ZQ.CAD" marker; false when none.
  bool CopySelection(CDataObject& out) const;
  // Inserts the frames at the current index; the first becomes current, the last the anchor.
  bool Paste(const CDataObject& data);

  // ---- Layout
  // Column (S + 16) or row (S) distance of the frames.
  int Pitch() const;
  static CSize ScrollSizeFor(const AnimeOptions& options, int frameCount);
  // The slot of frame i (logical).
  CRect FrameRect(int index) const;
  CRect PictureRect(int index) const;
  // The frame index under a client point, within 0 and the empty slot.
  int FrameAt(CPoint client) const;
  // The frame boundary nearest a client point, at most the frame count.
  int InsertionAt(CPoint client) const;
  // The sequence coordinates every picture shows.
  CRect PictureArea() const;
  // "%02d ", "OBJ:%6d", "Frame:%4d" (horizontal) or "%02d ", "OBJ%d F:%02d" (vertical).
  static std::vector<std::string> FrameTexts(int index, const AnimeFrame& frame, bool horizontal);
  // Scroll sizes and picture cells for the option values (also after the option sheet).
  void UpdateLayout();
  // The bar takes up the view's state.
  void RefreshBar();

  // ---- Playing: the frames one after another for their durations, 60 display frames a
  // second, looping, each sequence drawn at the animation's offset on a 256 x 256 dot stage.
  static constexpr int kTicksPerSecond = 60;
  static constexpr int kTickMilliseconds = 1000 / kTicksPerSecond;
  static constexpr int kStageDots = 256;
  // The frame shown at display frame `tick` (from 0) of the play; -1 without frames.
  static int FrameAtTick(const AnimeData& anime, long long tick);
  // The sequence coordinates the stage shows for an animation's offset.
  static CRect StageArea(const AnimeData& anime);
  void StartPlay();
  void StopPlay();
  void TogglePlay() { Playing() ? StopPlay() : StartPlay(); }
  bool Playing() const { return m_playTimer != 0; }
  long long PlayTick() const { return m_tick; }
  // The timer's step: one display frame further; repaints when another frame shows.
  void AdvancePlay();
  // The frame the play shows now; -1 when not playing or without frames.
  int PlayingFrame() const;
  // Where the stage is drawn (logical): at the visible part's top-left, as large as fits.
  CRect StageRect() const;

  // ---- Menus and drags
  // The right button's menu, enabled by the update rules.
  std::vector<CMenuSpec> ContextMenu();
  // A moved press offers a drag of the selected frames; once taken, no other starts until
  // the button is released.
  void OnDragTaken() override;
  void EndDrag(DropEffect effect) override;

  // The first animation no view shows, -1 when every one is shown.
  static int FirstUnclaimed(const CObjDoc& doc);

private:
  AnimeOptions Options() const { return m_host->Options(); }
  void Claim(int index);
  void Release();
  // Whether another animation view of the document shows animation i.
  bool ShownElsewhere(int index) const;
  // Another view deleted animation `deleted`: follow the renumbering, or take another one.
  void AnimeDeleted(int deleted);
  // Gives the view the first unclaimed animation from `from` upward, else downward; false
  // when there is none.
  bool TakeFreeAnime(int from);
  void ScrollIntoView(int index);
  void ClampIndices();
  // After an edit: layout, bar, picture, and the other animation windows of the document.
  void Changed();
  void RefreshOtherViews();
  void DrawFrame(CDrawContext& dc, int index, const AnimeFrame& frame, const CRect& area, bool selected);
  void DrawCurrentMark(CDrawContext& dc, int index);
  void DrawSeparator(CDrawContext& dc, int slot);
  void DrawStage(CDrawContext& dc);

  IAnimeViewHost* m_host;
  int m_anime = -1;
  int m_current = 0;
  int m_anchor = 0;
  // Pointer and drags.
  bool m_pressed = false;
  CPoint m_pressPoint;
  bool m_dragStarted = false;
  int m_dragFirst = 0;
  int m_dragLast = -1;
  bool m_dragOver = false;
  int m_insert = 0;
  // Playing.
  int m_playTimer = 0;
  long long m_tick = 0;
};

}  // namespace zq
