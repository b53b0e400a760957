/*
 * Drives the library against real unit processes over their Unix sockets: finding and opening
 * devices, split reads and writes, the companion program copying areas into console memory, two
 * units at once, dead and frozen units, malformed frames, shutdown, folder permissions, autostart
 * and the library's exported symbols. UnitFixture starts units with StartUnit or LaunchUnit and
 * ends them with StopUnit; tests that reap a unit themselves erase its pid from m_units. RawClient
 * goes around the library to send bytes it never would, while a library handle opened beforehand
 * shows that the unit keeps serving its other clients.
 */
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <random>

#include "UnitFixture.h"
#include "common/ByteOrder.h"
#include "common/TargetMap.h"
#include "target/lib/UnitProtocol.h"

using namespace zq;
using namespace zq::target;
using namespace zq::target::testing;

namespace {

// A file that cannot be opened yields an empty buffer, which the caller rejects with
// ASSERT_FALSE(companion.empty()).
Bytes ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// std::mt19937 is fully specified, so a seed always gives the same bytes; each byte is the low 8
// bits of one draw.
Bytes Pattern(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes b(size);
  for (uint8_t& v : b) v = uint8_t(random());
  return b;
}

// A client that speaks raw bytes to a unit, to send it what the library never would.
class RawClient {
public:
  explicit RawClient(const std::string& path) {
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr is zeroed and at most size - 1 bytes are copied, so sun_path stays terminated even for
    // a long path.
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    EXPECT_EQ(connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  }
  ~RawClient() { close(m_fd); }
  // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
  // would end the test process.
  void Send(const Bytes& b) { ASSERT_EQ(send(m_fd, b.data(), b.size(), MSG_NOSIGNAL), ssize_t(b.size())); }
  // Reads exactly n bytes within 2 s; false on end of stream or timeout.
  bool Receive(uint8_t* out, size_t n) {
    while (n) {
      pollfd p{m_fd, POLLIN, 0};
      // The 2 s limit applies to each wait for more bytes, not to the whole read, so a slowly
      // trickling answer can take longer.
      if (poll(&p, 1, 2000) <= 0) return false;
      ssize_t got = recv(m_fd, out, n, 0);
      // recv returns 0 at end of stream; that counts as failure here, just as an error does.
      if (got <= 0) return false;
      out += got;
      n -= size_t(got);
    }
    return true;
  }
  bool Answer(proto::FrameHeader& h, Bytes& payload) {
    uint8_t head[proto::kHeaderSize];
    // The header is decoded first because its length field sizes the payload buffer; a header that
    // DecodeHeader rejects ends the read.
    if (!Receive(head, sizeof head) || !proto::DecodeHeader(head, h)) return false;
    payload.resize(h.length);
    return Receive(payload.data(), payload.size());
  }
  // True when the unit hangs up on us within 2 s.
  bool HungUp() {
    pollfd p{m_fd, POLLIN, 0};
    // A timeout is false, and so is a byte of data, because only recv returning 0 means the unit
    // closed its end.
    if (poll(&p, 1, 2000) <= 0) return false;
    uint8_t byte;
    return recv(m_fd, &byte, 1, 0) == 0;
  }

private:
  int m_fd = -1;
};

// The default request id 5 is the one the malformed-frame cases expect to be echoed back.
Bytes Request(uint16_t op, const Bytes& payload, uint16_t version = proto::kVersion, uint32_t id = 5) {
  proto::FrameHeader h;
  h.version = version;
  h.op = op;
  h.requestId = id;
  return proto::EncodeFrame(h, payload.data(), payload.size());
}

}  // namespace

class UnitTest : public UnitFixture {};

TEST_F(UnitTest, FindsAUnitAndReadsBackWhatWasWritten) {
  StartUnit(1);
  ZTRDeviceId id{9, 9};
  // id starts at {9, 9}, so the checks below prove that FindFirst overwrote it with device 1-0.
  ZTRHandle search = ZTRFindFirst(&id);
  ASSERT_NE(search, 0u);
  EXPECT_EQ(id.first, 1);
  EXPECT_EQ(id.second, 0);
  EXPECT_EQ(ZTRFindNext(search, &id), 0);
  ZTRFindClose(search);

  ZTRHandle unit = ZTROpen(-1, -1);
  ASSERT_NE(unit, 0u);
  // Larger than one frame, so the library splits it.
  Bytes big = Pattern(3 * proto::kMaxData + 123, 1);
  // 3 * kMaxData + 123 bytes need four frames, three full ones and one of 123 bytes, and the read
  // back must reassemble them in order.
  EXPECT_EQ(ZTRWrite(unit, big.data(), 0x02000001, uint32_t(big.size())), 1);
  Bytes back(big.size());
  ASSERT_EQ(ZTRRead(unit, back.data(), 0x02000001, uint32_t(back.size())), 1);
  EXPECT_EQ(back, big);

  Bytes small = Pattern(40, 2);
  EXPECT_EQ(ZTRSyncWrite(unit, small.data(), 0xFFFFFFFF - 39, 40), 1);
  Bytes smallBack(40);
  ASSERT_EQ(ZTRSyncRead(unit, smallBack.data(), 0xFFFFFFFF - 39, 40), 1);
  EXPECT_EQ(smallBack, small);
  EXPECT_EQ(ZTRWrite(unit, small.data(), 0xFFFFFFFF - 38, 40), 0);  // past the top of the space
  EXPECT_EQ(ZTRWrite(unit, nullptr, 0, 4), 0);
  // A null buffer with a nonzero length fails, while a zero-length write succeeds without touching
  // anything.
  EXPECT_EQ(ZTRWrite(unit, small.data(), 0, 0), 1);

  // Handles that are not open devices do nothing.
  EXPECT_EQ(ZTRWrite(search, small.data(), 0, 4), 0);
  EXPECT_EQ(ZTRGo(unit + 1000), 0);
  EXPECT_EQ(ZTROpen(1, 1), 0u);
  EXPECT_EQ(ZTROpen(2, 0), 0u);
  ZTRHandle byNumber = ZTROpen(1, 0);
  EXPECT_NE(byNumber, 0u);
  ZTRClose(byNumber);
  ZTRClose(unit);
  EXPECT_EQ(ZTRRead(unit, back.data(), 0, 4), 0);
}

TEST_F(UnitTest, TheCompanionProgramMakesTheConsoleFollowTheAreas) {
  StartUnit(1);
  ZTRHandle unit = ZTROpen(-1, -1);
  ASSERT_NE(unit, 0u);
  Bytes image = Pattern(kImageSize, 3);
  EXPECT_EQ(ZTRWrite(unit, image.data(), kPreviewImage, kImageSize), 1);
  EXPECT_EQ(ZTRGo(unit), 0);  // no program at address 0
  Bytes video(kVideoMemorySize);
  ASSERT_EQ(ZTRRead(unit, video.data(), kConsoleVideoMemory, kVideoMemorySize), 1);
  EXPECT_EQ(video, Bytes(kVideoMemorySize, 0));

  // The editor's start: reset, registers, the program, the image, an empty OBJ directory, go.
  Bytes companion = ReadFile(ZQZTR_COMPANION_PATH);
  ASSERT_FALSE(companion.empty());
  uint8_t display[2] = {0x00, 0x01}, bg[8] = {0x84, 0, 0, 0, 0, 0, 0, 0}, directory[16] = {};
  EXPECT_EQ(ZTRReset(unit, 1), 1);
  ZTRWrite(unit, display, kDisplayControl, 2);
  ZTRWrite(unit, bg, kBgControl, 8);
  ZTRWrite(unit, companion.data(), kCompanionAddress, uint32_t(companion.size()));
  ZTRWrite(unit, image.data(), kPreviewImage, kImageSize);
  ZTRWrite(unit, directory, kObjDirectory, 16);
  ASSERT_EQ(ZTRGo(unit), 1);
  ASSERT_EQ(ZTRSyncRead(unit, video.data(), kConsoleVideoMemory, kVideoMemorySize), 1);
  // Video memory receives the image's first kVideoMemorySize bytes; the palette area receives the
  // image from kImageBgPalette to its end.
  EXPECT_EQ(video, Bytes(image.begin(), image.begin() + kVideoMemorySize));
  Bytes palettes(kConsolePaletteSize);
  ZTRSyncRead(unit, palettes.data(), kConsolePalette, kConsolePaletteSize);
  EXPECT_EQ(palettes, Bytes(image.begin() + kImageBgPalette, image.end()));
  uint8_t registers[kConsoleRegistersSize];
  ZTRSyncRead(unit, registers, kConsoleRegisters, sizeof registers);
  EXPECT_EQ(GetLE16(registers), 0x0100);
  EXPECT_EQ(GetLE16(registers + (kBgControl - kDisplayControl)), 0x0084);

  // A live packet with one 32-byte character record.
  Bytes packet;
  // Packet as written: a count of 1, the destination offset of character 7 (7 * 32 bytes past
  // 0x4000), the bytes 16 and 0, then the 32 bytes of data.
  ByteWriter w(packet);
  w.U16(1);
  w.U32(0x4000 + 7 * 32);
  w.U8(16);
  w.U8(0);
  Bytes character = Pattern(32, 4);
  w.Raw(character.data(), character.size());
  EXPECT_EQ(ZTRSyncWrite(unit, packet.data(), kMailbox, uint32_t(packet.size())), 1);
  Bytes got(32);
  ZTRSyncRead(unit, got.data(), kConsoleVideoMemory + 0x4000 + 7 * 32, 32);
  EXPECT_EQ(got, character);

  // A full transfer lands with the soft reset.
  Bytes next = Pattern(kImageSize, 5);
  ZTRSyncWrite(unit, next.data(), kPreviewImage, kImageSize);
  ZTRSyncRead(unit, got.data(), kConsoleVideoMemory, 32);
  EXPECT_EQ(got, Bytes(image.begin(), image.begin() + 32));
  EXPECT_EQ(ZTRSyncSoftReset(unit), 1);
  ZTRSyncRead(unit, video.data(), kConsoleVideoMemory, kVideoMemorySize);
  EXPECT_EQ(video, Bytes(next.begin(), next.begin() + kVideoMemorySize));

  // A hard reset clears video memory and stops the program, which is why the soft reset then
  // fails.
  EXPECT_EQ(ZTRReset(unit, 1), 1);
  ZTRRead(unit, got.data(), kConsoleVideoMemory, 32);
  EXPECT_EQ(got, Bytes(32, 0));
  EXPECT_EQ(ZTRSyncSoftReset(unit), 0);  // nothing runs
  ZTRClose(unit);
}

TEST_F(UnitTest, TwoUnitsStartedTogetherAnswerAsTwoDevices) {
  // LaunchUnit does not wait; the two units take numbers 1 and 2, and WaitForDevice waits until
  // each one answers.
  LaunchUnit();
  LaunchUnit();
  ASSERT_NE(WaitForDevice(1), nullptr);
  ASSERT_NE(WaitForDevice(2), nullptr);
  ZTRDeviceId a{}, b{}, c{};
  ZTRHandle search = ZTRFindFirst(&a);
  ASSERT_NE(search, 0u);
  ASSERT_EQ(ZTRFindNext(search, &b), 1);
  EXPECT_EQ(ZTRFindNext(search, &c), 0);
  ZTRFindClose(search);
  EXPECT_EQ(a.first, 1);
  EXPECT_EQ(b.first, 2);

  ZTRHandle one = ZTROpen(1, 0), two = ZTROpen(2, 0);
  ASSERT_NE(one, 0u);
  ASSERT_NE(two, 0u);
  uint32_t mark1 = 0x11111111, mark2 = 0x22222222, got = 0;
  // Both units get a different mark at the same address, so the value read through the default
  // handle shows which unit it reached.
  ZTRWrite(one, &mark1, 0x100, 4);
  ZTRWrite(two, &mark2, 0x100, 4);
  ZTRHandle fallback = ZTROpen(-1, -1);  // the default device is the lowest number
  ASSERT_EQ(ZTRRead(fallback, &got, 0x100, 4), 1);
  EXPECT_EQ(got, mark1);
  ZTRRead(two, &got, 0x100, 4);
  EXPECT_EQ(got, mark2);
  for (ZTRHandle h : {one, two, fallback}) ZTRClose(h);
}

TEST_F(UnitTest, CallsOnAUnitThatDiedFailFast) {
  pid_t pid = StartUnit(1);
  ZTRHandle unit = ZTROpen(-1, -1);
  ASSERT_NE(unit, 0u);
  uint32_t v = 1;
  ASSERT_EQ(ZTRWrite(unit, &v, 0, 4), 1);
  // SIGKILL leaves the socket file behind but closes the connection, so each call below fails at
  // once instead of waiting for a reply.
  StopUnit(pid, SIGKILL);
  auto start = Clock::now();
  EXPECT_EQ(ZTRWrite(unit, &v, 0, 4), 0);
  EXPECT_EQ(ZTRRead(unit, &v, 0, 4), 0);
  EXPECT_EQ(ZTRGo(unit), 0);
  EXPECT_EQ(ZTRSyncSoftReset(unit), 0);
  EXPECT_LT(SecondsSince(start), 0.5);  // the reply timeout is 2 s; a dead peer is known at once
  EXPECT_EQ(ZTROpen(-1, -1), 0u);       // its stale socket file answers nothing
  ZTRDeviceId id{};
  EXPECT_EQ(ZTRFindFirst(&id), 0u);
  ZTRClose(unit);
}

TEST_F(UnitTest, AUnitThatStopsAnsweringTimesOutInsteadOfHanging) {
  pid_t pid = StartUnit(1);
  ZTRHandle unit = ZTROpen(-1, -1);
  ASSERT_NE(unit, 0u);
  // SIGSTOP keeps the socket open but stops the replies, so the read waits out the reply timeout,
  // which must land between 1 and 4 s.
  kill(pid, SIGSTOP);
  auto start = Clock::now();
  uint32_t v = 0;
  EXPECT_EQ(ZTRRead(unit, &v, 0, 4), 0);
  double waited = SecondsSince(start);
  EXPECT_GT(waited, 1.0);
  EXPECT_LT(waited, 4.0);
  start = Clock::now();
  EXPECT_EQ(ZTRWrite(unit, &v, 0, 4), 0);  // the handle is dead now: no second wait
  EXPECT_LT(SecondsSince(start), 0.1);
  // The unit is resumed so it can still be stopped after the test.
  kill(pid, SIGCONT);
  ZTRClose(unit);
}

TEST_F(UnitTest, MalformedFramesGetAnAnswerOrAHangUpAndOthersAreStillServed) {
  StartUnit(1);
  ZTRHandle unit = ZTROpen(-1, -1);
  ASSERT_NE(unit, 0u);
  const std::string path = UnitSocketPath(SocketDir(), 1);
  Bytes tooLarge = Request(uint16_t(proto::Op::Write), {});
  // Byte 16 of the encoded frame holds the length field; raising it past kMaxPayload makes the
  // header itself invalid.
  PutLE32(tooLarge.data() + 16, proto::kMaxPayload + 1);
  Bytes hugeRead(8);
  // The read payload's second word is the byte count, one more than a frame can carry.
  PutLE32(hugeRead.data() + 4, proto::kMaxData + 1);
  struct Case {
    const char* name;
    Bytes bytes;
    bool answered;
    proto::Status status;
    bool hangUp;
  };
  // Garbage, a wrong version and an oversized length end the connection, with only garbage going
  // unanswered; a bad operation or payload gets an error status and the connection stays open.
  const Case cases[] = {
      {"garbage",
       {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P', '/', '1', '.', '1', '\r', '\n'},
       false,
       proto::Status::Ok,
       true},
      {"another version", Request(uint16_t(proto::Op::Hello), {}, proto::kVersion + 1), true, proto::Status::BadVersion,
       true},
      {"length past the limit", tooLarge, true, proto::Status::TooLarge, true},
      {"unknown operation", Request(0x7777, {1, 2}), true, proto::Status::UnknownOperation, false},
      {"write without an address", Request(uint16_t(proto::Op::Write), {1, 2}), true, proto::Status::BadPayload, false},
      {"read larger than a frame", Request(uint16_t(proto::Op::Read), hugeRead), true, proto::Status::BadPayload,
       false},
      {"go with a payload", Request(uint16_t(proto::Op::Go), {0}), true, proto::Status::BadPayload, false},
  };
  for (const Case& c : cases) {
    // Each case gets its own connection, so a hang-up in one case cannot affect the next.
    RawClient raw(path);
    raw.Send(c.bytes);
    proto::FrameHeader h;
    Bytes payload;
    if (c.answered) {
      ASSERT_TRUE(raw.Answer(h, payload)) << c.name;
      EXPECT_EQ(proto::Status(h.status), c.status) << c.name;
      EXPECT_EQ(h.requestId, 5u) << c.name;
      EXPECT_EQ(h.version, proto::kVersion) << c.name;
    }
    if (c.hangUp) {
      EXPECT_TRUE(raw.HungUp()) << c.name;
    } else {
      raw.Send(Request(uint16_t(proto::Op::Hello), {}));  // the connection still serves
      ASSERT_TRUE(raw.Answer(h, payload)) << c.name;
      EXPECT_EQ(proto::Status(h.status), proto::Status::Ok) << c.name;
    }
    uint32_t v = 0;
    // The library handle opened before the loop must still be served after each malformed
    // connection.
    EXPECT_EQ(ZTRRead(unit, &v, 0, 4), 1) << c.name;  // and the other client never noticed
  }
  {
    RawClient half(path);
    Bytes frame = Request(uint16_t(proto::Op::Write), Bytes(100, 1));
    // Only 30 bytes of the frame are sent; leaving the block closes the socket partway through it.
    half.Send(Bytes(frame.begin(), frame.begin() + 30));
  }  // gone mid-frame
  uint32_t v = 0;
  EXPECT_EQ(ZTRRead(unit, &v, 0, 4), 1);
  ZTRClose(unit);
}

TEST_F(UnitTest, AUnitEndsCleanlyOnASignalAndByItselfWhenItsFolderGoes) {
  pid_t pid = StartUnit(1);
  int status = StopUnit(pid, SIGTERM);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(std::filesystem::exists(UnitSocketPath(SocketDir(), 1)));
  EXPECT_FALSE(std::filesystem::exists(UnitLockPath(SocketDir(), 1)));

  pid = StartUnit(1);
  std::filesystem::remove_all(SocketDir());
  int waited = 0;
  // Polls every 10 ms for up to 300 rounds, about 3 s in all.
  while (waitpid(pid, &status, WNOHANG) == 0 && waited < 300) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ++waited;
  }
  EXPECT_LT(waited, 300) << "the unit outlived its socket folder";
  // The unit is reaped here, so it is taken off the fixture's list of units.
  std::erase(m_units, pid);
}

TEST_F(UnitTest, AFolderOpenToOthersIsNotTrusted) {
  StartUnit(1);
  // Mode 0755 opens the folder to other users; the library must refuse it quickly and must not
  // start a unit in it either.
  ASSERT_EQ(chmod(SocketDir().c_str(), 0755), 0);
  unsetenv("ZQZTR_NO_AUTOSTART");  // nor is a unit started into it
  ZTRDeviceId id{};
  auto start = Clock::now();
  EXPECT_EQ(ZTRFindFirst(&id), 0u);
  EXPECT_LT(SecondsSince(start), 0.5);
  EXPECT_EQ(ZTROpen(-1, -1), 0u);
  // Restoring 0700 makes the same unit reachable again, so the refusal came from the mode alone.
  ASSERT_EQ(chmod(SocketDir().c_str(), 0700), 0);
  EXPECT_NE(ZTROpen(-1, -1), 0u);
}

TEST_F(UnitTest, TheSearchStartsAUnitNextToTheLibraryUnlessTold) {
  ZTRDeviceId id{};
  EXPECT_EQ(ZTRFindFirst(&id), 0u);  // ZQZTR_NO_AUTOSTART=1
  EXPECT_FALSE(std::filesystem::exists(SocketDir()));

  unsetenv("ZQZTR_NO_AUTOSTART");
  auto start = Clock::now();
  ZTRHandle search = ZTRFindFirst(&id);
  // Autostart may take up to 3.5 s, which includes starting the unit and waiting for its socket.
  EXPECT_LT(SecondsSince(start), 3.5);
  ASSERT_NE(search, 0u);
  ZTRFindClose(search);
  EXPECT_EQ(id.first, 1);
  auto c = CUnitConnection::Connect(UnitSocketPath(SocketDir(), 1));
  proto::HelloInfo info;
  ASSERT_TRUE(c && c->Hello(info));
  // The autostarted unit's pid comes from its Hello answer and is handed to the fixture.
  Adopt(pid_t(info.pid));
  EXPECT_EQ(info.product, "CORVLN  ZQ-ZTR-EMULATOR");
  EXPECT_EQ(std::filesystem::canonical("/proc/" + std::to_string(info.pid) + "/exe"),
            std::filesystem::canonical(ZQZTR_UNIT_PATH));
  // A different process group from the test shows the unit was started in its own session.
  EXPECT_NE(getpgid(pid_t(info.pid)), getpgid(0));  // a session of its own
}

TEST(ZqztrLibrary, ExportsItsEntryPointsAndNothingOfItsInsides) {
  // RTLD_LOCAL keeps the library's symbols out of the global namespace, so dlsym finds only what
  // the library itself exports.
  void* lib = dlopen(ZQZTR_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name : {"ZTRFindFirst", "ZTRFindNext", "ZTRFindClose", "ZTROpen", "ZTRClose", "ZTRWrite", "ZTRRead",
                           "ZTRGo", "ZTRReset", "ZTRSyncWrite", "ZTRSyncRead", "ZTRSyncSoftReset"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  // The protocol's encoder is linked in, but not visible.
  EXPECT_EQ(dlsym(lib, "_ZN2zq6target5proto12EncodeHeaderERKNS1_11FrameHeaderEPh"), nullptr);
  dlclose(lib);
}
