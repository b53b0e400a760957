#pragma once
// A named lock held for the life of the process: a lock file under $XDG_RUNTIME_DIR (or the
// temporary folder) held with flock, so a second copy of the program finds it taken.
#include <string>

namespace zq {

class InstanceLock {
public:
  enum class Result {
    Acquired,       // held by this process now
    HeldElsewhere,  // another copy holds it
    Failed,         // the lock file cannot be opened or locked (see the error text)
  };

  explicit InstanceLock(std::string name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // `error` gets the lock file's path and the system's text when the result is Failed.
  Result Acquire(std::string* error = nullptr);
  // True only when this process holds the lock now.
  bool TryAcquire() { return Acquire() == Result::Acquired; }
  void Release();
  bool Held() const { return m_fd >= 0; }
  const std::string& FilePath() const { return m_path; }

private:
  std::string m_path;
  int m_fd = -1;
};

}  // namespace zq
