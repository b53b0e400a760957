#pragma once
// A named lock held for the life of the process: a lock file under $XDG_RUNTIME_DIR (or the
// temporary folder) held with flock, so a second copy of the program finds it taken.
#include <string>

namespace zq {

class InstanceLock {
public:
  explicit InstanceLock(std::string name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False when another holder has it (or the lock file cannot be made).
  bool TryAcquire();
  void Release();
  bool Held() const { return m_fd >= 0; }
  const std::string& FilePath() const { return m_path; }

private:
  std::string m_path;
  int m_fd = -1;
};

}  // namespace zq
