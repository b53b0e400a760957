/*
 * Holds the colour edit dialog's state: a palette copy, the selected cell, the current and
 * starting colours, and controls derived from the current colour. Channel fields, the gradient and
 * cell taking go through SetCurrent or TakeCell, which recompute the hue field and brightness.
 * Field and brightness clicks go through ApplyFieldAndBrightness. Both SetCurrent and
 * ApplyFieldAndBrightness end in CurrentChanged, which in sync mode writes the colour straight
 * into the selected cell. Colours are 24-bit with red in the low byte, and each channel is shown
 * as its top five bits.
 */
#include "palette/CColorHSVDlg.h"

#include <algorithm>

#include "common/TextFormat.h"

namespace zq {
namespace {

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

// The step under the pointer on a bar of `width` pixels divided into `steps`.
int StepAt(int x, int width, int steps) {
  if (width <= 0) return 0;
  // Example: x = 100 on a 256-pixel bar of 32 steps gives 100*32/256 = 12. A pointer past either
  // end clamps to the first or last step. The 64-bit product keeps wide bars from overflowing.
  return Clamp(int(int64_t(x) * steps / width), 0, steps - 1);
}

}  // namespace

CColorHSVDlg::CColorHSVDlg(const PaletteSet& colours, int cellIndex, PaletteColor gradientLeft,
                           PaletteColor gradientRight, bool syncMode, bool previewFlag)
    : m_colors(colours),
      m_cell(Clamp(cellIndex, 0, 255)),
      m_left(gradientLeft & 0xFFFFFF),
      m_right(gradientRight & 0xFFFFFF),
      m_sync(syncMode),
      m_preview(previewFlag) {
  // The starting colour is kept so that RestoreStarting can write it back.
  m_current = m_starting = m_colors[size_t(m_cell)];
  SetControlsFrom(m_current);
}

bool CColorHSVDlg::OnOK() {
  m_accepted = true;
  return true;
}

// The channel byte sits at bit 8*ch, and its top five bits are the field value, so 0xF8 reads as
// 31.
int CColorHSVDlg::ChannelValue(Channel ch) const { return int((m_current >> (3 + 8 * int(ch))) & 31); }

int CColorHSVDlg::SetChannel(Channel ch, int typed) {
  const int v = Clamp(typed, 0, 31);
  // Red keeps its low three bits clear; green and blue repeat the value's top bits.
  const int byte = ch == kRed ? v << 3 : (v << 3) | (v >> 2);
  const int shift = 8 * int(ch);
  SetCurrent((m_current & ~(PaletteColor(0xFF) << shift)) | PaletteColor(byte) << shift);
  return v;
}

void CColorHSVDlg::StepAll(int delta) {
  PaletteColor c = m_current;
  for (int ch = 0; ch < 3; ++ch) {
    const int v = Clamp(int((c >> (3 + 8 * ch)) & 31) + delta, 0, 31);
    const int byte = ch == kRed ? v << 3 : (v << 3) | (v >> 2);
    c = (c & ~(PaletteColor(0xFF) << (8 * ch))) | PaletteColor(byte) << (8 * ch);
  }
  SetCurrent(c);
}

void CColorHSVDlg::ClickChannelTrack(Channel ch, int x, int trackWidth) { SetChannel(ch, StepAt(x, trackWidth, 32)); }

void CColorHSVDlg::SetFieldSize(int width, int height) {
  m_fieldWidth = std::max(width, 1);
  m_fieldHeight = std::max(height, 1);
}

void CColorHSVDlg::ClickField(int x, int y) {
  // Hue runs 0 to 1535 and saturation 0 to 255. For example, x = 128 on a 256-wide field gives hue
  // 768.
  m_fieldHue = Clamp(x, 0, m_fieldWidth - 1) * 1536 / m_fieldWidth;
  m_fieldSat = Clamp(y, 0, m_fieldHeight - 1) * 256 / m_fieldHeight;
  ApplyFieldAndBrightness();
}

void CColorHSVDlg::ClickBrightness(int x, int trackWidth) {
  // 64 steps of 8 give brightness 0 to 504.
  m_brightness = StepAt(x, trackWidth, 64) * 8;
  ApplyFieldAndBrightness();
}

void CColorHSVDlg::ApplyFieldAndBrightness() {
  int s = m_fieldSat, v = m_brightness;
  if (m_brightness >= 256) {
    // The upper half of the slider whitens: less saturation at full value.
    s = (511 - m_brightness) * m_fieldSat / 256;
    v = 255;
  }
  // The middle colour keeps the field's own saturation, so the hue bar ignores the whitening.
  m_middle = HsvToRgb(m_fieldHue, m_fieldSat, 255);
  m_current = HsvToRgb(m_fieldHue, s, v);
  CurrentChanged();
}

PaletteColor CColorHSVDlg::HueBarColor(int step) const {
  step = Clamp(step, 0, 63);
  // Steps 0 to 31 run from black to the middle colour, and steps 32 to 63 from the middle colour
  // to white.
  return step < 32 ? GradientStep(0, m_middle, step) : GradientStep(m_middle, 0xFFFFFF, step - 32);
}

std::string CColorHSVDlg::SwatchText() const { return Format("%04x", unsigned(PackColor15(m_current))); }

PaletteColor CColorHSVDlg::GradientColor(int step) const { return GradientStep(m_left, m_right, Clamp(step, 0, 31)); }

void CColorHSVDlg::ClickGradient(int x, int barWidth) { SetCurrent(GradientColor(StepAt(x, barWidth, 32))); }

void CColorHSVDlg::SetControlsFrom(PaletteColor c) {
  const Hsv hsv = RgbToHsv(c);
  // A bright colour below the saturation the cross-hair stands at reads as that colour
  // whitened: the cross-hair keeps its row and the slider goes into its upper half.
  const int rowSat = CursorRow() * 256 / m_fieldHeight;
  const bool whitened = hsv.v > 250 && rowSat > hsv.s;
  m_fieldHue = hsv.h;
  if (whitened) {
    // Example: rowSat 200, saturation 50 and value 255 give 150*255/200 + 256 = 447. rowSat
    // exceeds a non-negative saturation here, so it is never zero.
    m_brightness = (rowSat - hsv.s) * 255 / rowSat + 256;
  } else {
    m_fieldSat = hsv.s;
    m_brightness = hsv.v;
  }
  m_middle = HsvToRgb(m_fieldHue, m_fieldSat, 255);
}

void CColorHSVDlg::SetCurrent(PaletteColor c) {
  // Only the low 24 bits are kept, so the top byte is always 0.
  m_current = c & 0xFFFFFF;
  SetControlsFrom(m_current);
  CurrentChanged();
}

void CColorHSVDlg::CurrentChanged() {
  if (m_sync) m_colors[size_t(m_cell)] = m_current;
}

void CColorHSVDlg::TakeCell() {
  m_current = m_starting = m_colors[size_t(m_cell)];
  SetControlsFrom(m_current);
}

bool CColorHSVDlg::TakeSelected() {
  if (m_sync) return false;
  TakeCell();
  return true;
}

bool CColorHSVDlg::PutCurrent() {
  if (m_sync) return false;
  m_colors[size_t(m_cell)] = m_current;
  return true;
}

void CColorHSVDlg::GridPress(int cellIndex) {
  m_cell = Clamp(cellIndex, 0, 255);
  // Outside sync mode, a press only moves the selection and the current colour stays.
  if (m_sync) TakeCell();
}

void CColorHSVDlg::GridDoubleClick(int cellIndex) {
  m_cell = Clamp(cellIndex, 0, 255);
  TakeCell();
}

void CColorHSVDlg::GridPasted(const PaletteSet& colours) {
  // Each pasted colour is masked to 24 bits as it is copied.
  for (size_t i = 0; i < colours.entries.size(); ++i) m_colors.entries[i] = colours.entries[i] & 0xFFFFFF;
}

bool CColorHSVDlg::RestoreStarting() {
  if (!m_sync) return false;
  // SetCurrent ends in CurrentChanged, which in sync mode writes the starting colour back into the
  // selected cell.
  SetCurrent(m_starting);
  return true;
}

}  // namespace zq
