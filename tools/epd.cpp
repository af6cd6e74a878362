// talvik-tools epd FILE [--depth N | --time S] [--hash N]: a test-suite
// runner. Each EPD line's position is searched as the program plays it and
// its move compared with the line's bm (best moves) and am (avoid moves).
#include <cstdio>
#include <string>
#include <vector>

#include "position/fen.h"
#include "frontend/savedgame.h"
#include "platform/platform.h"
#include "position/gamefile.h"
#include "position/san.h"
#include "search/driver.h"
#include "toolboard.h"
#include "tools.h"
#include "toolsearch.h"

namespace talvik::tools {

namespace {

constexpr const char* toolName = "epd";
constexpr int fenFields = 4;
// The longest line read: an EPD line is a position and a few operations.
constexpr size_t epdLineLimit = 4096;

struct EpdLine {
  std::string fen;
  std::string id;
  std::vector<std::string> best;
  std::vector<std::string> avoid;
};

// The next line without its end; *tooLong is set for a line longer than
// epdLineLimit, whose rest is skipped unkept.
bool readline(std::FILE* in, std::string* line, bool* tooLong) {
  line->clear();
  *tooLong = false;
  int c = std::getc(in);
  if (c == EOF) return false;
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

bool blank(char c) { return c == ' ' || c == '\t'; }

// The next blank-separated word from *at, or an empty one at the end.
std::string nextword(const std::string& s, size_t* at) {
  while (*at < s.size() && blank(s[*at])) ++*at;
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
    if (*at >= s.size()) return true;
    if (s[*at] == ';') {
      ++*at;
      return true;
    }
    if (s[*at] == '"') {
      const size_t close = s.find('"', *at + 1);
      if (close == std::string::npos) return false;
      operands->push_back(s.substr(*at + 1, close - *at - 1));
      *at = close + 1;
    } else {
      operands->push_back(nextword(s, at));
    }
  }
}

// The line's fields; false with *why set when it cannot be read.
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
  while (at < s.size()) {
    if (!readoperation(s, &at, &opcode, &operands)) {
      *why = "a string without its closing quote";
      return false;
    }
    if (opcode == "bm") line->best.insert(line->best.end(), operands.begin(), operands.end());
    if (opcode == "am") line->avoid.insert(line->avoid.end(), operands.begin(), operands.end());
    if (opcode == "id" && !operands.empty()) line->id = operands[0];
  }
  if (line->best.empty() && line->avoid.empty()) {
    *why = "no bm or am operation";
    return false;
  }
  return true;
}

// The indices of the named moves in game.legal; false with *why set when
// one of them names no legal move.
bool readmoves(const std::vector<std::string>& names, std::vector<i32>* indices,
               std::string* why) {
  for (const std::string& name : names) {
    const i32 index =
        readmovetoken(name.c_str(), game.sideToMove, &game.position, &game.legal, game.lastIndex);
    if (index < 0) {
      *why = "\"" + name + "\" is no legal move";
      return false;
    }
    indices->push_back(index);
  }
  return true;
}

bool contains(const std::vector<i32>& v, i32 x) {
  for (const i32 y : v)
    if (y == x) return true;
  return false;
}

struct Totals {
  int positions;
  int solved;
  int skipped;
  long long nodes;
  double seconds;
};

// The position of the line as a new game; false with *why when refused.
bool setupline(const EpdLine& line, std::string* why) {
  const std::string fault = fenshapefault(line.fen);
  if (!fault.empty()) {
    *why = "invalid position, " + fault;
    return false;
  }
  Position pos{};
  const char* whatIsWrong = "";
  if (!readfen(line.fen.c_str(), &pos, &whatIsWrong)) {
    *why = std::string("invalid position, ") + whatIsWrong;
    return false;
  }
  newgamefrom(&game, &pos);
  game.lastIndex = legalmoves(game.sideToMove, &game.legal, &game.position, 0);
  if (game.lastIndex < 0) {
    *why = "no legal move in the position";
    return false;
  }
  return true;
}

void runline(const EpdLine& line, int number, const SearchLimit& limit, Totals* totals) {
  std::string why;
  std::vector<i32> best;
  std::vector<i32> avoid;
  if (!setupline(line, &why) || !readmoves(line.best, &best, &why) ||
      !readmoves(line.avoid, &avoid, &why)) {
    std::printf("Error (line %d: %s): %s\n", number, why.c_str(), toolName);
    ++totals->skipped;
    return;
  }
  const SearchOutcome found = searchgameposition(limit, false);
  const bool solved =
      (best.empty() || contains(best, found.index)) && !contains(avoid, found.index);
  char san[sanTextSize];
  movesan(&game.position, game.sideToMove, &game.legal, game.lastIndex, found.index, 1, san);
  const std::string id = line.id.empty() ? "line " + std::to_string(number) : line.id;
  std::printf("%-12s %-8s %-6s depth %2d nodes %10lld time %6.2f s", id.c_str(), san,
              solved ? "solved" : "missed", found.depth, found.nodes, found.seconds);
  if (!solved) {
    if (!line.best.empty()) std::printf("  bm");
    for (const std::string& m : line.best) std::printf(" %s", m.c_str());
    if (!line.avoid.empty()) std::printf("  am");
    for (const std::string& m : line.avoid) std::printf(" %s", m.c_str());
  }
  std::printf("\n");
  std::fflush(stdout);
  ++totals->positions;
  if (solved) ++totals->solved;
  totals->nodes += found.nodes;
  totals->seconds += found.seconds;
}

void printtotals(const Totals& t) {
  std::printf("solved %d of %d\n", t.solved, t.positions);
  if (t.skipped > 0) std::printf("skipped %d lines\n", t.skipped);
  std::printf("nodes %lld\n", t.nodes);
  std::printf("time %.2f s\n", t.seconds);
  std::printf("nodes per second %.0f\n", t.seconds > 0 ? t.nodes / t.seconds : 0.0);
}

}  // namespace

