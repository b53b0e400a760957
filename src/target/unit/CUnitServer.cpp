/*
 * Serves the unit's socket. Start claims a device number by locking its lock file, then binds and
 * listens on the matching socket. Each RunOnce polls a wake pipe, the listener and every client.
 * Input feeds the client's frame reader, ProcessFrames passes complete requests to Handle and
 * queues the answers in the client's out buffer, and SendTo drains that buffer. RunOnce does
 * nothing until Start has succeeded, and Shutdown, run by the destructor, removes the socket and
 * lock files only while they are still the ones this server made.
 */
#include "target/unit/CUnitServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "target/lib/UnitSocketDir.h"

namespace zq::target {

namespace {

using Clock = std::chrono::steady_clock;

// Once a second RunOnce checks that the socket path still names the file it bound; if that file
// was removed or replaced, the loop ends.
constexpr auto kSocketCheckInterval = std::chrono::seconds(1);
constexpr auto kHalfFrameLimit = std::chrono::seconds(10);  // a frame begun and never finished
// Past this much unsent answer data the client is no longer read, so a client that never reads
// cannot grow its buffer further.
constexpr size_t kPendingLimit = size_t(2) << 20;           // answers waiting before we stop reading
// Bounds one client's reading per round, so the other clients are served in the same round.
constexpr size_t kReadPerRound = size_t(1) << 20;

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

CUnitServer::CUnitServer(console::CConsole& console, const CAnimationClock& clock)
    : m_console(console), m_clock(clock), m_pixels(console::kFramePixels) {}

CUnitServer::~CUnitServer() { Shutdown(); }

bool CUnitServer::Start(const std::string& directory, int device, std::string& error) {
  if (!PrepareSocketDirectory(directory, error)) return false;
  if (device != -1 && (device < kFirstDeviceNumber || device > kLastDeviceNumber)) {
    error = "device number out of range";
    return false;
  }
  // Nonblocking, so RequestStop's write never blocks; a full pipe already holds a pending stop.
  if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // A device number is ours while we hold the lock on its file. A unit that ends removes its
  // lock file, so the file we locked must still be the one at the path.
  int first = device == -1 ? kFirstDeviceNumber : device;
  int last = device == -1 ? kLastDeviceNumber : device;
  // n moves on only when another unit holds the lock. A lost race retries the same n.
  for (int n = first; n <= last && m_lockFd < 0;) {
    std::string lockPath = UnitLockPath(directory, n);
    // O_NOFOLLOW makes a symlink at the lock path fail instead of being followed.
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      error = lockPath + ": " + std::strerror(errno);
      return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      ++n;
      continue;
    }
    struct stat held, there;
    if (fstat(fd, &held) != 0 || stat(lockPath.c_str(), &there) != 0 || !SameFile(held, there)) {
      close(fd);  // lost a race with a unit that ended; try the same number again
      continue;
    }
    m_lockFd = fd;
    m_lockPath = lockPath;
    m_device = n;
  }
  if (m_lockFd < 0) {
    // For example, a request for device 3 while 3 is locked fails with "device 3 is in use", while
    // -1 fails only when every number in range is locked.
    error = device == -1 ? "no free device number" : "device " + std::to_string(device) + " is in use";
    return false;
  }
  m_socketPath = UnitSocketPath(directory, m_device);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // sun_path must also hold the terminating zero, so the path must be strictly shorter than the
  // field.
  if (m_socketPath.size() >= sizeof addr.sun_path) {
    error = m_socketPath + ": path too long for a socket";
    return false;
  }
  std::memcpy(addr.sun_path, m_socketPath.c_str(), m_socketPath.size() + 1);
  // bind fails on an existing path, so the old socket file has to go first.
  unlink(m_socketPath.c_str());  // left by a unit that did not end cleanly; the number is ours now
  m_listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  struct stat st;
  if (m_listenFd < 0 || bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      chmod(m_socketPath.c_str(), 0600) != 0 || listen(m_listenFd, 64) != 0 || stat(m_socketPath.c_str(), &st) != 0) {
    error = m_socketPath + ": " + std::strerror(errno);
    return false;
  }
  m_socketDev = st.st_dev;
  m_socketIno = st.st_ino;
  m_nextCheck = Clock::now() + kSocketCheckInterval;
  return true;
}

void CUnitServer::RequestStop() {
  // write is async-signal-safe, which is what allows the call from a signal handler. Before Start
  // or after Shutdown the pipe is closed and nothing is written.
  if (m_wake[1] >= 0) {
    char c = 1;
    ssize_t ignored = write(m_wake[1], &c, 1);
    (void)ignored;
  }
}

bool CUnitServer::SocketStillOurs() const {
  struct stat st;
  return stat(m_socketPath.c_str(), &st) == 0 && st.st_dev == m_socketDev && st.st_ino == m_socketIno;
}

void CUnitServer::Run() {
  while (RunOnce(1000)) {
  }
}

bool CUnitServer::RunOnce(int timeoutMs) {
  if (m_stop || m_listenFd < 0) return false;
  auto now = Clock::now();
  if (now >= m_nextCheck) {
    m_nextCheck = now + kSocketCheckInterval;
    if (!SocketStillOurs()) return false;
  }
  // The wait also ends at the next socket check, and below at the earliest half-frame deadline.
  auto wake = std::min(now + std::chrono::milliseconds(std::max(timeoutMs, 0)), m_nextCheck);
  std::vector<pollfd> fds;
  fds.push_back({m_wake[0], POLLIN, 0});
  fds.push_back({m_listenFd, POLLIN, 0});
  for (Client& c : m_clients) {
    short events = 0;
    size_t pending = c.out.size() - c.outPos;
    // Input is not polled while answers are backed up or a hang-up is pending. This is the only
    // backpressure on a client.
    if (pending < kPendingLimit && !c.hangUpAfterSend) events |= POLLIN;
    if (pending) events |= POLLOUT;
    if (c.reader.MidFrame()) wake = std::min(wake, c.lastInput + kHalfFrameLimit);
    fds.push_back({c.fd, events, 0});
  }
  auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
  // fds holds the wake pipe at 0, the listener at 1 and client i at i + 2. This holds because
  // Accept and the erase run only after the client loop.
  int ready = poll(fds.data(), fds.size(), int(std::max<int64_t>(waitMs, 0)));
  // On EINTR the round goes on with no events; ready is negative, so every revents counts as 0.
  if (ready < 0 && errno != EINTR) return false;
  if (ready > 0 && (fds[0].revents & POLLIN)) {
    m_stop = true;
    return false;
  }
  now = Clock::now();
  for (size_t i = 0; i < m_clients.size(); ++i) {
    Client& c = m_clients[i];
    // Clients that only timed out still reach the half-frame check below.
    short revents = ready > 0 ? fds[i + 2].revents : 0;
    if (revents & POLLOUT) {
      SendTo(c);
      // Requests held back while answers piled up are taken once those are gone.
      if (!c.closed && c.out.empty()) {
        ProcessFrames(c);
        SendTo(c);
      }
    }
    if (!c.closed && (revents & (POLLIN | POLLHUP | POLLERR))) ReadFrom(c);
    if (!c.closed && c.reader.MidFrame() && now - c.lastInput >= kHalfFrameLimit) Close(c);
  }
  if (ready > 0 && (fds[1].revents & POLLIN)) Accept();
  // Closed clients are dropped only here, so indices into fds stay valid throughout the loop
  // above.
  std::erase_if(m_clients, [](const Client& c) { return c.closed; });
  return true;
}

void CUnitServer::Accept() {
  for (;;) {
    int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    ucred peer{};
    socklen_t len = sizeof peer;
    // A peer whose user ID differs from this process's, or whose credentials cannot be read, is
    // closed at once.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != getuid()) {
      close(fd);  // only our own user's programs talk to this unit
      continue;
    }
    Client c;
    c.fd = fd;
    c.lastInput = Clock::now();
    m_clients.push_back(std::move(c));
  }
}

