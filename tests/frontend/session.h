// A live session with the talvik binary, driven through pipes the way a
// graphical interface drives it: text is sent at chosen moments, the output
// is watched as it comes, and signals can be sent while the program works.
#pragma once

#include <string>
#include <vector>

#include "frontend/pipe_driver.h"

namespace talvik::test {

class Session : public PipeDriver {
 public:
  explicit Session(const std::vector<std::string>& arguments) : PipeDriver(arguments) {}

  // Sends text exactly as given (several lines at once, or none).
  void send(const std::string& text) { sendraw(text); }

  // Waits until text appears in the output behind the mark; on success the
  // mark moves past it. Returns false when the time runs out or the output
  // ends first.
  bool waitfor(const std::string& text, double seconds) {
    const Clock::time_point deadline = Clock::now() + toduration(seconds);
    for (;;) {
      const size_t found = printed.find(text, mark);
      if (found != std::string::npos) {
        mark = found + text.size();
        return true;
      }
      if (!readsome(deadline)) return false;
    }
  }

  // Whether text appears behind the mark in what has arrived so far.
  bool seen(const std::string& text) const {
    return printed.find(text, mark) != std::string::npos;
  }

  // Collects output for the given time (or until it ends).
  void collect(double seconds) {
    const Clock::time_point deadline = Clock::now() + toduration(seconds);
    while (readsome(deadline)) {}
  }
};

}  // namespace talvik::test
