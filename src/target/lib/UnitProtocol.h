#pragma once
// The framed protocol between libzqztr.so and a development unit over a local stream socket.
// Every frame is a 20-byte header, then its payload (all little-endian):
//   0  "ZQUP"              4  protocol version (2)   6  operation (2)
//   8  request id (4)      12 status (4; 0 in a request)   16 payload length (4)
// An answer carries the request's operation with kAnswerBit set and the request's id. Every
// well-framed request gets one answer; a stream that is not frames is closed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteOrder.h"

namespace zq::target::proto {

inline constexpr uint8_t kMagic[4] = {'Z', 'Q', 'U', 'P'};
inline constexpr uint16_t kVersion = 1;
inline constexpr size_t kHeaderSize = 20;
inline constexpr uint32_t kMaxData = 1u << 20;          // bytes of one write or read
inline constexpr uint32_t kMaxPayload = kMaxData + 64;  // room for the fields around the data
inline constexpr uint16_t kAnswerBit = 0x8000;
inline constexpr size_t kMaxProductText = 64;

// Requests. Payloads: Hello, Go, SyncSoftReset none; Write/SyncWrite address (4) then the
// data; Read/SyncRead address (4), size (4), answered with the data; Reset mode (4, signed);
// DisplayFrame none, answered with the picture the unit shows (EncodeDisplayFrame).
// New operations take new numbers; a unit answers one it does not know with UnknownOperation.
enum class Op : uint16_t {
  Hello = 1,
  Write = 2,
  Read = 3,
  Go = 4,
  Reset = 5,
  SyncWrite = 6,
  SyncRead = 7,
  SyncSoftReset = 8,
  DisplayFrame = 9,
};

enum class Status : uint32_t {
  Ok = 0,
  BadVersion = 1,        // the answer's header carries the unit's version; the unit then hangs up
  UnknownOperation = 2,  // the connection stays usable
  BadPayload = 3,        // a payload of the wrong size for its operation
  Refused = 4,           // understood but not done: memory full, no program to start, stopped
  TooLarge = 5,          // a payload length past kMaxPayload; the unit then hangs up
};

struct FrameHeader {
  uint16_t version = kVersion;
  uint16_t op = 0;
  uint32_t requestId = 0;
  uint32_t status = 0;
  uint32_t length = 0;
};

void EncodeHeader(const FrameHeader& header, uint8_t out[kHeaderSize]);
// False when the bytes do not start with the magic.
bool DecodeHeader(const uint8_t in[kHeaderSize], FrameHeader& header);
Bytes EncodeFrame(const FrameHeader& header, const void* payload = nullptr, size_t size = 0);

// What a hello answers: who the unit is.
struct HelloInfo {
  uint32_t protocolVersion = kVersion;
  int32_t first = 0;
  int32_t second = 0;
  uint32_t pid = 0;
  uint32_t flags = 0;  // kHelloRunning
  std::string product;
};
inline constexpr uint32_t kHelloRunning = 1;
Bytes EncodeHello(const HelloInfo& info);
bool DecodeHello(const uint8_t* data, size_t size, HelloInfo& info);

// What a display frame request answers: width (2), height (2), the animation tick it shows
// (8), then width x height pixels of 4 bytes, 0xFFRRGGBB, row after row.
struct DisplayFrame {
  int width = 0;
  int height = 0;
  uint64_t tick = 0;
  std::vector<uint32_t> pixels;
};
inline constexpr size_t kDisplayFrameHeadSize = 12;
Bytes EncodeDisplayFrame(int width, int height, uint64_t tick, const uint32_t* pixels);
// False for a picture without dots, or one whose pixels do not fill the payload exactly.
bool DecodeDisplayFrame(const uint8_t* data, size_t size, DisplayFrame& frame);

// Cuts an incoming byte stream into frames, for a reader that gets bytes as they come.
class CFrameReader {
public:
  enum class Result {
    NeedMore,    // no whole frame yet
    Frame,       // header and payload hold the next frame
    BadVersion,  // header holds a frame of another protocol version; its payload is not read
    TooLarge,    // header holds a frame whose length is past kMaxPayload
    Garbage,     // the stream is not frames
  };

  void Feed(const uint8_t* data, size_t size);
  Result Next(FrameHeader& header, Bytes& payload);
  // True while part of a frame has arrived and the rest has not.
  bool MidFrame() const { return m_buffer.size() > m_pos; }

private:
  Bytes m_buffer;
  size_t m_pos = 0;
};

}  // namespace zq::target::proto
