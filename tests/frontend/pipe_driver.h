// A line-by-line dialogue with the talvik binary over pipes, held the way an
// X-/WinBoard interface holds one: send a command line, then take the
// program's lines one at a time as they arrive, waiting as long as a slow
// (sanitizer) build may need before deciding that a line will not come.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/session.h"

namespace talvik::testing {

class PipeDriver {
 public:
  // Long enough for the slowest build to finish a search of a few seconds.
  static constexpr double generousSeconds = 120.0;

  explicit PipeDriver(const std::vector<std::string>& arguments) : session(arguments) {}

  bool started() const { return session.started(); }

  // Sends one command line; the line end is added here.
  void send(const std::string& line) {
    session.send(line + "\n");
    sentLines.push_back(line);
  }

  // The interrupt signal, as an interface sends it to stop a search.
  void interrupt() { session.interrupt(); }

  // The next whole line without its line end, or nothing when no line ends
  // before the time runs out or the output ends first.
  std::optional<std::string> nextline(double seconds = generousSeconds) {
    const size_t start = session.mark;
    if (!session.waitfor("\n", seconds)) return std::nullopt;
    return session.transcript.substr(start, session.mark - 1 - start);
  }

  // Whether a whole line is already waiting, without blocking for one.
  bool linewaiting() const { return session.transcript.find('\n', session.mark) != std::string::npos; }

  // Closes the program's input and returns its exit status (-1 when it does
  // not end in time or ends by a signal); the rest of its output stays
  // available to nextline.
  int finish(double seconds = generousSeconds) { return session.finish(seconds); }

  // Everything printed so far, and every line sent, for failure messages.
  const std::string& transcript() const { return session.transcript; }
  const std::vector<std::string>& sent() const { return sentLines; }

 private:
  Session session;
  std::vector<std::string> sentLines;
};

}  // namespace talvik::testing
