#pragma once
// The colour edit dialog ("Color Edit") without its window: a copy of the 256 colours, the
// current colour and the colour it started from, the red/green/blue fields in 5-bit steps,
// the hue/saturation field with its brightness slider, the two-colour gradient and sync
// mode. OK hands the copy back to the caller; Cancel drops it.
#include <string>

#include "framework/CDialogModel.h"
#include "palette/ColorHsv.h"
#include "palette/PaletteSet.h"

namespace zq {

class CColorHSVDlg : public CDialogModel {
public:
  enum Channel { kRed = 0, kGreen = 1, kBlue = 2 };
  static constexpr int kDefaultFieldWidth = 256;
  static constexpr int kDefaultFieldHeight = 256;

  CColorHSVDlg(const PaletteSet& colours, int cellIndex, PaletteColor gradientLeft, PaletteColor gradientRight,
               bool syncMode, bool previewFlag);

  std::string Caption() const override { return "Color Edit"; }
  bool OnOK() override;
  void OnCancel() override { m_accepted = false; }
  bool Accepted() const { return m_accepted; }

  // The palette copy (16 columns = colours by 16 rows = palettes) and its selected cell.
  const PaletteSet& Colors() const { return m_colors; }
  int SelectedCell() const { return m_cell; }
  PaletteColor Current() const { return m_current; }
  PaletteColor Starting() const { return m_starting; }

  // Red, green and blue sliders and fields (0-31).
  int ChannelValue(Channel ch) const;
  // A typed value: above 31 becomes 31, below 0 becomes 0; returns what the field shows.
  int SetChannel(Channel ch, int typed);
  // "<" and ">" of one channel, and of all three beside "RGB".
  void StepChannel(Channel ch, int delta) { SetChannel(ch, ChannelValue(ch) + delta); }
  void StepAll(int delta);
  // Click or drag on a channel's slider track of the given width.
  void ClickChannelTrack(Channel ch, int x, int trackWidth);

  // The hue/saturation field: its pixel size (the Qt layer sets the real one), the hue and
  // saturation it shows and where its cross-hair is.
  void SetFieldSize(int width, int height);
  int FieldHue() const { return m_fieldHue; }
  int FieldSaturation() const { return m_fieldSat; }
  int CursorX() const { return m_fieldHue * m_fieldWidth / 1536; }
  int CursorRow() const { return m_fieldSat * m_fieldHeight / 256; }
  void ClickField(int x, int y);
  // Brightness slider (0-511; 256 and above whiten the colour) and its 64-step track.
  int Brightness() const { return m_brightness; }
  void ClickBrightness(int x, int trackWidth);
  // Hue, saturation and value of the current colour.
  Hsv CurrentHsv() const { return RgbToHsv(m_current); }
  // The hue bar: black, over the field's colour at full value (the middle), to white.
  PaletteColor MiddleColor() const { return m_middle; }
  PaletteColor HueBarColor(int step) const;  // step 0-63

  // The swatch's value text: "%04x" of the 15-bit word.
  std::string SwatchText() const;

  // The gradient and its ends.
  PaletteColor GradientLeft() const { return m_left; }
  PaletteColor GradientRight() const { return m_right; }
  PaletteColor GradientColor(int step) const;  // step 0-31
  void ClickGradient(int x, int barWidth);
  void SetLeftEnd() { m_left = m_current; }
  void SetRightEnd() { m_right = m_current; }

  // ">>": the selected cell's colour becomes current and starting colour. "<<": the current
  // colour goes into the selected cell. Both are hidden (and refused) in sync mode.
  bool TakeSelected();
  bool PutCurrent();
  // Grid input: a single press selects a cell (and in sync mode takes its colour); a double
  // click selects and takes the colour.
  void GridPress(int cellIndex);
  void GridDoubleClick(int cellIndex);
  // The grid reported a paste: its colours are read back into the copy.
  void GridPasted(const PaletteSet& colours);

  // Sync mode: every change of the current colour goes into the selected cell at once.
  bool SyncMode() const { return m_sync; }
  void SetSyncMode(bool on) { m_sync = on; }
  // The starting-colour swatch (sync mode only): the starting colour again, written.
  bool RestoreStarting();
  bool PreviewFlag() const { return m_preview; }
  void SetPreviewFlag(bool on) { m_preview = on; }

private:
  void SetCurrent(PaletteColor c);  // every control follows, then sync
  void SetControlsFrom(PaletteColor c);
  void ApplyFieldAndBrightness();
  void CurrentChanged();
  void TakeCell();

  PaletteSet m_colors;
  int m_cell = 0;
  PaletteColor m_current = 0;
  PaletteColor m_starting = 0;
  PaletteColor m_left = 0;
  PaletteColor m_right = 0;
  PaletteColor m_middle = 0;
  bool m_sync = false;
  bool m_preview = false;
  int m_fieldWidth = kDefaultFieldWidth;
  int m_fieldHeight = kDefaultFieldHeight;
  int m_fieldHue = 0;
  int m_fieldSat = 0;
  int m_brightness = 0;
  bool m_accepted = false;
};

}  // namespace zq
