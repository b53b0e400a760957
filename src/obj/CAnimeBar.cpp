/*
 * Keeps the animation bar's values in its own fields between the view and the window behind it.
 * Refresh reads lines and values from the view and its document, then tells the sink through
 * Changed. The action methods write the bar's fields first and then call the view, so Add and the
 * offset setters reuse the last duration, sequence and offsets the bar holds. Every call into the
 * view or the sink is skipped while that pointer is null.
 */
#include "obj/CAnimeBar.h"

#include <algorithm>

#include "common/TextFormat.h"
#include "obj/CObjAnimeView.h"
#include "obj/CObjDoc.h"

namespace zq {

// Tells the sink that the bar is gone, so the window does not keep a pointer to a destroyed bar.
CAnimeBar::~CAnimeBar() {
  if (m_sink) m_sink->BarGone();
}

// For example, AnimeLine(2, true) gives "*SEQ2".
std::string CAnimeBar::AnimeLine(int number, bool shown) { return Format("%sSEQ%d", shown ? "*" : " ", number); }

// m_seq can outlive a Refresh that shortened the list. A number with no line reads as -1.
int CAnimeBar::SequenceIndex() const { return m_seq >= 0 && m_seq < int(m_seqLines.size()) ? m_seq : -1; }

void CAnimeBar::Changed() const {
  if (m_sink) m_sink->BarChanged();
}

void CAnimeBar::Refresh() {
  CObjDoc* doc = m_view ? m_view->GetDocument() : nullptr;
  m_animeLines.clear();
  m_seqLines.clear();
  // m_seq, m_duration and the offsets are not reset here. Without a document, an animation or a
  // current frame they keep their earlier values.
  m_anime = -1;
  if (doc) {
    for (int i = 0; i < doc->AnimeCount(); ++i)
      m_animeLines.push_back(AnimeLine(i, doc->Animes()[size_t(i)].openInView != 0));
    for (int n = 0; n < doc->SequenceCount(); ++n) m_seqLines.push_back(Format("OBJ%d", n));
    m_anime = m_view->AnimeIndex();
    if (const AnimeData* a = m_view->Anime()) {
      if (m_view->HasCurrentFrame()) {
        const AnimeFrame& f = a->frames[size_t(m_view->Current())];
        m_seq = f.sequence;
        m_duration = f.duration;
      }
      m_offsetX = a->offsetX;
      m_offsetY = a->offsetY;
    }
  }
  Changed();
}

void CAnimeBar::FocusDuration() {
  if (m_sink) m_sink->FocusDuration();
}

void CAnimeBar::ChooseAnime(int index) {
  if (m_view) m_view->ShowAnime(index);
}

void CAnimeBar::ChooseSequence(int index) {
  if (index < 0 || index >= int(m_seqLines.size())) return;
  m_seq = index;
  if (m_view && m_view->HasCurrentFrame()) m_view->SetCurrentSequence(index);
}

void CAnimeBar::SetDuration(int duration) {
  // For example, 200 becomes 127 and 0 becomes 1.
  m_duration = std::clamp(duration, AnimeData::kMinDuration, AnimeData::kMaxDuration);
  if (m_view && m_view->HasCurrentFrame()) m_view->SetCurrentDuration(m_duration);
}

void CAnimeBar::Add() {
  CObjDoc* doc = m_view ? m_view->GetDocument() : nullptr;
  if (!doc || !m_view->Anime()) return;
  const int count = doc->SequenceCount();
  if (m_view->HasCurrentFrame()) {
    // Advances and wraps: with 3 sequences, 2 becomes 0 and 1 becomes 2. A negative m_seq, or a
    // document with no sequences, gives 0.
    m_seq = (m_seq < 0 || m_seq + 1 >= count) ? 0 : m_seq + 1;
    m_view->InsertFrame(m_view->Current() + 1, m_seq, m_duration);
  } else {
    // The empty slot: the chosen sequence goes in first; the list then shows the new frame.
    m_view->InsertFrame(m_view->Current(), SequenceIndex() >= 0 ? m_seq : 0, m_duration);
  }
}

void CAnimeBar::Del() {
  if (m_view) m_view->DeleteSelectedFrames();
}

void CAnimeBar::Play() {
  if (m_view) m_view->TogglePlay();
}

bool CAnimeBar::Playing() const { return m_view && m_view->Playing(); }

void CAnimeBar::SetOffsetX(int x) {
  // Both offsets are sent together, so the other axis takes the bar's stored value.
  m_offsetX = std::clamp(x, kMinOffset, kMaxOffset);
  if (m_view) m_view->SetOffset(m_offsetX, m_offsetY);
}

void CAnimeBar::SetOffsetY(int y) {
  m_offsetY = std::clamp(y, kMinOffset, kMaxOffset);
  if (m_view) m_view->SetOffset(m_offsetX, m_offsetY);
}

}  // namespace zq
