// talvik-tools epd FILE [--depth N | --time S] [--hash N]: a test-suite
// runner. Each EPD line's position is searched as the program plays it and
// its move compared with the line's bm (best moves) and am (avoid moves).
#include <cstdio>
#include <string>
#include <vector>

#include "epdreader.h"
#include "frontend/savedgame.h"
#include "platform/platform.h"
#include "position/fen.h"
#include "position/gamefile.h"
#include "position/san.h"
#include "search/driver.h"
#include "toolboard.h"
#include "tools.h"
#include "toolsearch.h"

namespace talvik::tools {

namespace {

constexpr const char* toolName = "epd";

// The indices of the named moves in game.legal; false with *why set when
// one of them names no legal move.
bool readmoves(const std::vector<std::string>& names, std::vector<i32>* indices,
               std::string* why) {
  // The names are looked up among the legal moves of the global game, so setupline must have
  // filled them for this line first. An empty list passes and adds no index.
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

// Sums over the whole file. Only searched lines enter positions, nodes and seconds, so a skipped
// line changes neither the solved ratio nor the speed.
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
  // Starts as an empty text and not as null because it is appended to a std::string below, which a
  // null pointer must not reach.
  const char* whatIsWrong = "";
  if (!readfen(line.fen.c_str(), &pos, &whatIsWrong)) {
    *why = std::string("invalid position, ") + whatIsWrong;
    return false;
  }
  newgamefrom(&game, &pos);
  // legalmoves returns the index of the last move, not a count: a single legal move gives 0 and is
  // still searched, and only a negative value means there is none.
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
  // The order matters: the position has to be set up before the move names can be read against it.
  // The first failure stops the chain and leaves its reason in why.
  if (!setupline(line, &why) || !readmoves(line.best, &best, &why) ||
      !readmoves(line.avoid, &avoid, &why)) {
    std::printf("Error (line %d: %s): %s\n", number, why.c_str(), toolName);
    ++totals->skipped;
    return;
  }
  const SearchOutcome found = searchgameposition(limit, false);
  // An empty bm list accepts every move, so a line with am alone is solved by avoiding those
  // moves. With bm at indices 4 and 9 and a found index of 9 the line is solved, unless 9 is also
  // among the am moves, which outweigh bm.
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
  // Shows each result as soon as its search ends, even when the output goes to a pipe or a file.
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
  if (!readtoolarguments(toolName, argc, argv, false, 0, &args)) return 1;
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
  // Started only once the file is open, so a wrong file name ends the run before any search setup.
  // From here on a failure has to close the file as well.
  if (!startsearchtool(toolName, args.limit)) {
    std::fclose(in);
    return 1;
  }
  Totals totals{0, 0, 0, 0, 0.0};
  std::string text;
  bool tooLong = false;
  // The loop header counts every line read, since continue passes through it too: blank, overlong
  // and refused lines keep their numbers, and the messages match the file as an editor shows it.
  for (int number = 1; readepdline(in, &text, &tooLong); ++number) {
    if (tooLong) {
      std::printf("Error (line %d: longer than %zu bytes): %s\n", number, epdLineLimit, toolName);
      ++totals.skipped;
      continue;
    }
    if (blankline(text)) continue;
    // Made anew for each line because parseepd appends to its fields and does not clear them.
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
  // Reached with both counts at zero only when the file is empty or holds nothing but blank lines.
  if (totals.positions == 0 && totals.skipped == 0) {
    std::printf("Error (no positions in \"%s\"): %s\n", name, toolName);
    return 1;
  }
  printtotals(totals);
  // ferror also catches a write that failed earlier in the run. The message goes to stderr because
  // stdout is the stream that failed.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::fprintf(stderr, "Error (fwrite(\"standard output\")): %s\n", toolName);
    return 1;
  }
  // Missed positions do not make the run fail: 3 solved of 10 returns 0, while one skipped line
  // returns 1.
  return totals.skipped == 0 && totals.positions > 0 ? 0 : 1;
}

}  // namespace talvik::tools
