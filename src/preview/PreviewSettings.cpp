/*
 * Maps a slot-mask number to its source path: 0-4 are the character banks, 5-8 the screens and
 * 9-12 the OBJ slots. Any other number gives null from SourceSlot and "" from Source.
 */
#include "preview/PreviewSettings.h"

namespace zq {

std::string* PreviewSettings::SourceSlot(int slot) {
  if (slot >= kSlotCharacter0 && slot < kSlotScreen0) return &characterSources[size_t(slot - kSlotCharacter0)];
  if (slot >= kSlotScreen0 && slot < kSlotObj0) return &screenSources[size_t(slot - kSlotScreen0)];
  if (slot >= kSlotObj0 && slot < kSlotCount) return &objSources[size_t(slot - kSlotObj0)];
  return nullptr;
}

const std::string& PreviewSettings::Source(int slot) const {
  static const std::string none;
  const std::string* s = const_cast<PreviewSettings*>(this)->SourceSlot(slot);
  return s ? *s : none;
}

}  // namespace zq
