// talvik-tools bench [DEPTH] [--threads N] [--positions FILE]: searches a
// fixed list of positions (or those of an EPD file) to a fixed depth with
// empty tables, the book off and no clock, and prints the node count of
// each and their total. The total of the built-in list on one thread is the
// behaviour signature: a change meant only for speed must leave it as it
// is. With several threads the counts (the helpers' included) vary from
// run to run, and the time is the time to that depth.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eval/eval.h"
#include "frontend/clock.h"
#include "frontend/options.h"
#include "frontend/searchrun.h"
#include "position/fen.h"
#include "search/tables.h"
#include "search/threads.h"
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

namespace {

// Positions read from an EPD or FEN file, one a line: the first four fields.
constexpr int maxFilePositions = 256;
constexpr int fenLineSize = 256;
char filePositions[maxFilePositions][fenLineSize];

int readpositions(const char* name) {
  std::FILE* in = openregularfile(name);
  if (in == nullptr) {
    std::printf("Error (fopen(\"%s\", \"rt\")): bench\n", name);
    return -1;
  }
  int count = 0;
  char line[fenLineSize];
  while (count < maxFilePositions && std::fgets(line, sizeof line, in) != nullptr) {
    int fields = 0;
    int end = 0;
    for (bool inField = false; line[end] != '\0' && line[end] != '\n'; ++end) {
      const bool blank = line[end] == ' ' || line[end] == '\t';
      if (!blank && !inField && ++fields > 4) break;
      inField = !blank;
    }
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
    if (fields < 4) continue;
    std::snprintf(filePositions[count++], fenLineSize, "%.*s 0 1", end, line);
  }
  std::fclose(in);
  return count;
}

struct BenchArguments {
  int depth;
  int threads;
  const char* positions;  // null: the built-in list
};

bool readbencharguments(int argc, char** argv, BenchArguments* out) {
  *out = BenchArguments{defaultBenchDepth, 1, nullptr};
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
      out->threads = std::atoi(argv[++i]);
      if (out->threads < 1 || out->threads > maxSearchThreads) {
        std::printf("bench: threads must be 1 to %d\n", maxSearchThreads);
        return false;
      }
    } else if (std::strcmp(argv[i], "--positions") == 0 && i + 1 < argc) {
      out->positions = argv[++i];
    } else {
      out->depth = std::atoi(argv[i]);
      if (out->depth < 1 || out->depth > maxBenchDepth) {
        std::printf("bench: depth must be 1 to %d\n", maxBenchDepth);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int bench(int argc, char** argv) {
  BenchArguments arguments;
  if (!readbencharguments(argc, argv, &arguments)) return 1;
  const char* const* list = benchPositions;
  int count = benchPositionCount;
  const char* fileList[maxFilePositions];
  if (arguments.positions != nullptr) {
    count = readpositions(arguments.positions);
    if (count < 0) return 1;
    for (int i = 0; i < count; ++i) fileList[i] = filePositions[i];
    list = fileList;
  }
  startprogram(&settings);
  if (allocatetables(&transpositionTables, benchHashBits, physicalmemory()) == 0) {
    std::printf("Error (not enough memory for hashtables): bench\n");
    return 1;
  }
  setsearchthreads(arguments.threads);
  const long long cpuStart = processcpumillis();
  const auto start = std::chrono::steady_clock::now();
  long long total = 0;
  for (int i = 0; i < count; ++i) {
    const long long nodes = benchposition(list[i], arguments.depth);
    if (nodes < 0) {
      setsearchthreads(1);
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
  if (arguments.threads > 1 || arguments.positions != nullptr) {
    std::printf("cpu %lld ms\n", processcpumillis() - cpuStart);
  }
  setsearchthreads(1);
  releasetables(&transpositionTables);
  return 0;
}

}  // namespace talvik::tools
