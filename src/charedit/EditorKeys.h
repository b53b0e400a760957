#pragma once
// Key codes the character and screen views act on (besides letters and the framework's
// Shift, Ctrl and Space).
namespace zq {

enum EditorKey : int {
  kKeyBack = 0x08,
  kKeyEscape = 0x1B,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyDelete = 0x2E,
};

}  // namespace zq
