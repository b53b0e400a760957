/*
 * Builds one list line per device, in the device order, and maps the selected index back to its
 * device.
 */
#include "preview/CTargetChoiceDlg.h"

#include "common/TextFormat.h"

namespace zq {

CTargetChoiceDlg::CTargetChoiceDlg(std::vector<TargetDeviceId> devices) : m_devices(std::move(devices)) {
  for (const TargetDeviceId& d : m_devices) m_lines.push_back(LineOf(d));
}

std::string CTargetChoiceDlg::LineOf(const TargetDeviceId& id) {
  return Format("%d-%d: CORVLN  ZQ-ZTR-EMULATOR", int(id.first), int(id.second));
}

TargetDeviceId CTargetChoiceDlg::Chosen() const {
  // Any index outside the device list, such as the initial -1, gives the default id.
  if (selected < 0 || size_t(selected) >= m_devices.size()) return TargetDeviceId();
  return m_devices[size_t(selected)];
}

}  // namespace zq