void CUnitServer::ReadFrom(Client& c) {
  uint8_t buffer[64 * 1024];
  size_t taken = 0;
  bool ended = false;
  // Stops at the per-round limit, at the pending limit or once a hang-up is pending; the rest
  // stays in the socket for later rounds.
  while (taken < kReadPerRound && c.out.size() - c.outPos < kPendingLimit && !c.hangUpAfterSend) {
    ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // A recv of 0 is the peer's end of stream; any other error also ends the client.
    if (n <= 0) {
      ended = true;
      break;
    }
    taken += size_t(n);
    c.lastInput = Clock::now();
    c.reader.Feed(buffer, size_t(n));
    ProcessFrames(c);
    if (c.closed) return;
  }
  SendTo(c);
  if (ended && !c.closed) Close(c);  // a half frame left behind dies with its client
}

void CUnitServer::ProcessFrames(Client& c) {
  // Answer as frames complete, and stop taking requests while answers pile up unread.
  proto::FrameHeader h;
  Bytes payload, answer;
  // The loop exits with frames still buffered when answers pile up. Those frames are taken from
  // the POLLOUT branch of RunOnce once out is empty.
  while (!c.hangUpAfterSend && c.out.size() - c.outPos < kPendingLimit) {
    auto r = c.reader.Next(h, payload);
    if (r == proto::CFrameReader::Result::NeedMore) return;
    if (r == proto::CFrameReader::Result::Garbage) {
      Close(c);
      return;
    }
    if (r == proto::CFrameReader::Result::Frame) {
      answer.clear();
      proto::Status status = Handle(h, payload, answer);
      Answer(c, h, status, answer);
      continue;
    }
    // Another version, or a length past the limit: say so, then hang up.
    Answer(c, h, r == proto::CFrameReader::Result::BadVersion ? proto::Status::BadVersion : proto::Status::TooLarge,
           {});
    // SendTo closes the client as soon as this error answer has gone out.
    c.hangUpAfterSend = true;
  }
}

