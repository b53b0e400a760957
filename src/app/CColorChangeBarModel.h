#pragma once
// The "Color Change" bar without its window: the source range and destination start of the
// colour shift tool, with the field rules of the bar.
namespace zq {

class CColorChangeBarModel {
public:
  enum Mode { Simple = 0, Plural = 1 };

  int SourceStart() const { return m_srcStart; }
  int SourceEnd() const { return m_srcEnd; }
  int DestStart() const { return m_dstStart; }
  int DestEnd() const { return m_dstStart + m_srcEnd - m_srcStart; }
  Mode GetMode() const { return m_mode; }
  bool SourceEndEditable() const { return m_mode == Plural; }

  // Field edits; values above 254 become 255 (negative ones 0).
  void SetSourceStart(int v);
  void SetSourceEnd(int v);
  void SetDestStart(int v);
  void SetMode(Mode m);

  // The colour shift's range; false when a field holds a value out of 0..255.
  bool GetRange(int& low, int& high, int& start) const;

private:
  static int Clamp(int v) { return v > 254 ? 255 : (v < 0 ? 0 : v); }
  int m_srcStart = 0;
  int m_srcEnd = 15;
  int m_dstStart = 16;
  Mode m_mode = Plural;
};

}  // namespace zq
