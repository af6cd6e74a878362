// talvik-tools run as a program by the tests: its standard output and its
// exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace talvik::test {

struct ToolRun {
  std::string out;
  int status;  // the exit status, -1 when it did not exit normally
};

// Runs talvik-tools with the arguments, as a shell reads them.
inline ToolRun runtools(const std::string& arguments) {
  const std::string command = std::string(TALVIK_TOOLS_BINARY) + " " + arguments;
  ToolRun run{"", -1};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace talvik::test
