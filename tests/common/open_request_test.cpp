// Files handed from a second copy to the running one: the paths arrive whole and in order,
// across processes; nothing listening, a leftover socket file and garbage never block or crash
// either side.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "common/InstanceLock.h"
#include "common/OpenRequestChannel.h"
#include "support/TempFolder.h"

namespace zq {
namespace {

struct OpenRequest : ::testing::Test {
  test::TempFolder dir{"zq-open"};
  std::string socketPath = dir.PathOf("Corvalen CharacterEditer.sock");

  // Waits for the listener's handle, then takes what arrived.
  static std::vector<std::string> Receive(OpenRequestListener& listener, int timeoutMs = 5000) {
    pollfd p{listener.Handle(), POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1) return {};
    return listener.TakeRequests();
  }
};

TEST_F(OpenRequest, TheSocketLiesBesideTheLockFile) {
  ::setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  InstanceLock lock("Corvalen CharacterEditer");
  EXPECT_EQ(OpenRequestSocketPath(lock.FilePath()), socketPath);
}

TEST_F(OpenRequest, ASecondProcessHandsItsFilesToTheListener) {
  OpenRequestListener listener;
  std::string error;
  ASSERT_TRUE(listener.Listen(socketPath, &error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat(socketPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "only the user may connect";

  const std::vector<std::string> files = {"/home/u/my scene/hill side.acg", "/tmp/a.asc", "/x/\xE7\x94\xBB.aob"};
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(SendOpenRequest(socketPath, files) ? 0 : 1);
  EXPECT_EQ(Receive(listener), files);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the sender saw its files taken";

  // Two senders before the loop looks: both requests, in the order they came.
  std::thread first([&] { EXPECT_TRUE(SendOpenRequest(socketPath, {"/one.acg"})); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::thread second([&] { EXPECT_TRUE(SendOpenRequest(socketPath, {"/two.acg", "/three.acl"})); });
  std::vector<std::string> got;
  for (int i = 0; i < 50 && got.size() < 3; ++i) {
    const std::vector<std::string> more = Receive(listener, 100);
    got.insert(got.end(), more.begin(), more.end());
  }
  first.join();
  second.join();
  EXPECT_EQ(got, (std::vector<std::string>{"/one.acg", "/two.acg", "/three.acl"}));

  listener.Close();
  EXPECT_NE(::access(socketPath.c_str(), F_OK), 0) << "closing removes the socket file";
}

TEST_F(OpenRequest, WithoutAListenerTheSenderFailsAtOnce) {
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SendOpenRequest(socketPath, {"/a.acg"}, &error));
  EXPECT_EQ(error, socketPath + ": " + std::strerror(ENOENT));

  // A socket file left by a copy that ended: refused at once, and the next holder replaces it.
  const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(stale);
  EXPECT_FALSE(SendOpenRequest(socketPath, {"/a.acg"}, &error));
  EXPECT_EQ(error, socketPath + ": " + std::strerror(ECONNREFUSED));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

  OpenRequestListener next;
  ASSERT_TRUE(next.Listen(socketPath, &error)) << error;
  std::thread sender([&] { EXPECT_TRUE(SendOpenRequest(socketPath, {"/b.acg"})); });
  EXPECT_EQ(Receive(next), std::vector<std::string>{"/b.acg"});
  sender.join();
}

TEST_F(OpenRequest, GarbageAndRelativePathsAreRefused) {
  std::string error;
  EXPECT_FALSE(SendOpenRequest(socketPath, {"relative.acg"}, &error));
  EXPECT_EQ(error, "relative.acg: " + std::string(std::strerror(EINVAL)));

  OpenRequestListener listener;
  ASSERT_TRUE(listener.Listen(socketPath));
  const std::string garbage[] = {
      "HELLO",                                  // no header
      std::string("ZQ-OPEN 1\nrel.acg\0", 18),  // a relative path
      std::string("ZQ-OPEN 1\n/a.acg", 16),     // a path without its end
      std::string("ZQ-OPEN 1\n\0", 11),         // an empty path
  };
  for (const std::string& g : garbage) {
    SCOPED_TRACE(g);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::send(fd, g.data(), g.size(), MSG_NOSIGNAL), ssize_t(g.size()));
    ::shutdown(fd, SHUT_WR);
    EXPECT_TRUE(Receive(listener).empty());
    char answer[8];
    EXPECT_EQ(::recv(fd, answer, sizeof answer, 0), 0) << "no answer: the sender knows its files were not taken";
    ::close(fd);
  }
  // A caller that connects and sends nothing is given up after a moment.
  const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(Receive(listener).empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  ::close(silent);
  // The listener still serves the next caller.
  std::thread sender([&] { EXPECT_TRUE(SendOpenRequest(socketPath, {"/c.acg"})); });
  EXPECT_EQ(Receive(listener), std::vector<std::string>{"/c.acg"});
  sender.join();
}

}  // namespace
}  // namespace zq
