#pragma once
// Where running units listen: one socket per unit, unit-<n>.sock, in $XDG_RUNTIME_DIR/zqztr/
// (or /tmp/zqztr-<uid>/ without a runtime folder), a folder only its user may enter. Beside
// each socket a lock file, unit-<n>.lock, held by the unit that answers as device n.
#include <string>
#include <vector>

namespace zq::target {

inline constexpr int kFirstDeviceNumber = 1;
inline constexpr int kLastDeviceNumber = 9999;

std::string UnitSocketDirectory();
// An existing folder (not a link) owned by this user and closed to everyone else.
bool SocketDirectoryIsSafe(const std::string& dir);
// Creates the folder (mode 0700) when missing; false with a message when it cannot, or when
// the folder there is not safe.
bool PrepareSocketDirectory(const std::string& dir, std::string& error);
std::string UnitSocketPath(const std::string& dir, int device);
std::string UnitLockPath(const std::string& dir, int device);
// The device numbers of the socket files in the folder, ascending (stale ones included).
std::vector<int> ListUnitSockets(const std::string& dir);

}  // namespace zq::target
