/*
 * Copies the display control, BG control and effect register words out of a register-area block,
 * each found at its offset from the display control word.
 */
#include "console/DisplayInput.h"

namespace zq::console {
namespace {

constexpr size_t kDisplayControlAt = target::kDisplayControl - target::kDisplayControl;
constexpr size_t kBgControlAt = target::kBgControl - target::kDisplayControl;
constexpr size_t kEffectWordsAt = target::kEffectWords - target::kDisplayControl;

void ReadWord(std::span<const uint8_t> bytes, size_t at, uint16_t& word) {
  // A word whose two bytes lie past the end is left as it was.
  if (at + 2 <= bytes.size()) word = uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

void DisplayInput::ReadRegisters(std::span<const uint8_t> registers) {
  ReadWord(registers, kDisplayControlAt, displayControl);
  for (size_t n = 0; n < bgControl.size(); ++n) ReadWord(registers, kBgControlAt + 2 * n, bgControl[n]);
  for (size_t n = 0; n < effects.size(); ++n) ReadWord(registers, kEffectWordsAt + 2 * n, effects[n]);
}

}  // namespace zq::console
