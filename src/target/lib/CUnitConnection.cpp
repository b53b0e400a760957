/*
 * Opens a local stream socket to a unit and runs one request-and-answer exchange at a time over
 * it, with every wait bounded by a deadline. Connect builds the socket, retries a busy listener
 * and checks the peer's user. Request frames the request and sends it through SendAll, then reads
 * the answer header and payload through ReceiveAll and checks that they match. Any failure closes
 * the descriptor through MarkDead; after that Dead is true and Request returns false without
 * sending.
 */
#include "target/lib/CUnitConnection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace zq::target {

namespace {

int64_t NowMs() {
  using namespace std::chrono;
  // steady_clock is monotonic, so deadlines are not moved by changes to the wall clock.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits for `events` on fd until the deadline; false on timeout, error or hang-up without data.
bool WaitFor(int fd, short events, int64_t deadline) {
  for (;;) {
    int64_t left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    // The time left is recomputed after each interrupted poll, so retries do not stretch the
    // deadline.
    int r = poll(&p, 1, int(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    if (p.revents & events) return true;
    return false;  // POLLERR, POLLHUP or POLLNVAL without what we wait for
  }
}

}  // namespace

std::unique_ptr<CUnitConnection> CUnitConnection::Connect(const std::string& socketPath, int timeoutMs) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path needs room for its terminating NUL, which is copied with it below.
  if (socketPath.size() >= sizeof addr.sun_path) return nullptr;
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
  // The socket is non-blocking, so connect fails with EAGAIN instead of waiting when the
  // listener's queue is full.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  int64_t deadline = NowMs() + timeoutMs;
  for (;;) {
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) break;
    // A full backlog: the unit is busy; try again until the deadline.
    if ((errno == EAGAIN || errno == EINTR) && NowMs() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    close(fd);
    return nullptr;
  }
  ucred peer{};
  socklen_t len = sizeof peer;
  // SO_PEERCRED gives the listener's credentials; a socket held by another user is refused.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != getuid()) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<CUnitConnection>(new CUnitConnection(fd, timeoutMs));
}

CUnitConnection::~CUnitConnection() { MarkDead(); }

void CUnitConnection::MarkDead() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

bool CUnitConnection::SendAll(const uint8_t* data, size_t size, int64_t deadline) {
  while (size) {
    // MSG_NOSIGNAL makes a closed peer give an error instead of raising SIGPIPE.
    ssize_t n = send(m_fd, data, size, MSG_NOSIGNAL);
    if (n > 0) {
      data += n;
      size -= size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(m_fd, POLLOUT, deadline)) continue;
    return false;
  }
  return true;
}

bool CUnitConnection::ReceiveAll(uint8_t* data, size_t size, int64_t deadline) {
  while (size) {
    ssize_t n = recv(m_fd, data, size, 0);
    if (n > 0) {
      data += n;
      size -= size_t(n);
      continue;
    }
    if (n == 0) return false;  // the unit hung up
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(m_fd, POLLIN, deadline)) continue;
    return false;
  }
  return true;
}

bool CUnitConnection::Request(proto::Op op, const void* head, size_t headSize, const void* data, size_t dataSize,
                              Answer& answer) {
  if (Dead()) return false;
  if (headSize + dataSize > proto::kMaxPayload) return false;  // the caller splits; nothing sent
  proto::FrameHeader h;
  h.op = uint16_t(op);
  // Ids start at 1 and grow with each request, so an answer can be matched to its request.
  h.requestId = m_nextId++;
  h.length = uint32_t(headSize + dataSize);
  // Header and the small head go out together; the data follows without a copy.
  Bytes first(proto::kHeaderSize + headSize);
  proto::EncodeHeader(h, first.data());
  if (headSize) std::memcpy(first.data() + proto::kHeaderSize, head, headSize);
  // One deadline covers the whole exchange: with the default 2000 ms, sending and reading the
  // header and payload together wait at most about 2 s.
  int64_t deadline = NowMs() + m_timeoutMs;
  uint8_t in[proto::kHeaderSize];
  proto::FrameHeader a;
  // The answer must carry the magic, this protocol version, the request's op with kAnswerBit set,
  // the same id and a length within kMaxPayload; otherwise the stream is out of step and the
  // connection is dropped.
  bool ok = SendAll(first.data(), first.size(), deadline) &&
            (!dataSize || SendAll(static_cast<const uint8_t*>(data), dataSize, deadline)) &&
            ReceiveAll(in, sizeof in, deadline) && proto::DecodeHeader(in, a) && a.version == proto::kVersion &&
            a.op == (h.op | proto::kAnswerBit) && a.requestId == h.requestId && a.length <= proto::kMaxPayload;
  if (ok) {
    answer.payload.resize(a.length);
    ok = ReceiveAll(answer.payload.data(), a.length, deadline);
    // The status is taken as sent; a non-Ok status still returns true and leaves the decision to
    // the caller.
    answer.status = proto::Status(a.status);
  }
  if (!ok) MarkDead();
  return ok;
}

bool CUnitConnection::Hello(proto::HelloInfo& info) {
  Answer a;
  if (!Request(proto::Op::Hello, nullptr, 0, nullptr, 0, a)) return false;
  // A refused or undecodable hello also ends the connection, whereas for other requests the status
  // is only passed back.
  if (a.status != proto::Status::Ok || !proto::DecodeHello(a.payload.data(), a.payload.size(), info)) {
    MarkDead();
    return false;
  }
  return true;
}

}  // namespace zq::target
