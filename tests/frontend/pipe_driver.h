// A line-by-line dialogue with the talvik binary over pipes, held the way an
// X-/WinBoard interface holds one: send a command line, then take the
// program's lines one at a time as they arrive, waiting as long as a slow
// (sanitizer) build may need before deciding that a line will not come.
// The program runs in a scratch folder of its own, into which files (such
// as an opening book) can be copied before it starts.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scratchfolder.h"

namespace talvik::test {

class PipeDriver {
 public:
  using Clock = std::chrono::steady_clock;

  // Long enough for the slowest build to finish a search of a few seconds.
  static constexpr double generousSeconds = 120.0;

  // Starts the program with the given arguments; the files named in
  // copies are copied into its folder first.
  explicit PipeDriver(const std::vector<std::string>& arguments,
                      const std::vector<std::filesystem::path>& copies = {}) {
    folder = makescratchfolder("pipe");
    if (folder.empty()) return;
    for (const std::filesystem::path& file : copies) {
      std::filesystem::copy_file(file, std::filesystem::path(folder) / file.filename());
    }
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) return;
    child = fork();
    if (child == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
      std::string binary = TALVIK_BINARY;
      std::vector<std::string> words = arguments;
      std::vector<char*> argv{binary.data()};
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    input = toChild[1];
    output = fromChild[0];
    // A program that has ended must not take the test with it.
    signal(SIGPIPE, SIG_IGN);
  }

  ~PipeDriver() {
    if (input >= 0) close(input);
    if (child > 0 && !ended) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    if (output >= 0) close(output);
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  PipeDriver(const PipeDriver&) = delete;
  PipeDriver& operator=(const PipeDriver&) = delete;

  bool started() const { return child > 0; }

  // Sends one command line; the line end is added here.
  void send(const std::string& line) {
    sentLines.push_back(line);
    sendraw(line + "\n");
  }

  // Sends text exactly as given.
  void sendraw(const std::string& text) {
    size_t written = 0;
    while (input >= 0 && written < text.size()) {
      const ssize_t sent = write(input, text.data() + written, text.size() - written);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) return;
      written += static_cast<size_t>(sent);
    }
  }

  // The interrupt signal, as an interface sends it to stop a search.
  void interrupt() {
    if (child > 0 && !ended) kill(child, SIGINT);
  }

  // The next whole line without its line end, or nothing when no line ends
  // before the time runs out or the output ends first.
  std::optional<std::string> nextline(double seconds = generousSeconds) {
    const Clock::time_point deadline = Clock::now() + toduration(seconds);
    for (;;) {
      const size_t end = printed.find('\n', mark);
      if (end != std::string::npos) {
        const std::string line = printed.substr(mark, end - mark);
        mark = end + 1;
        return line;
      }
      if (!readsome(deadline)) return std::nullopt;
    }
  }

  // Closes the program's input and returns its exit status (-1 when it does
  // not end in time or ends by a signal); the rest of its output stays
  // available to nextline.
  int finish(double seconds = generousSeconds) {
    if (input >= 0) close(input);
    input = -1;
    const Clock::time_point deadline = Clock::now() + toduration(seconds);
    while (readsome(deadline)) {}
    for (;;) {
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) {
        ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (Clock::now() >= deadline) return -1;
      usleep(20000);
    }
  }

  // Everything printed so far, and every line sent, for failure messages.
  const std::string& transcript() const { return printed; }
  const std::vector<std::string>& sent() const { return sentLines; }

 protected:
  static Clock::duration toduration(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  }

  // Reads what is available before the deadline; false at the deadline or
  // at the end of the output.
  bool readsome(Clock::time_point deadline) {
    if (output < 0) return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd watched = {output, POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(left));
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return false;
    char buffer[4096];
    const ssize_t got = read(output, buffer, sizeof buffer);
    if (got <= 0) {
      close(output);
      output = -1;
      return false;
    }
    printed.append(buffer, static_cast<size_t>(got));
    return true;
  }

  std::string printed;
  size_t mark = 0;

 private:
  std::string folder;
  pid_t child = -1;
  int input = -1;
  int output = -1;
  bool ended = false;
  std::vector<std::string> sentLines;
};

}  // namespace talvik::test
