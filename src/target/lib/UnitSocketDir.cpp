/*
 * Names the per-user folder where units listen, checks or creates it, builds socket and lock
 * paths, and lists the device numbers of the socket files found there.
 */
#include "target/lib/UnitSocketDir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zq::target {

namespace {

// The device number of "unit-<n>.sock", or -1.
int SocketNumber(const char* name) {
  const char* prefix = "unit-";
  const char* suffix = ".sock";
  size_t len = std::strlen(name), pre = std::strlen(prefix), suf = std::strlen(suffix);
  // A name must hold one to four characters between prefix and suffix, so "unit-12.sock" gives 12,
  // while "unit-.sock" or a five-digit number gives -1.
  if (len <= pre + suf || len > pre + suf + 4 || std::strncmp(name, prefix, pre) != 0 ||
      std::strcmp(name + len - suf, suffix) != 0)
    return -1;
  int n = 0;
  for (size_t i = pre; i < len - suf; ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  // A leading zero is refused, so each number has only one file name, the one UnitSocketPath
  // writes.
  if (name[pre] == '0' || n < kFirstDeviceNumber || n > kLastDeviceNumber) return -1;
  return n;
}

}  // namespace

std::string UnitSocketDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative runtime folder is ignored, and the /tmp fallback is used instead.
  if (runtime && runtime[0] == '/') return std::string(runtime) + "/zqztr";
  return "/tmp/zqztr-" + std::to_string(getuid());
}

bool SocketDirectoryIsSafe(const std::string& dir) {
  struct stat st;
  // lstat does not follow a link, so a symbolic link fails the directory test.
  if (lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

bool PrepareSocketDirectory(const std::string& dir, std::string& error) {
  // An existing folder is accepted here and then judged by SocketDirectoryIsSafe like a new one.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = dir + ": " + std::strerror(errno);
    return false;
  }
  if (!SocketDirectoryIsSafe(dir)) {
    error = dir + ": not a folder of this user closed to others";
    return false;
  }
  return true;
}

std::string UnitSocketPath(const std::string& dir, int device) {
  return dir + "/unit-" + std::to_string(device) + ".sock";
}

std::string UnitLockPath(const std::string& dir, int device) {
  return dir + "/unit-" + std::to_string(device) + ".lock";
}

std::vector<int> ListUnitSockets(const std::string& dir) {
  std::vector<int> numbers;
  DIR* d = opendir(dir.c_str());
  if (!d) return numbers;
  while (dirent* e = readdir(d)) {
    int n = SocketNumber(e->d_name);
    if (n >= 0) numbers.push_back(n);
  }
  closedir(d);
  // readdir gives no order; sorting lets callers try the lowest number first.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace zq::target
