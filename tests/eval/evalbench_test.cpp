// A benchmark, not a timed test (left out of the CI run by its name): full
// evaluations per second over the search bench's positions and over every
// position one legal move from them. Build with CMAKE_BUILD_TYPE=Release.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "eval/eval.h"
#include "fixture.h"
#include "tools/bench_positions.h"

namespace talvik::test {
namespace {

using talvik::tools::benchPositions;

constexpr int benchRounds = 200;

TEST(EvalBench, FullEvaluationsPerSecond) {
  std::vector<Board> boards;
  static MoveList moves;
  for (const char* fen : benchPositions) {
    Board b{};
    ASSERT_TRUE(loadboard(fen, &b)) << fen;
    boards.push_back(b);
    const i32 last = legalmoves(b.side, &moves, &b.pos, 0);
    for (i32 i = 0; i <= last; ++i) {
      Board next = b;
      const Move& m = moves[i];
      i32 capturedEntry = 0;
      makemove(&next.key, b.side, &next.pos, &next.lists, &next.map, m.fromFile, m.fromRank,
               m.toFile, m.toRank, m.promotion, &next.material, &capturedEntry);
      next.side = -b.side;
      boards.push_back(next);
    }
  }
  long long checksum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < benchRounds; ++round) {
    for (Board& b : boards) checksum += evaluatefully(&b);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double evaluations = static_cast<double>(boards.size()) * benchRounds;
  std::printf(
      "evalbench: %zu positions, %.0f full evaluations in %.3f s: %.0f per second "
      "(checksum %lld)\n",
      boards.size(), evaluations, elapsed.count(), evaluations / elapsed.count(), checksum);
}

}  // namespace
}  // namespace talvik::test
