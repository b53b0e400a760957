#include "common/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zq {

InstanceLock::InstanceLock(std::string name) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (!dir || !*dir) dir = std::getenv("TMPDIR");
  if (!dir || !*dir) dir = "/tmp";
  // The name may hold spaces but never separators.
  for (char& c : name)
    if (c == '/') c = '_';
  m_path = std::string(dir) + "/" + name + ".lock";
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire(std::string* error) {
  if (m_fd >= 0) return Result::Acquired;
  auto failed = [&](int e) {
    if (error) *error = m_path + ": " + std::strerror(e);
    return Result::Failed;
  };
  // A lock file that cannot be opened (another user's, a folder in its place) says nothing
  // about another copy of the program: it is a failure of its own.
  int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return failed(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return Result::HeldElsewhere;
    return failed(e);
  }
  m_fd = fd;
  return Result::Acquired;
}

void InstanceLock::Release() {
  if (m_fd < 0) return;
  ::flock(m_fd, LOCK_UN);
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace zq
