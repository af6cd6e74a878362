// A live session with the talvik binary, driven through pipes the way a
// graphical interface drives it: lines are sent at chosen moments, the output
// is watched as it comes, and signals can be sent while the program works.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace talvik::testing {

class Session {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Session(const std::vector<std::string>& arguments) {
    std::string pattern = (std::filesystem::temp_directory_path() / "talvik-session-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) return;
    folder = name.data();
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
      std::vector<char*> argv;
      std::string binary = TALVIK_BINARY;
      argv.push_back(binary.data());
      std::vector<std::string> copies = arguments;
      for (std::string& argument : copies) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    input = toChild[1];
    output = fromChild[0];
    signal(SIGPIPE, SIG_IGN);
  }

  ~Session() {
    if (input >= 0) close(input);
    if (child > 0 && !ended) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    if (output >= 0) close(output);
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool started() const { return child > 0; }

  void send(const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
      const ssize_t sent = write(input, text.data() + written, text.size() - written);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) return;
      written += static_cast<size_t>(sent);
    }
  }

  void interrupt() { kill(child, SIGINT); }

  // Waits until text appears in the output behind the mark; on success the
  // mark moves past it. Returns false when the time runs out or the output
  // ends first.
  bool waitfor(const std::string& text, double seconds) {
    const Clock::time_point deadline = Clock::now() + toduration(seconds);
    for (;;) {
      const size_t found = transcript.find(text, mark);
      if (found != std::string::npos) {
        mark = found + text.size();
        return true;
      }
      if (!readsome(deadline)) return false;
    }
  }

  // Whether text appears behind the mark in what has arrived so far.
  bool seen(const std::string& text) const { return transcript.find(text, mark) != std::string::npos; }

  // Collects output for the given time (or until it ends).
  void collect(double seconds) {
    const Clock::time_point deadline = Clock::now() + toduration(seconds);
    while (readsome(deadline)) {
    }
  }

  // Closes standard input, waits for the end of the program and returns its
  // exit status, or -1 when it does not end in time or ends by a signal.
  int finish(double seconds) {
    if (input >= 0) close(input);
    input = -1;
    const Clock::time_point deadline = Clock::now() + toduration(seconds);
    while (readsome(deadline)) {
    }
    for (;;) {
      int status = 0;
      const pid_t done = waitpid(child, &status, WNOHANG);
      if (done == child) {
        ended = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (Clock::now() >= deadline) return -1;
      usleep(20000);
    }
  }

  std::string transcript;  // everything the program has printed so far
  size_t mark = 0;

 private:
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
    transcript.append(buffer, static_cast<size_t>(got));
    return true;
  }

  std::string folder;
  pid_t child = -1;
  int input = -1;
  int output = -1;
  bool ended = false;
};

}  // namespace talvik::testing
