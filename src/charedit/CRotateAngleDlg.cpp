#include "charedit/CRotateAngleDlg.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "common/TextFormat.h"
#include "framework/IPlatform.h"

namespace zq {
namespace {

// The decimal integer the text starts with (0 without one); far out-of-range values are held
// at the long range so that they can be refused.
long ReadInteger(const std::string& text, bool& valid) {
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(p, &end, 10);
  valid = end != p;
  while (valid && *end == ' ') ++end;
  if (valid && *end != '\0') valid = false;
  return v;
}

}  // namespace

void CRotateAngleDlg::SetText(const std::string& text) {
  m_text = text;
  bool valid = false;
  long v = ReadInteger(text, valid);
  m_angle = int(std::clamp<long>(valid ? v : 0, kMin, kMax));
  if (onAngle) onAngle(m_angle);
}

void CRotateAngleDlg::Step(int delta) {
  int v = std::clamp(m_angle + delta, kMin, kMax);
  SetText(Format("%d", v));
}

bool CRotateAngleDlg::OnOK() {
  bool valid = false;
  long v = ReadInteger(m_text, valid);
  if (!valid || v < kMin || v > kMax) {
    ShowMessage(Format("Enter an integer between %d and %d.", kMin, kMax), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  m_angle = int(v);
  return true;
}

}  // namespace zq
