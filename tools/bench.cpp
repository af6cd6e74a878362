// talvik-tools bench [DEPTH]: searches a fixed list of positions to a fixed
// depth with empty tables, the book off and no clock, and prints the node
// count of each and their total. The total is the behaviour signature: a
// change meant only for speed must leave it as it is.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "eval/eval.h"
#include "frontend/clock.h"
#include "frontend/options.h"
#include "frontend/searchrun.h"
#include "position/fen.h"
#include "search/tables.h"
#include "bench_positions.h"
#include "tools.h"
#include "platform/platform.h"

namespace talvik::tools {

namespace {

constexpr int defaultBenchDepth = 4;
constexpr int maxBenchDepth = maxDepthPlies;
constexpr i32 benchHashBits = 18;

constexpr int benchPositionCount = sizeof(benchPositions) / sizeof(benchPositions[0]);

void nopoll(SearchControl*) {}

// The history of a bench position: its own key alone.
GameHistory benchHistory;

// Searches one position from empty tables to depth plies; returns its node
// count, or -1 when the position cannot be searched.
long long benchposition(const char* fen, int depth) {
  const char* whatIsWrong = nullptr;
  Position pos{};
  if (readfen(fen, &pos, &whatIsWrong) == 0) {
    std::printf("bad bench position (%s): %s\n", whatIsWrong, fen);
    return -1;
  }
  const i32 side = pos.sidetomove();
  benchHistory.keyHistory[0] = computekey(&pos);
  benchHistory.keyHistoryCount = 0;
  benchHistory.halfmoveClock = 0;
  MoveList legal;
  const i32 lastIndex = legalmoves(side, &legal, &pos, 0);
  if (lastIndex < 1) {
    std::printf("bench position without a choice: %s\n", fen);
    return -1;
  }
  flushtables();
  SearchRequest request = settingsrequest(settings, game, noHardLimit);
  request.depthSetting = onePly * depth;
  request.moveTimeBudget = noTimeBudget;
  request.bookEnabled = 0;
  request.output = SearchOutput::silent;
  request.showPv = 0;
  request.ponderCredit = 0;
  request.history = &benchHistory;
  SearchControl control{};
  control.poll = nopoll;
  return runsearch(&control, &request, SearchRoot{&pos, side, &legal, lastIndex}).nodes;
}

}  // namespace

int bench(int argc, char** argv) {
  int depth = defaultBenchDepth;
  if (argc >= 1) depth = std::atoi(argv[0]);
  if (depth < 1 || depth > maxBenchDepth) {
    std::printf("bench: depth must be 1 to %d\n", maxBenchDepth);
    return 1;
  }
  startprogram(&settings);
  if (allocatetables(&transpositionTables, benchHashBits, physicalmemory()) == 0) {
    std::printf("Error (not enough memory for hashtables): bench\n");
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  long long total = 0;
  for (int i = 0; i < benchPositionCount; ++i) {
    const long long nodes = benchposition(benchPositions[i], depth);
    if (nodes < 0) {
      releasetables(&transpositionTables);
      return 1;
    }
    std::printf("position %2d: %lld\n", i + 1, nodes);
    std::fflush(stdout);
    total += nodes;
  }
  const auto stop = std::chrono::steady_clock::now();
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(stop - start).count();
  std::printf("nodes %lld\n", total);
  std::printf("time %lld ms\n", ms);
  std::printf("nodes per second %lld\n", ms > 0 ? total * 1000 / ms : 0);
  releasetables(&transpositionTables);
  return 0;
}

}  // namespace talvik::tools
