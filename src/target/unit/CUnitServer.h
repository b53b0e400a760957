#pragma once
// The unit's socket loop: takes a device number, listens on its socket, and serves any number
// of clients at once with poll(), so it can run on a thread of its own or be driven one round
// at a time. A client that sends what is not frames is hung up on; the others go on.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "console/CConsole.h"
#include "console/ConsoleFrame.h"
#include "target/lib/UnitProtocol.h"
#include "target/unit/CAnimationClock.h"

namespace zq::target {

class CUnitServer {
public:
  static constexpr const char* kProduct = "CORVLN  ZQ-ZTR-EMULATOR";

  // A frame request shows the console at the clock's tick.
  CUnitServer(console::CConsole& console, const CAnimationClock& clock);
  ~CUnitServer();
  CUnitServer(const CUnitServer&) = delete;
  CUnitServer& operator=(const CUnitServer&) = delete;

  // Takes device number `device` (or, with -1, the lowest free one) in the socket folder and
  // listens. False with a message when the folder is unsafe or the number is taken.
  bool Start(const std::string& directory, int device, std::string& error);
  int Device() const { return m_device; }
  const std::string& SocketPath() const { return m_socketPath; }

  // One round: waits up to timeoutMs for something to do and does it. False once the server
  // should end: a stop was asked for, or its socket file or folder is gone.
  bool RunOnce(int timeoutMs);
  // Rounds until the server should end.
  void Run();
  // Asks the loop to end; safe from a signal handler and from any thread.
  void RequestStop();

  // What one request does to the console, and its answer (status and payload).
  proto::Status Handle(const proto::FrameHeader& request, const Bytes& payload, Bytes& answer);

private:
  struct Client {
    int fd = -1;
    proto::CFrameReader reader;
    Bytes out;
    size_t outPos = 0;
    bool hangUpAfterSend = false;
    bool closed = false;
    std::chrono::steady_clock::time_point lastInput;
  };
  void Accept();
  void ReadFrom(Client& c);
  void ProcessFrames(Client& c);
  void SendTo(Client& c);
  void Answer(Client& c, const proto::FrameHeader& request, proto::Status status, const Bytes& payload);
  void Close(Client& c);
  bool SocketStillOurs() const;
  void Shutdown();

  console::CConsole& m_console;
  const CAnimationClock& m_clock;
  console::ConsoleFrame m_frame;
  std::vector<uint32_t> m_pixels;
  std::string m_socketPath;
  std::string m_lockPath;
  int m_device = -1;
  int m_listenFd = -1;
  int m_lockFd = -1;
  int m_wake[2] = {-1, -1};
  uint64_t m_socketDev = 0, m_socketIno = 0;
  bool m_stop = false;
  std::chrono::steady_clock::time_point m_nextCheck;
  std::vector<Client> m_clients;
};

}  // namespace zq::target
