#include "toolsearch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "eval/eval.h"
#include "frontend/clock.h"
#include "frontend/options.h"
#include "frontend/searchrun.h"
#include "platform/platform.h"
#include "search/tables.h"

namespace talvik::tools {

namespace {

constexpr i32 defaultSeconds = 1;
constexpr i32 maxSeconds = 3600;
constexpr i32 millisPerSecond = 1000;
constexpr i32 longestToken = 16;

// A whole number lo..hi, or false.
bool readnumber(const char* text, long lo, long hi, i32* value) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || n < lo || n > hi) return false;
  *value = static_cast<i32>(n);
  return true;
}

bool optionvalue(const char* tool, int argc, char** argv, int* i, long lo, long hi, i32* value) {
  const char* option = argv[*i];
  if (*i + 1 >= argc || !readnumber(argv[*i + 1], lo, hi, value)) {
    std::printf("Error (%s needs a whole number %ld..%ld): %s\n", option, lo, hi, tool);
    return false;
  }
  ++*i;
  return true;
}

bool optionname(const char* tool, int argc, char** argv, int* i, const char** name) {
  if (*i + 1 >= argc) {
    std::printf("Error (%s needs a file name): %s\n", argv[*i], tool);
    return false;
  }
  *name = argv[++*i];
  return true;
}

// The tools read no commands while they search: the one reason to stop is
// the position's time, read from the control's millisecond clock.
void pollclock(SearchControl* control) {
  const i32 budget = searchbudget(control);
  if (budget > 0 && control->clock() - control->moveStartTime >= budget) control->stop = 1;
}

}  // namespace

bool readtoolarguments(const char* tool, int argc, char** argv, bool takesFiles, i32 defaultDepth,
                       ToolArguments* out) {
  *out = ToolArguments{{0, 0, defaultHashBits}, nullptr, nullptr, {}, 0};
  bool byDepth = false;
  bool byTime = false;
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i];
    bool ok = true;
    if (std::strcmp(a, "--depth") == 0) {
      ok = optionvalue(tool, argc, argv, &i, 1, maxDepthPlies, &out->limit.depth);
      byDepth = true;
    } else if (std::strcmp(a, "--time") == 0) {
      ok = optionvalue(tool, argc, argv, &i, 1, maxSeconds, &out->limit.seconds);
      byTime = true;
    } else if (std::strcmp(a, "--hash") == 0) {
      ok = optionvalue(tool, argc, argv, &i, minHashBits, maxHashBits, &out->limit.hashBits);
    } else if (takesFiles && std::strcmp(a, "--out") == 0) {
      ok = optionname(tool, argc, argv, &i, &out->outName);
    } else if (takesFiles && std::strcmp(a, "--svg") == 0) {
      ok = optionname(tool, argc, argv, &i, &out->svgName);
    } else if (a[0] == '-' && a[1] == '-') {
      std::printf("Error (unknown option %s): %s\n", a, tool);
      return false;
    } else if (out->positionalCount < 4) {
      out->positional[out->positionalCount++] = a;
    } else {
      std::printf("Error (too many arguments): %s\n", tool);
      return false;
    }
    if (!ok) return false;
  }
  if (byDepth && byTime) {
    std::printf("Error (--depth and --time exclude each other): %s\n", tool);
    return false;
  }
  if (!byDepth && !byTime) {
    out->limit.depth = defaultDepth;
    out->limit.seconds = defaultDepth > 0 ? 0 : defaultSeconds;
  }
  return true;
}

bool startsearchtool(const char* tool, const SearchLimit& limit) {
  startprogram(&settings);
  auto232Mode = 0;
  // A file that reaches the size limit makes the write fail, which the tool
  // reports, instead of ending the tool with all its work.
  std::signal(SIGXFSZ, SIG_IGN);
  // Every time of a tool's search counts in milliseconds, as in UCI mode:
  // a search starts at once and takes its share to the millisecond.
  searchControl.clock = monotonicmillis;
  searchControl.poll = pollclock;
  if (allocatetables(&transpositionTables, limit.hashBits, physicalmemory()) == 0) {
    std::printf("Error (not enough memory for hashtables): %s\n", tool);
    return false;
  }
  return true;
}

void stopsearchtool() { releasetables(&transpositionTables); }

SearchOutcome searchgameposition(const SearchLimit& limit, bool exactValue, TableUse tables) {
  // By time every position gets that many seconds (in the control clock's
  // milliseconds) as the move's share, with
  // the program's usual minimum depth; the hard limit is the share itself,
  // so that a choice that stays the same does not end the search early (the
  // driver's own rules still do). By depth the program plays as bench does:
  // no clock, that minimum depth.
  SearchRequest request = settingsrequest(settings, game, noHardLimit);
  request.output = SearchOutput::silent;
  request.bookEnabled = 0;
  request.showPv = 0;
  request.ponderCredit = 0;
  if (limit.seconds > 0) {
    request.moveTimeBudget = limit.seconds * millisPerSecond;
    request.hardLimit = request.moveTimeBudget;
  } else {
    request.depthSetting = onePly * limit.depth;
    request.moveTimeBudget = noTimeBudget;
  }
  // The time of a position is all it takes, the flush of the tables included.
  const std::time_t started = monotonicmillis();
  if (tables == TableUse::flush) flushtables();
  const SearchResult result = runsearch(&searchControl, &request, gameroot(&game), exactValue);
  const double spent = static_cast<double>(monotonicmillis() - started) / millisPerSecond;
  return SearchOutcome{result.index, result.value, result.reachedDepth, result.nodes, spent};
}

void formatvalue(i32 value, i32 whiteView, char* text, int size) {
  const i32 v = value * whiteView;
  const i32 magnitude = v < 0 ? -v : v;
  if (magnitude >= mateScore - mateWindow) {
    const i32 plies = (mateScore - magnitude) / onePly;
    const i32 moves = (plies + 1) / 2;
    std::snprintf(text, static_cast<size_t>(size), "#%s%d", v < 0 ? "-" : "", moves);
    return;
  }
  std::snprintf(text, static_cast<size_t>(size), "%+.2f", v / searchUnitsPerPawn);
}

double valueinpawns(i32 value, i32 whiteView) {
  const i32 v = value * whiteView;
  if (v >= mateScore - mateWindow) return mateAsPawns;
  if (v <= -(mateScore - mateWindow)) return -mateAsPawns;
  return v / searchUnitsPerPawn;
}

i32 readmovetoken(const char* token, i32 side, const Position* pos, const MoveList* list,
                  i32 lastIndex) {
  char text[longestToken + 1];
  size_t length = std::strlen(token);
  if (length > longestToken) return -1;
  std::memcpy(text, token, length + 1);
  while (length > 0 && std::strchr("+#!?", text[length - 1]) != nullptr) text[--length] = '\0';
  if (std::strcmp(text, "0-0") == 0) std::strcpy(text, "O-O");
  if (std::strcmp(text, "0-0-0") == 0) std::strcpy(text, "O-O-O");
  if (length == 0) return -1;
  return parsemove(text, side, pos, list, lastIndex);
}

}  // namespace talvik::tools
