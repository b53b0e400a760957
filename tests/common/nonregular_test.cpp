// Every read refuses what is not a regular file before anything can wait: a named pipe with no
// writer, a socket, a device or a folder in a document's place fails at once with a reason.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>

#include "common/AtomicFile.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Runs `read` on its own thread; one that blocks fails the test instead of stopping the suite.
ReadResult WithinSeconds(const std::function<ReadResult()>& read) {
  auto done = std::async(std::launch::async, read);
  if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "the read did not return";
    std::_Exit(1);  // the blocked thread cannot be joined
  }
  return done.get();
}

TEST(NonRegularFiles, EveryReadRefusesThemAtOnceWithAReason) {
  test::TempFolder dir;
  fs::create_directory(dir.PathOf("folder.acg"));
  ASSERT_EQ(::mkfifo(dir.PathOf("pipe.acg").c_str(), 0600), 0);
  const std::string socketPath = dir.PathOf("socket.acg");
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  struct Read {
    const char* name;
    std::function<ReadResult(const std::string&, Bytes&, std::string&)> read;
  };
  const Read reads[] = {
      {"whole", [](const std::string& p, Bytes& b, std::string& e) { return ReadWholeFile(p, b, &e); }},
      {"prefix", [](const std::string& p, Bytes& b, std::string& e) { return ReadFilePrefix(p, 512, b, &e); }},
      {"bounded",
       [](const std::string& p, Bytes& b, std::string& e) {
         bool tooLarge = false;
         ReadResult r = ReadWholeFileAtMost(p, 1 << 20, b, tooLarge, &e);
         EXPECT_FALSE(tooLarge);
         return r;
       }},
  };
  const struct {
    std::string path;
    const char* reason;
  } places[] = {
      {dir.PathOf("folder.acg"), "Is a directory"},
      {dir.PathOf("pipe.acg"), "Not a regular file"},
      {socketPath, nullptr},  // the system's own reason: a socket cannot be opened as a file
      {"/dev/zero", "Not a regular file"},
  };
  for (const Read& r : reads)
    for (const auto& place : places) {
      SCOPED_TRACE(std::string(r.name) + " " + place.path);
      Bytes data{1, 2, 3};
      std::string error;
      EXPECT_EQ(WithinSeconds([&] { return r.read(place.path, data, error); }), ReadResult::Failed);
      EXPECT_TRUE(data.empty());
      if (place.reason)
        EXPECT_EQ(error, place.reason);
      else
        EXPECT_FALSE(error.empty());
    }
  ::close(s);
}

TEST(NonRegularFiles, ABoundedReadTakesAFileUpToItsLimitAndRefusesALongerOneUnread) {
  test::TempFolder dir;
  const std::string path = dir.Put("f.bin", Bytes(100, 7));
  Bytes data;
  bool tooLarge = true;
  EXPECT_EQ(ReadWholeFileAtMost(path, 100, data, tooLarge), ReadResult::Ok);
  EXPECT_FALSE(tooLarge);
  EXPECT_EQ(data, Bytes(100, 7));
  std::string error;
  EXPECT_EQ(ReadWholeFileAtMost(path, 99, data, tooLarge, &error), ReadResult::Failed);
  EXPECT_TRUE(tooLarge);
  EXPECT_TRUE(data.empty());
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadWholeFileAtMost(dir.PathOf("none"), 99, data, tooLarge), ReadResult::NotFound);
  EXPECT_FALSE(tooLarge);
}

}  // namespace
}  // namespace zq
