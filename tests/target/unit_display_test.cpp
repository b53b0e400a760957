// The unit's picture from outside: frame requests to headless and windowed units, compared
// with the console frame drawn here from the same writes, and the unit's choice of window or
// none.
#include <dirent.h>

#include <random>

#include "UnitFixture.h"
#include "common/ByteOrder.h"
#include "common/TargetMap.h"
#include "console/CConsole.h"
#include "console/CompanionFile.h"
#include "console/ConsoleFrame.h"
#include "console/ConsoleTestData.h"
#include "target/lib/UnitFrameClient.h"

using namespace zq;
using namespace zq::target;
using namespace zq::target::testing;

namespace {

// Threads of a running process: a headless unit has one, a windowed one more.
int ThreadCount(pid_t pid) {
  int n = 0;
  if (DIR* d = opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

struct Write {
  uint32_t address;
  Bytes data;
};

// The editor's start of the companion program, then a full transfer: four backgrounds, OBJs,
// windows and blending, and two animations.
std::vector<Write> EditorTransfer() {
  std::mt19937 random(11);
  Bytes image(kImageSize);
  for (uint8_t& b : image) b = uint8_t(random());
  Bytes display(2), bgs(8), effects(22), directory(16);
  PutLE16(display.data(), 0x7F00);
  const uint16_t bgWords[] = {0x1C01, 0x1D82, 0x1E03, 0x9F00};
  for (int n = 0; n < 4; ++n) PutLE16(bgs.data() + 2 * n, bgWords[n]);
  const uint16_t effectWords[] = {0x1090, 0x60E0, 0x1070, 0x3090, 0x1F3F, 0x3F2F, 0, 0, 0x3E51, 0x0A06, 0};
  for (int n = 0; n < 11; ++n) PutLE16(effects.data() + 2 * n, effectWords[n]);
  const uint32_t block0 = kObjDirectory + 16;
  Bytes obj0 = console::testdata::ObjBlock(block0, console::testdata::kFrames, console::testdata::kSequences);
  const uint32_t block1 = block0 + uint32_t((obj0.size() + 3) & ~size_t(3));
  Bytes obj1 = console::testdata::ObjBlock(block1, {{0, 3}, {0, 5}}, {{{0x00F0, 0x01F0, 0x0007}}});
  PutLE32(directory.data(), block0 - kObjDirectory);
  PutLE32(directory.data() + 8, block1 - kObjDirectory);
  return {{kDisplayControl, display},
          {kBgControl, bgs},
          {kEffectWords, effects},
          {kCompanionAddress, console::BuildCompanionFile()},
          {kPreviewImage, image},
          {block0, obj0},
          {block1, obj1},
          {kObjDirectory, directory}};
}

// The picture a console given the same writes shows at `tick`.
std::vector<uint32_t> LocalPicture(const std::vector<Write>& writes, bool go, uint64_t tick) {
  console::CConsole local;
  for (const Write& w : writes) EXPECT_TRUE(local.Write(w.address, w.data.data(), w.data.size()));
  if (go) {
    EXPECT_TRUE(local.Go());
  }
  console::ConsoleFrame frame;
  std::vector<uint32_t> pixels(console::kFramePixels);
  frame.Render(local, tick, console::kFrameAllLayers, pixels);
  return pixels;
}

class UnitDisplayTest : public UnitFixture {
protected:
  // A frame from the default unit; fails the test when none comes.
  proto::DisplayFrame Fetch(int first = -1, int second = -1) {
    proto::DisplayFrame frame;
    std::string error;
    EXPECT_TRUE(FetchUnitFrame(first, second, frame, error)) << error;
    return frame;
  }
};

}  // namespace

TEST_F(UnitDisplayTest, AHeadlessUnitShowsWhatTheConsoleDrawsFromTheSameWrites) {
  StartUnit(1);
  proto::DisplayFrame fresh = Fetch();
  ASSERT_EQ(fresh.width, 240);
  ASSERT_EQ(fresh.height, 160);
  EXPECT_EQ(fresh.pixels, LocalPicture({}, false, fresh.tick));

  const std::vector<Write> writes = EditorTransfer();
  ZTRHandle unit = ZTROpen(-1, -1);
  ASSERT_NE(unit, 0u);
  EXPECT_EQ(ZTRReset(unit, 1), 1);
  for (const Write& w : writes) EXPECT_EQ(ZTRWrite(unit, w.data.data(), w.address, uint32_t(w.data.size())), 1);
  ASSERT_EQ(ZTRGo(unit), 1);
  ZTRClose(unit);

  // The animations run on the unit's clock; each answer says which tick it shows.
  proto::DisplayFrame first = Fetch(1, 0);
  EXPECT_EQ(first.pixels, LocalPicture(writes, true, first.tick));
  EXPECT_NE(first.pixels, fresh.pixels);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  proto::DisplayFrame later = Fetch();
  EXPECT_GE(later.tick, first.tick + 10);
  EXPECT_LE(later.tick, first.tick + 600);  // generous for a loaded machine
  EXPECT_EQ(later.pixels, LocalPicture(writes, true, later.tick));
}

TEST_F(UnitDisplayTest, AFrameRequestThatCannotBeAnsweredSaysWhy) {
  proto::DisplayFrame frame;
  std::string error;
  EXPECT_FALSE(FetchUnitFrame(-1, -1, frame, error));  // no folder, no unit
  EXPECT_FALSE(error.empty());

  StartUnit(1);
  const struct {
    int first, second;
    const char* message;
  } cases[] = {
      {2, 0, "device 2-0 does not answer"},
      {1, 1, "device 1-1 does not answer"},
      {-1, 0, "device -1-0 does not answer"},
  };
  for (const auto& c : cases) {
    error.clear();
    EXPECT_FALSE(FetchUnitFrame(c.first, c.second, frame, error));
    EXPECT_EQ(error, c.message);
  }

  // A request with a payload is malformed; the connection goes on serving.
  auto c = WaitForDevice(1);
  ASSERT_NE(c, nullptr);
  CUnitConnection::Answer answer;
  uint8_t junk = 1;
  ASSERT_TRUE(c->Request(proto::Op::DisplayFrame, &junk, 1, nullptr, 0, answer));
  EXPECT_EQ(answer.status, proto::Status::BadPayload);
  ASSERT_TRUE(c->Request(proto::Op::DisplayFrame, nullptr, 0, nullptr, 0, answer));
  EXPECT_EQ(answer.status, proto::Status::Ok);
  EXPECT_EQ(answer.payload.size(), proto::kDisplayFrameHeadSize + 4 * console::kFramePixels);
}

TEST_F(UnitDisplayTest, WithoutAnyDisplayAUnitStartedForAWindowRunsHeadless) {
  // As the library starts it: no --headless. Neither no display nor one that is named but
  // cannot be opened may keep it from answering.
  for (const char* display : {static_cast<const char*>(nullptr), ":93.7"}) {
    SCOPED_TRACE(display ? display : "no display");
    m_unitEnvironment = {{"QT_QPA_PLATFORM", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    m_unitEnvironment.push_back(
        {"DISPLAY", display ? std::optional<std::string>(display) : std::optional<std::string>()});
    pid_t pid = StartUnit(1, false);
    EXPECT_EQ(ThreadCount(pid), 1);
    proto::DisplayFrame frame = Fetch();
    EXPECT_EQ(frame.pixels.size(), console::kFramePixels);
    int status = StopUnit(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

#ifdef ZQZTR_UNIT_HAS_WINDOW
TEST_F(UnitDisplayTest, AWindowedUnitAnswersBesideItsWindowAndEndsWithEitherOne) {
  m_unitEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}};
  pid_t pid = StartUnit(1, false);
  EXPECT_GT(ThreadCount(pid), 1);  // the socket loop on its own thread
  const std::vector<Write> writes = EditorTransfer();
  ZTRHandle unit = ZTROpen(1, 0);
  ASSERT_NE(unit, 0u);
  for (const Write& w : writes) ZTRWrite(unit, w.data.data(), w.address, uint32_t(w.data.size()));
  ASSERT_EQ(ZTRGo(unit), 1);
  ZTRClose(unit);
  proto::DisplayFrame frame = Fetch();
  EXPECT_EQ(frame.pixels, LocalPicture(writes, true, frame.tick));

  int status = StopUnit(pid, SIGTERM);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(std::filesystem::exists(UnitSocketPath(SocketDir(), 1)));

  // The socket folder gone ends the loop, and the window with it.
  pid = StartUnit(1, false);
  std::filesystem::remove_all(SocketDir());
  EXPECT_TRUE(WaitGone(pid, 5)) << "the windowed unit outlived its socket folder";
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::erase(m_units, pid);
}
#endif
