// UCI mode's info line of an iteration, formatted from the search's report:
// every value in the mate range as mate in moves, whatever its source.
#include <gtest/gtest.h>

#include <string>

#include "frontend/uci/uci.h"
#include "search/tables.h"

namespace talvik::test {
namespace {

std::string scoreof(i32 value) {
  IterationReport report{5, value, ValueBound::lower, 1000, 10, 0, 1, "e2e4"};
  report.lowerProven = 1;
  testing::internal::CaptureStdout();
  ucireport(nullptr, &report);
  const std::string line = testing::internal::GetCapturedStdout();
  const size_t at = line.find("score ");
  const size_t end = line.find(" nodes");
  return at == std::string::npos ? line : line.substr(at, end - at);
}

TEST(UciReport, MateRangeValuesPrintAsMateInMoves) {
  struct Scored {
    i32 value;
    const char* score;
  };
  const Scored cases[] = {
      {0, "score cp 0"},
      {2000, "score cp 100"},
      {-85000, "score cp -4250"},
      {mateScore - 8, "score mate 1"},
      {mateScore - 24, "score mate 2"},
      {-mateScore + 16, "score mate -1"},
      {-mateScore + 48, "score mate -3"},
      // Bounds from pruning near a mate lie further from the mate score
      // than any exact mate, but are mates all the same.
      {-993800, "score mate -387"},
      {-994800, "score mate -325"},
      {mateScore - 12001, "score mate 750"},
  };
  for (const Scored& c : cases) EXPECT_EQ(scoreof(c.value), c.score) << c.value;
}

}  // namespace
}  // namespace talvik::test
