// Runs a shell command for the tests of the real program and keeps what it printed.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct Ran {
  int exitCode = -1;  // -1: the command could not be run or did not exit normally
  std::string out;    // standard output and error together
};

inline Ran RunCommand(const std::string& command) {
  Ran ran;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return ran;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) ran.out.append(buf, n);
  const int status = pclose(pipe);
  ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}
