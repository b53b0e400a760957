#pragma once
// Files handed from a second copy of the program to the running one: the copy that holds the
// single-instance lock listens on a Unix socket next to the lock file; a copy that finds the
// lock taken sends its file names there and ends. Both ends check that the other process
// belongs to the same user, so nobody else can make the editor open files.
//
// A request is "ZQ-OPEN 1\n" followed by each absolute path ended by a NUL byte; the
// listener answers "OK\n" once it has read the whole request.
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace zq {

// The socket beside a lock file: "<name>.lock" becomes "<name>.sock".
std::string OpenRequestSocketPath(const std::string& lockPath);

class OpenRequestListener {
public:
  // No request is larger than this many paths of the longest file name the system takes.
  static constexpr size_t kLargestRequest = 64 * 4096;

  OpenRequestListener() = default;
  ~OpenRequestListener();
  OpenRequestListener(const OpenRequestListener&) = delete;
  OpenRequestListener& operator=(const OpenRequestListener&) = delete;

  // Only the lock holder may call this: a socket file left by a copy that ended is replaced.
  // False with the reason in `error` when the socket cannot be made.
  bool Listen(const std::string& socketPath, std::string* error = nullptr);
  bool Listening() const { return m_fd >= 0; }
  // Readable when a request waits; for the event loop to watch (-1 when not listening).
  int Handle() const { return m_fd; }
  // Accepts every waiting request and returns their paths in order of arrival. Never waits
  // for a new caller; a caller that sends nothing for a moment, sends garbage or belongs to
  // another user is dropped without an answer.
  std::vector<std::string> TakeRequests();
  // Closes the socket and removes its file.
  void Close();

private:
  bool ReadRequest(int connection, std::vector<std::string>& paths);

  std::string m_path;
  std::pair<dev_t, ino_t> m_file{};  // the socket file this listener made
  int m_fd = -1;
};

// Sends the paths to the copy listening at socketPath and waits (at most timeoutMs) for its
// answer. True when the running copy took them; false, with the reason in `error`, when no
// copy listens there, it belongs to another user, or it did not answer.
bool SendOpenRequest(const std::string& socketPath, const std::vector<std::string>& paths, std::string* error = nullptr,
                     int timeoutMs = 3000);

}  // namespace zq
