#pragma once
// Key codes the editor views act on (besides letters and the framework's Shift, Ctrl and
// Space).
namespace zq {

enum EditorKey : int {
  kKeyBack = 0x08,
  kKeyTab = 0x09,
  kKeyEscape = 0x1B,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyDelete = 0x2E,
  kKeyPadPlus = 0x6B,  // the numeric keypad's + and -
  kKeyPadMinus = 0x6D,
};

}  // namespace zq
