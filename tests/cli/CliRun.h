/*
 * Runs the zqcad binary at ZQCAD_PATH through the shell with every argument single-quoted, stdin
 * from /dev/null and stderr sent to a file in tmpDir. That file is read back after the process
 * ends. status is the exit code, or -1 when popen fails or the process did not exit normally.
 */
#pragma once
// Runs zqcad with arguments and collects its exit status, standard output and standard error.
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  // Each ' is closed, escaped and reopened, so it's becomes 'it'\''s' and reaches zqcad unchanged.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline CliResult RunZqcad(const std::vector<std::string>& args, const std::string& tmpDir) {
  std::string cmd = Quote(ZQCAD_PATH);
  for (const auto& a : args) cmd += " " + Quote(a);
  std::string errFile = tmpDir + "/stderr.txt";
  cmd += " 2>" + Quote(errFile) + " </dev/null";
  CliResult r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream e(errFile);
  std::stringstream ss;
  ss << e.rdbuf();
  r.err = ss.str();
  return r;
}
