#pragma once
// One client connection to a unit. Every send and receive waits at most the connection's
// timeout; any failure (the unit gone, silent or answering garbage) marks the connection dead
// and every later request fails at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/ByteOrder.h"
#include "target/lib/UnitProtocol.h"

namespace zq::target {

class CUnitConnection {
public:
  static constexpr int kDefaultTimeoutMs = 2000;

  // Null when nothing listens at the path, or the listener is another user's.
  static std::unique_ptr<CUnitConnection> Connect(const std::string& socketPath, int timeoutMs = kDefaultTimeoutMs);
  ~CUnitConnection();
  CUnitConnection(const CUnitConnection&) = delete;
  CUnitConnection& operator=(const CUnitConnection&) = delete;

  struct Answer {
    proto::Status status = proto::Status::Ok;
    Bytes payload;
  };
  // Sends one request (its payload is `head` followed by `data`) and waits for its answer.
  // False when the transport failed or the answer was not one; the connection is dead then.
  bool Request(proto::Op op, const void* head, size_t headSize, const void* data, size_t dataSize, Answer& answer);
  bool Hello(proto::HelloInfo& info);

  bool Dead() const { return m_fd < 0; }
  void MarkDead();

private:
  CUnitConnection(int fd, int timeoutMs) : m_fd(fd), m_timeoutMs(timeoutMs) {}
  bool SendAll(const uint8_t* data, size_t size, int64_t deadline);
  bool ReceiveAll(uint8_t* data, size_t size, int64_t deadline);

  int m_fd;
  int m_timeoutMs;
  uint32_t m_nextId = 1;
};

}  // namespace zq::target
