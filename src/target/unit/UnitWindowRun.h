#pragma once
// Runs the unit with its window: the socket loop on a thread of its own, the window on the
// main thread. Whichever ends first ends the other: a closed window stops the loop, and a
// stopped loop (a signal, its socket folder gone) closes the window.
#include "console/CConsole.h"
#include "target/unit/CAnimationClock.h"
#include "target/unit/CUnitServer.h"

namespace zq::target {

inline constexpr int kNoDisplay = -1;

// True when a window could be shown: a display is named, or the Qt platform is chosen.
bool DisplayNamed();

// The program's exit code, or kNoDisplay when no display could be opened; nothing has been
// shown then and the server has not run.
int RunUnitWindow(const char* program, console::CConsole& console, CAnimationClock& clock, CUnitServer& server,
                  int scale);

}  // namespace zq::target
