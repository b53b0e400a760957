#pragma once
// Print fonts that remember every text drawn with them and where, so a printed page can be
// read back; the glyphs are the bitmap font's.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/CPrintLayout.h"

namespace zq::test {

// Fonts that remember every text drawn with them, where, so a page can be read back.
class RecordingPrintFonts : public IPrintFonts {
public:
  struct Drawn {
    int x, y;
    std::string text;
  };
  class Recorder : public ITextRenderer {
  public:
    Recorder(const ITextRenderer& font, std::vector<Drawn>& log) : m_font(font), m_log(log) {}
    CSize MeasureText(std::string_view text) const override { return m_font.MeasureText(text); }
    int LineHeight() const override { return m_font.LineHeight(); }
    void DrawText(CSurface& surface, int x, int y, std::string_view text, uint32_t pixel,
                  const CRect& clip) const override {
      m_log.push_back({x, y, std::string(text)});
      m_font.DrawText(surface, x, y, text, pixel, clip);
    }

  private:
    const ITextRenderer& m_font;
    std::vector<Drawn>& m_log;
  };

  const ITextRenderer& Font(int pixelHeight) const override {
    auto& r = m_recorders[pixelHeight];
    if (!r) r = std::make_unique<Recorder>(m_base.Font(pixelHeight), log);
    return *r;
  }
  const Drawn* Find(const std::string& text) const {
    for (const Drawn& d : log)
      if (d.text == text) return &d;
    return nullptr;
  }

  mutable std::vector<Drawn> log;

private:
  CBitmapPrintFonts m_base;
  mutable std::map<int, std::unique_ptr<Recorder>> m_recorders;
};

}  // namespace zq::test
