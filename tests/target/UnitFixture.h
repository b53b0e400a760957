#pragma once
// Runs real zqztr-unit programs in a runtime folder of the test's own, and cleans up after
// them: every unit is stopped and waited for, and the folder removed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "target/lib/CUnitConnection.h"
#include "target/lib/UnitSocketDir.h"
#include "target/lib/zqztr.h"

namespace zq::target::testing {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// True once the process is gone (or a zombie nobody reaps), within `seconds`.
inline bool WaitGone(pid_t pid, double seconds) {
  auto start = Clock::now();
  while (SecondsSince(start) < seconds) {
    if (kill(pid, 0) != 0) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string skip, state;
    if (stat >> skip >> skip >> state && state == "Z") return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class UnitFixture : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/zqztr-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_runtime = pattern;
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    setenv("ZQZTR_NO_AUTOSTART", "1", 1);
  }

  void TearDown() override {
    for (pid_t pid : m_units) StopUnit(pid);
    for (pid_t pid : m_foreign) {
      kill(pid, SIGKILL);
      WaitGone(pid, 5);
    }
    std::error_code ec;
    std::filesystem::remove_all(m_runtime, ec);
  }

  std::string SocketDir() const { return m_runtime + "/zqztr"; }

  // Starts a unit; it dies with the test process should the test crash. Without `headless`
  // it opens its window when it finds a display; m_unitEnvironment changes what it finds.
  pid_t LaunchUnit(const std::vector<std::string>& extra = {}, bool headless = true) {
    std::vector<std::string> args{ZQZTR_UNIT_PATH};
    if (headless) args.push_back("--headless");
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(1);
      for (const auto& [name, value] : m_unitEnvironment)
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (pid > 0) m_units.push_back(pid);
    return pid;
  }

  // A connection to device n once it answers (up to 5 s), or null.
  std::unique_ptr<CUnitConnection> WaitForDevice(int n) {
    auto start = Clock::now();
    while (SecondsSince(start) < 5) {
      auto c = CUnitConnection::Connect(UnitSocketPath(SocketDir(), n));
      proto::HelloInfo info;
      if (c && c->Hello(info) && info.first == n) return c;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
  }

  pid_t StartUnit(int device, bool headless = true) {
    pid_t pid = LaunchUnit({"--device", std::to_string(device)}, headless);
    EXPECT_NE(WaitForDevice(device), nullptr) << "unit " << device << " never answered";
    return pid;
  }

  // Stops a unit we started and waits for it; SIGKILL when it does not end by itself.
  int StopUnit(pid_t pid, int signal = SIGTERM) {
    std::erase(m_units, pid);
    kill(pid, signal);
    int status = 0;
    auto start = Clock::now();
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (SecondsSince(start) > 5) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << "unit " << pid << " did not end";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
  }

  // A unit we did not start ourselves (the library's autostart): killed at the end.
  void Adopt(pid_t pid) { m_foreign.push_back(pid); }

  std::string m_runtime;
  // Variables set (or, without a value, removed) for the units this test starts.
  std::vector<std::pair<std::string, std::optional<std::string>>> m_unitEnvironment;
  std::vector<pid_t> m_units;
  std::vector<pid_t> m_foreign;
};

}  // namespace zq::target::testing
