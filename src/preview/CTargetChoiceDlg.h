#pragma once
// The choice of the development unit to connect to when more than one answers: a list of
// "%d-%d: CORVLN  ZQ-ZTR-EMULATOR" lines; OK with a line chosen connects to that device.
#include <string>
#include <vector>

#include "framework/CDialogModel.h"
#include "preview/CTargetLink.h"

namespace zq {

class CTargetChoiceDlg : public CDialogModel {
public:
  static constexpr const char* kQuestion = "どのﾀｰｹﾞｯﾄに接続しますか？";

  explicit CTargetChoiceDlg(std::vector<TargetDeviceId> devices);
  std::string Caption() const override { return kQuestion; }

  const std::vector<TargetDeviceId>& Devices() const { return m_devices; }
  // The list's lines, in the order of the devices.
  const std::vector<std::string>& Lines() const { return m_lines; }
  static std::string LineOf(const TargetDeviceId& id);

  // The chosen line (-1: none).
  int selected = -1;
  // The chosen device; (-1, -1) when none is chosen.
  TargetDeviceId Chosen() const;

private:
  std::vector<TargetDeviceId> m_devices;
  std::vector<std::string> m_lines;
};

}  // namespace zq
