/*
 * Carries file paths from a starting copy of the program to the running one over a Unix stream
 * socket. The lock holder calls Listen, watches Handle in its event loop and calls TakeRequests
 * when it turns readable; Close, also run by the destructor, removes the socket file only while it
 * is still the one Listen made. A sending copy calls SendOpenRequest, which checks and frames the
 * paths, connects, checks the peer's user, writes, half-closes and waits for the short answer.
 */
#include "common/OpenRequestChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zq {
namespace {

constexpr char kHeader[] = "ZQ-OPEN 1\n";
constexpr size_t kHeaderSize = sizeof kHeader - 1;
constexpr char kAnswer[] = "OK\n";
constexpr size_t kAnswerSize = sizeof kAnswer - 1;
// A caller writes its whole request at once; one that stalls longer is not waited for.
constexpr int kReadPauseMs = 500;

bool Fail(std::string* error, const std::string& what, int e) {
  if (error) *error = what + ": " + std::strerror(e);
  return false;
}

// Fails on an empty path or one that leaves no room for the terminating NUL in sun_path.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// SO_PEERCRED gives the credentials the peer had when it connected; a short answer counts as a
// mismatch.
bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == ::geteuid();
}

// Waits until fd can be read or timeoutMs passes; EINTR does not end the wait early.
bool WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int r = ::poll(&p, 1, timeoutMs);
    if (r > 0) return true;
    if (r == 0 || errno != EINTR) return false;
  }
}

bool SendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the process.
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

// Example: "editor.lock" gives "editor.sock"; a path not ending in ".lock" just gets ".sock"
// appended.
std::string OpenRequestSocketPath(const std::string& lockPath) {
  static const std::string kLock = ".lock";
  if (lockPath.size() >= kLock.size() && lockPath.compare(lockPath.size() - kLock.size(), kLock.size(), kLock) == 0)
    return lockPath.substr(0, lockPath.size() - kLock.size()) + ".sock";
  return lockPath + ".sock";
}

OpenRequestListener::~OpenRequestListener() { Close(); }

bool OpenRequestListener::Listen(const std::string& socketPath, std::string* error) {
  Close();
  sockaddr_un address;
  if (!MakeAddress(socketPath, address)) return Fail(error, socketPath, ENAMETOOLONG);
  // Non-blocking so TakeRequests can accept until the queue is empty without stalling.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Fail(error, socketPath, errno);
  // The lock says no other copy runs, so a socket file here is a leftover.
  struct stat st {};
  // Only a socket is removed; any other file at this path makes bind fail below.
  if (::lstat(socketPath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(socketPath.c_str());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(socketPath.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
    const int e = errno;
    ::close(fd);
    return Fail(error, socketPath, e);
  }
  m_fd = fd;
  m_path = socketPath;
  if (::lstat(socketPath.c_str(), &st) == 0) m_file = {st.st_dev, st.st_ino};
  return true;
}

std::vector<std::string> OpenRequestListener::TakeRequests() {
  std::vector<std::string> paths;
  if (m_fd < 0) return paths;
  for (;;) {
    // The accepted connection does not take on the listener's non-blocking mode, so reads are
    // guarded by WaitReadable.
    const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      break;  // nothing more waiting
    }
    std::vector<std::string> request;
    // The answer is sent only after the whole request parsed; a rejected caller's paths are
    // discarded whole, since request is local to this pass.
    if (SameUser(connection) && ReadRequest(connection, request)) {
      SendAll(connection, std::string(kAnswer, kAnswerSize));
      paths.insert(paths.end(), request.begin(), request.end());
    }
    ::close(connection);
  }
  return paths;
}

bool OpenRequestListener::ReadRequest(int connection, std::vector<std::string>& paths) {
  std::string data;
  char buffer[4096];
  for (;;) {
    // The 500 ms limit applies to each wait, so a caller sending steadily can take longer overall.
    if (!WaitReadable(connection, kReadPauseMs)) return false;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // End of stream: the caller has half-closed its side, which marks the end of the request.
    if (n == 0) break;
    data.append(buffer, size_t(n));
    // Checked after appending, so at most one buffer beyond the limit is held before refusing.
    if (data.size() > kLargestRequest) return false;
  }
  if (data.compare(0, kHeaderSize, kHeader) != 0) return false;
  // Requiring a final NUL makes the find below always succeed, so end is never npos; a header
  // alone is an empty, valid request.
  if (data.size() > kHeaderSize && data.back() != '\0') return false;
  size_t at = kHeaderSize;
  while (at < data.size()) {
    const size_t end = data.find('\0', at);
    if (end == at || data[at] != '/') return false;  // only whole, absolute paths
    paths.push_back(data.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

void OpenRequestListener::Close() {
  if (m_fd < 0) return;
  ::close(m_fd);
  m_fd = -1;
  // A copy started after this one let go of the lock may already have its own socket there.
  struct stat st {};
  if (::lstat(m_path.c_str(), &st) == 0 && std::pair(st.st_dev, st.st_ino) == m_file) ::unlink(m_path.c_str());
  m_path.clear();
}

bool SendOpenRequest(const std::string& socketPath, const std::vector<std::string>& paths, std::string* error,
                     int timeoutMs) {
  sockaddr_un address;
  if (!MakeAddress(socketPath, address)) return Fail(error, socketPath, ENAMETOOLONG);
  std::string request(kHeader, kHeaderSize);
  for (const std::string& p : paths) {
    if (p.empty() || p.front() != '/' || p.find('\0') != std::string::npos) return Fail(error, p, EINVAL);
    request += p;
    request += '\0';
  }
  if (request.size() > OpenRequestListener::kLargestRequest) return Fail(error, socketPath, E2BIG);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Fail(error, socketPath, errno);
  // Example: 3000 ms becomes 3 s and 0 µs, 1500 ms becomes 1 s and 500000 µs.
  const timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  bool ok = false;
  int e = 0;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    e = errno;
  } else if (!SameUser(fd)) {
    e = EPERM;
  } else if (!SendAll(fd, request) || ::shutdown(fd, SHUT_WR) != 0) {
    e = errno ? errno : EPIPE;
  } else {
    std::string answer;
    char buffer[16];
    // Reads until the answer's length has arrived, a wait runs out, or the peer closes.
    while (answer.size() < kAnswerSize && WaitReadable(fd, timeoutMs)) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      answer.append(buffer, size_t(n));
    }
    ok = answer == std::string(kAnswer, kAnswerSize);
    if (!ok) e = ETIMEDOUT;
  }
  ::close(fd);
  return ok || Fail(error, socketPath, e);
}

}  // namespace zq
