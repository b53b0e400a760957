#pragma once
// Fetches the picture a running unit shows, for the command line. Plain C++ for our own
// programs; the shared library's C interface does not carry it.
#include <string>

#include "target/lib/UnitProtocol.h"

namespace zq::target {

// Finds the unit as opening a device does (first and second -1: the lowest-numbered unit
// that answers; else device first-second) and asks it for its current frame. Never starts a
// unit. False with a message for the user when no such unit answers or its answer is not a
// picture.
bool FetchUnitFrame(int first, int second, proto::DisplayFrame& frame, std::string& error);
// The same with the units' socket folder given.
bool FetchUnitFrame(const std::string& socketDirectory, int first, int second, proto::DisplayFrame& frame,
                    std::string& error);

}  // namespace zq::target
