// Reading an EPD test suite: its lines, each a position's four FEN fields
// and operations, of which the runner takes bm (best moves), am (moves to
// avoid) and id.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace talvik::tools {

// The longest line read: an EPD line is a position and a few operations.
constexpr size_t epdLineLimit = 4096;

struct EpdLine {
  std::string fen;  // the four position fields, one blank between them
  std::string id;
  std::vector<std::string> best;
  std::vector<std::string> avoid;
};

// The next line without its end (and without carriage returns); false at
// the end of the file. *tooLong is set for a line longer than
// epdLineLimit, whose rest is skipped unkept.
bool readepdline(std::FILE* in, std::string* line, bool* tooLong);

// True when the line has no first word (only blanks, or a ';' first), which
// the runner skips.
bool blankline(const std::string& line);

// The line's fields; false with *why set when it cannot be read: fewer
// than four position fields, a string without its closing quote, or no bm
// or am operation.
bool parseepd(const std::string& s, EpdLine* line, std::string* why);

}  // namespace talvik::tools
