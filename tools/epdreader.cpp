/*
 * Turns the text of a test suite into EpdLine records, one line at a time. A caller fetches a line
 * with readepdline, drops it if blankline says so, and hands the rest to parseepd. The parser
 * moves one index through the string: first over the position fields, then over one operation
 * after another until the text ends. An operation with an opcode it does not know is read in full
 * and ignored.
 */
#include "epdreader.h"

namespace talvik::tools {

namespace {

constexpr int fenFields = 4;

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool readepdline(std::FILE* in, std::string* line, bool* tooLong) {
  line->clear();
  *tooLong = false;
  int c = std::getc(in);
  if (c == EOF) return false;
  // Runs on to the newline even when the text is no longer kept, so the next call starts on a
  // fresh line. A last line without a newline is still returned.
  for (; c != EOF && c != '\n'; c = std::getc(in)) {
    if (c == '\r') continue;
    if (line->size() < epdLineLimit) {
      line->push_back(static_cast<char>(c));
    } else {
      *tooLong = true;
    }
  }
  return true;
}

namespace {

// The next blank-separated word from *at, or an empty one at the end.
std::string nextword(const std::string& s, size_t* at) {
  while (*at < s.size() && blank(s[*at])) ++*at;
  // A ';' ends the word but is not consumed; readoperation needs to see it.
  const size_t start = *at;
  while (*at < s.size() && !blank(s[*at]) && s[*at] != ';') ++*at;
  return s.substr(start, *at - start);
}

// One operation "opcode operand ...;": the operands, a quoted one without
// its quotes. False for a string that does not end.
bool readoperation(const std::string& s, size_t* at, std::string* opcode,
                   std::vector<std::string>* operands) {
  *opcode = nextword(s, at);
  operands->clear();
  for (;;) {
    while (*at < s.size() && blank(s[*at])) ++*at;
    // The last operation may lack its ';'.
    if (*at >= s.size()) return true;
    if (s[*at] == ';') {
      ++*at;
      return true;
    }
    if (s[*at] == '"') {
      // Blanks and semicolons between quotes belong to the operand: "mate; quick" is one operand.
      const size_t close = s.find('"', *at + 1);
      if (close == std::string::npos) return false;
      operands->push_back(s.substr(*at + 1, close - *at - 1));
      *at = close + 1;
    } else {
      operands->push_back(nextword(s, at));
    }
  }
}

}  // namespace

bool blankline(const std::string& line) {
  size_t at = 0;
  return nextword(line, &at).empty();
}

bool parseepd(const std::string& s, EpdLine* line, std::string* why) {
  size_t at = 0;
  for (int i = 0; i < fenFields; ++i) {
    const std::string field = nextword(s, &at);
    if (field.empty()) {
      *why = "fewer than four position fields";
      return false;
    }
    if (i > 0) line->fen += ' ';
    line->fen += field;
  }
  std::string opcode;
  std::vector<std::string> operands;
  // Each pass moves forward: a stray ';' gives an empty opcode and is consumed, and trailing
  // blanks are skipped to the end.
  while (at < s.size()) {
    if (!readoperation(s, &at, &opcode, &operands)) {
      *why = "a string without its closing quote";
      return false;
    }
    if (opcode == "bm") line->best.insert(line->best.end(), operands.begin(), operands.end());
    if (opcode == "am") line->avoid.insert(line->avoid.end(), operands.begin(), operands.end());
    // A later id replaces an earlier one, whereas repeated bm or am operations add up.
    if (opcode == "id" && !operands.empty()) line->id = operands[0];
  }
  if (line->best.empty() && line->avoid.empty()) {
    *why = "no bm or am operation";
    return false;
  }
  return true;
}

}  // namespace talvik::tools
