#pragma once
// The free rotation dialog "Rotate Angle": one whole number "Angle" from -360 to 360 with an
// up-down control of the same range, starting at 0. Every change of the text is passed on at
// once, so the selection turns while the dialog is open.
#include <functional>
#include <string>

#include "framework/CDialogModel.h"

namespace zq {

class CRotateAngleDlg : public CDialogModel {
public:
  static constexpr int kMin = -360;
  static constexpr int kMax = 360;

  std::string Caption() const override { return "Rotate Angle"; }
  // Refuses an angle outside the range with a message; the dialog stays open.
  bool OnOK() override;

  // The field's text changed (typing or the up-down control): read as a decimal integer and
  // handed to onAngle, kept within the range.
  void SetText(const std::string& text);
  const std::string& Text() const { return m_text; }
  // The up-down control's steps.
  void Step(int delta);
  int Angle() const { return m_angle; }

  std::function<void(int)> onAngle;

private:
  std::string m_text = "0";
  int m_angle = 0;
};

}  // namespace zq