void CUnitServer::Answer(Client& c, const proto::FrameHeader& request, proto::Status status, const Bytes& payload) {
  proto::FrameHeader a;
  // The answer echoes the request's op with the answer bit and its requestId, so the client can
  // match it.
  a.op = uint16_t(request.op | proto::kAnswerBit);
  a.requestId = request.requestId;
  a.status = uint32_t(status);
  a.length = uint32_t(payload.size());
  size_t at = c.out.size();
  // Appends, so several answers can wait in one buffer behind the unsent part.
  c.out.resize(at + proto::kHeaderSize + payload.size());
  proto::EncodeHeader(a, c.out.data() + at);
  if (!payload.empty()) std::memcpy(c.out.data() + at + proto::kHeaderSize, payload.data(), payload.size());
}

void CUnitServer::SendTo(Client& c) {
  while (!c.closed && c.outPos < c.out.size()) {
    // MSG_NOSIGNAL turns a vanished peer into an error return instead of SIGPIPE.
    ssize_t n = send(c.fd, c.out.data() + c.outPos, c.out.size() - c.outPos, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      Close(c);
      return;
    }
    c.outPos += size_t(n);
  }
  if (c.closed) return;
  // The buffer is reset only after everything was sent, which also lets ProcessFrames take
  // requests again.
  c.out.clear();
  c.outPos = 0;
  if (c.hangUpAfterSend) Close(c);
}

void CUnitServer::Close(Client& c) {
  if (c.fd >= 0) close(c.fd);
  c.fd = -1;
  c.closed = true;
}

proto::Status CUnitServer::Handle(const proto::FrameHeader& request, const Bytes& payload, Bytes& answer) {
  using proto::Op;
  using proto::Status;
  const uint8_t* p = payload.data();
  switch (Op(request.op)) {
    case Op::Hello: {
      if (!payload.empty()) return Status::BadPayload;
      proto::HelloInfo info;
      info.first = m_device;
      info.second = 0;
      info.pid = uint32_t(getpid());
      info.flags = m_console.Running() ? proto::kHelloRunning : 0;
      info.product = kProduct;
      answer = proto::EncodeHello(info);
      return Status::Ok;
    }
    case Op::Write:
    case Op::SyncWrite:
      if (payload.size() < 4) return Status::BadPayload;
      // The payload is a 4-byte address followed by the data; Refused means the console did not
      // accept the write.
      return m_console.Write(GetLE32(p), p + 4, payload.size() - 4) ? Status::Ok : Status::Refused;
    case Op::Read:
    case Op::SyncRead: {
      if (payload.size() != 8) return Status::BadPayload;
      uint32_t address = GetLE32(p), size = GetLE32(p + 4);
      // The size is capped at kMaxData and the range must fit the console, so a client cannot
      // request an unbounded answer.
      if (size > proto::kMaxData || !console::RangeFits(address, size)) return Status::BadPayload;
      answer.resize(size);
      m_console.Read(address, answer.data(), size);
      return Status::Ok;
    }
    case Op::Go:
      if (!payload.empty()) return Status::BadPayload;
      return m_console.Go() ? Status::Ok : Status::Refused;
    case Op::Reset:
      if (payload.size() != 4) return Status::BadPayload;
      m_console.Reset(int32_t(GetLE32(p)));
      return Status::Ok;
    case Op::SyncSoftReset:
      if (!payload.empty()) return Status::BadPayload;
      return m_console.SoftReset() ? Status::Ok : Status::Refused;
    case Op::DisplayFrame: {
      if (!payload.empty()) return Status::BadPayload;
      // The console's own picture: every layer, whatever a window hides.
      uint64_t tick = m_clock.Tick();
      m_frame.Render(m_console, tick, console::kFrameAllLayers, m_pixels);
      answer = proto::EncodeDisplayFrame(console::kDisplayWidth, console::kDisplayHeight, tick, m_pixels.data());
      return Status::Ok;
    }
  }
  // An op value outside the cases above ends up here.
  return Status::UnknownOperation;
}

void CUnitServer::Shutdown() {
  for (Client& c : m_clients) Close(c);
  m_clients.clear();
  if (m_listenFd >= 0) {
    close(m_listenFd);
    m_listenFd = -1;
    // Only the file this server bound is unlinked, so a newer unit that took the path keeps its
    // socket.
    if (SocketStillOurs()) unlink(m_socketPath.c_str());
  }
  if (m_lockFd >= 0) {
    struct stat held, there;
    // The lock file is unlinked only if it is still the file this server locked.
    if (fstat(m_lockFd, &held) == 0 && stat(m_lockPath.c_str(), &there) == 0 && SameFile(held, there))
      unlink(m_lockPath.c_str());
    close(m_lockFd);
    m_lockFd = -1;
  }
  for (int& fd : m_wake) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace zq::target
