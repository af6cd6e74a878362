// Runs the talvik binary as a user would: given arguments and a scripted
// standard input, in a scratch folder of its own, and captures what it
// prints and how it ends. Header-only so that every test program can use it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frontend/child_limits.h"
#include "scratchfolder.h"

namespace talvik::test {

struct ProgramOptions {
  std::vector<std::string> arguments;
  std::string input;  // written to the program's standard input
  // Files written into the scratch folder before the start: name, content.
  std::vector<std::pair<std::string, std::string>> files;
  // Run on the scratch folder after the files are written and before the
  // start, for what plain files cannot give (folders, links, pipes).
  std::function<void(const std::filesystem::path& folder)> prepare;
  // When nonzero, the most bytes the program may write into one file.
  long fileSizeLimit = 0;
  // With the limit: the signal the system sends at it keeps its default
  // action (the program must ignore it itself) instead of being ignored.
  bool fileSizeSignal = false;
  // Standard input as a pipe (as from a graphical interface) or, when set,
  // as a regular file (as from a shell redirection).
  bool inputFromFile = false;
  int timeoutSeconds = 120;
  bool keepFolder = false;  // leave the scratch folder for inspection
  std::string binary = TALVIK_BINARY;
};

struct ProgramRun {
  std::string output;    // standard output
  std::string errors;    // standard error
  int exitStatus = -1;   // as the shell sees it (0..255), -1 if none
  int signalNumber = 0;  // nonzero when a signal ended the program
  bool timedOut = false;
  std::string folder;  // the scratch folder (removed unless kept)
  // The regular files of the scratch folder after the run, read before
  // removal (folders, pipes and links to devices are left unread).
  std::vector<std::pair<std::string, std::string>> filesAfter;
};

inline std::string readwholefile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline ProgramRun runprogram(const ProgramOptions& options) {
  ProgramRun run;
  run.folder = makescratchfolder();
  if (run.folder.empty()) return run;
  for (const auto& [name, content] : options.files) {
    std::ofstream(std::filesystem::path(run.folder) / name, std::ios::binary) << content;
  }
  const std::filesystem::path inputPath = std::filesystem::path(run.folder) / ".talvik-input";
  if (options.inputFromFile) std::ofstream(inputPath, std::ios::binary) << options.input;
  if (options.prepare) options.prepare(run.folder);

  int toChild[2] = {-1, -1};
  int fromChild[2];
  int errorsFromChild[2];
  if ((!options.inputFromFile && pipe(toChild) != 0) || pipe(fromChild) != 0 ||
      pipe(errorsFromChild) != 0) {
    return run;
  }
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(run.folder.c_str()) != 0) _exit(127);
    if (options.fileSizeLimit != 0 &&
        !limitfilesize(options.fileSizeLimit, !options.fileSizeSignal))
      _exit(127);
    int in = options.inputFromFile ? open(inputPath.c_str(), O_RDONLY) : toChild[0];
    dup2(in, 0);
    dup2(fromChild[1], 1);
    dup2(errorsFromChild[1], 2);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], errorsFromChild[0],
                   errorsFromChild[1], in}) {
      if (fd > 2) close(fd);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(options.binary.c_str()));
    for (const std::string& argument : options.arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(options.binary.c_str(), argv.data());
    _exit(127);
  }
  close(fromChild[1]);
  close(errorsFromChild[1]);
  int writeEnd = -1;
  if (!options.inputFromFile) {
    close(toChild[0]);
    writeEnd = toChild[1];
    fcntl(writeEnd, F_SETFL, O_NONBLOCK);
    // A program that ends before reading all its input must not kill us.
    signal(SIGPIPE, SIG_IGN);
  }

  size_t written = 0;
  if (writeEnd >= 0 && options.input.empty()) {
    close(writeEnd);
    writeEnd = -1;
  }
  int outputEnd = fromChild[0];
  int errorsEnd = errorsFromChild[0];
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  while (outputEnd >= 0 || errorsEnd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    pollfd watched[3];
    int count = 0;
    if (outputEnd >= 0) watched[count++] = {outputEnd, POLLIN, 0};
    if (errorsEnd >= 0) watched[count++] = {errorsEnd, POLLIN, 0};
    if (writeEnd >= 0) watched[count++] = {writeEnd, POLLOUT, 0};
    if (poll(watched, count, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < count; i++) {
      if (watched[i].revents == 0) continue;
      const int fd = watched[i].fd;
      if (fd == writeEnd) {
        const ssize_t sent =
            write(writeEnd, options.input.data() + written, options.input.size() - written);
        if (sent > 0) written += static_cast<size_t>(sent);
        if (sent < 0 && errno != EAGAIN && errno != EINTR) written = options.input.size();
        if (written == options.input.size()) {
          close(writeEnd);
          writeEnd = -1;
        }
        continue;
      }
      char buffer[4096];
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        (fd == outputEnd ? run.output : run.errors).append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        close(fd);
        (fd == outputEnd ? outputEnd : errorsEnd) = -1;
      }
    }
  }
  for (int fd : {writeEnd, outputEnd, errorsEnd}) {
    if (fd >= 0) close(fd);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signalNumber = WTERMSIG(status);

  for (const auto& entry : std::filesystem::directory_iterator(run.folder)) {
    const std::string name = entry.path().filename().string();
    if (name != ".talvik-input" && entry.is_regular_file()) {
      run.filesAfter.emplace_back(name, readwholefile(entry.path()));
    }
  }
  if (!options.keepFolder) std::filesystem::remove_all(run.folder);
  return run;
}

// The common case: arguments and standard input through a pipe.
inline ProgramRun runprogram(std::vector<std::string> arguments, std::string input) {
  ProgramOptions options;
  options.arguments = std::move(arguments);
  options.input = std::move(input);
  return runprogram(options);
}

}  // namespace talvik::test