int epd(int argc, char** argv) {
  ToolArguments args;
  if (!readtoolarguments(toolName, argc, argv, false, &args)) return 1;
  if (args.positionalCount != 1) {
    std::printf("usage: talvik-tools epd FILE [--depth N | --time S] [--hash N]\n");
    return 1;
  }
  const char* name = args.positional[0];
  std::FILE* in = openregularfile(name);
  if (in == nullptr) {
    std::printf("Error (fopen(\"%s\", \"rt\")): %s\n", name, toolName);
    return 1;
  }
  if (!startsearchtool(toolName, args.limit)) {
    std::fclose(in);
    return 1;
  }
  Totals totals{0, 0, 0, 0, 0.0};
  std::string text;
  bool tooLong = false;
  for (int number = 1; readline(in, &text, &tooLong); ++number) {
    if (tooLong) {
      std::printf("Error (line %d: longer than %zu bytes): %s\n", number, epdLineLimit, toolName);
      ++totals.skipped;
      continue;
    }
    size_t at = 0;
    if (nextword(text, &at).empty()) continue;
    EpdLine line;
    std::string why;
    if (!parseepd(text, &line, &why)) {
      std::printf("Error (line %d: %s): %s\n", number, why.c_str(), toolName);
      ++totals.skipped;
      continue;
    }
    runline(line, number, args.limit, &totals);
  }
  std::fclose(in);
  stopsearchtool();
  if (totals.positions == 0 && totals.skipped == 0) {
    std::printf("Error (no positions in \"%s\"): %s\n", name, toolName);
    return 1;
  }
  printtotals(totals);
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "Error (fwrite(\"standard output\")): %s\n", toolName);
    return 1;
  }
  return totals.skipped == 0 && totals.positions > 0 ? 0 : 1;
}

}  // namespace talvik::tools
