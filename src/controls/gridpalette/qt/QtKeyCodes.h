#pragma once
// Qt keys to the framework's key codes (letters and digits are their ASCII capitals), for the
// control's widget and the editor that embeds it.
namespace zq {

// 0 for a key the framework has no code for.
int FrameworkKeyCode(int qtKey);

}  // namespace zq
