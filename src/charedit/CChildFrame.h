#pragma once
// The frame of a character or screen editor window: the ruler frame plus the window title,
// the placement record stored per document when the window closes, the defaults a closing
// window leaves with dynamic sizing, and the fixed layout's hold on moves and sizes.
#include <array>
#include <string>

#include "charedit/CMeasureFrame.h"

namespace zq {

class CMeasureView;

class CChildFrame : public CMeasureFrame {
public:
  // "%s Character[%s" + "]" or " *]" for a modified document; "無題" names a pathless one.
  void OnUpdateFrameTitle() override;
  static std::string CharacterTitle(const std::string& path, bool full8Bit, bool modified);

  // While the fixed layout is on, the frames of this kind are laid out again; otherwise the
  // view keeps the frame's new placement.
  void OnFrameMoved() override;
  // After the framework agreed to close: the placement goes under "WindowStatus" (not for a
  // new document that was never saved) and, with dynamic sizing, becomes the default window.
  bool OnClose() override;

  // The record stored on close: the view's placement, with the restore-to-maximised flag (2)
  // when the frame is maximised.
  CPlacement ClosingPlacement() const;
  // The defaults a closing window of this placement leaves (zoom, x, y, width and height in
  // characters; a negative size becomes the kind's default).
  static std::array<int, 5> DefaultsFromPlacement(const CPlacement& placement, int kind);

  CMeasureView* MeasureView() const;

private:
  bool m_layingOut = false;
};

}  // namespace zq
