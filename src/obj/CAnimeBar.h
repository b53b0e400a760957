#pragma once
// The animation window's one-line bar without a window: the animation list, the sequence
// list, the duration field (1 to 127), "Add", "Del", the X and Y offset fields (1 to 255) and
// "Play".
// It shows what its view holds and turns the user's choices into the view's operations; the
// window behind it (ISink) shows the lines and values.
#include <string>
#include <vector>

namespace zq {

class CObjAnimeView;

class CAnimeBar {
public:
  static constexpr int kMinOffset = 1;
  static constexpr int kMaxOffset = 255;

  // The bar's window.
  class ISink {
  public:
    virtual ~ISink() = default;
    // Lines or values changed: show them.
    virtual void BarChanged() = 0;
    // Put the focus into the duration field with its text selected.
    virtual void FocusDuration() = 0;
    // The bar is going away: forget it.
    virtual void BarGone() = 0;
  };

  CAnimeBar() = default;
  ~CAnimeBar();
  CAnimeBar(const CAnimeBar&) = delete;
  CAnimeBar& operator=(const CAnimeBar&) = delete;

  void SetView(CObjAnimeView* view) { m_view = view; }
  CObjAnimeView* View() const { return m_view; }
  void SetSink(ISink* sink) { m_sink = sink; }

  // "%sSEQ%d": "*" while some animation view shows the animation, else " ".
  static std::string AnimeLine(int number, bool shown);

  // What the bar shows.
  const std::vector<std::string>& AnimeLines() const { return m_animeLines; }
  int AnimeIndex() const { return m_anime; }  // -1: none
  const std::vector<std::string>& SequenceLines() const { return m_seqLines; }
  // The chosen line of the sequence list; -1 when none (or the number has no line).
  int SequenceIndex() const;
  int Duration() const { return m_duration; }
  int OffsetX() const { return m_offsetX; }
  int OffsetY() const { return m_offsetY; }

  // Takes up the view's state: every animation and sequence, the current frame's sequence and
  // duration (kept as they are while the current index is the empty slot), the offsets.
  void Refresh();
  void FocusDuration();

  // ---- The user's actions
  // Shows the animation in the view.
  void ChooseAnime(int index);
  // Sets the current frame's sequence (only remembered for "Add" without a current frame).
  void ChooseSequence(int index);
  // Sets the current frame's duration (kept within 1 to 127).
  void SetDuration(int duration);
  // With a current frame the sequence list first advances (wrapping) and a frame of that
  // sequence and the field's duration goes after it; without one the chosen sequence (or 0)
  // goes into the empty slot. The new frame becomes current.
  void Add();
  // Deletes the selected frames.
  void Del();
  // "Play" starts playing the animation in the view; pressed again ("Stop") it stops.
  void Play();
  bool Playing() const;
  // The animation's display offset (kept within 1 to 255).
  void SetOffsetX(int x);
  void SetOffsetY(int y);

private:
  void Changed() const;

  CObjAnimeView* m_view = nullptr;
  ISink* m_sink = nullptr;
  std::vector<std::string> m_animeLines;
  std::vector<std::string> m_seqLines;
  int m_anime = -1;
  int m_seq = 0;
  int m_duration = 4;
  int m_offsetX = 64;
  int m_offsetY = 64;
};

}  // namespace zq
