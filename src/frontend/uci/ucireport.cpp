// UCI mode's info line of each iteration the search reports.
#include <cstdio>

#include "frontend/uci/uci.h"
#include "search/tables.h"

namespace talvik {

namespace {

// A pawn is 100 in the info lines' scores (2000 search units).
constexpr i32 uciScoreScale = 20;
constexpr long long millisPerSecond = 1000;

// The score: centipawns, or mate in moves (negative when the side to move
// is mated), from the distance in eighths of a ply that a mate score
// carries.
void printuciscore(i32 value) {
  if (value > mateScore - mateWindow) {
    const long plies = (mateScore - value) / onePly;
    std::printf("score mate %ld", (plies + 1) / 2);
  } else if (value < -(mateScore - mateWindow)) {
    const long plies = (mateScore + value) / onePly;
    std::printf("score mate %ld", -(plies / 2));
  } else {
    std::printf("score cp %ld", static_cast<long>(value / uciScoreScale));
  }
}

}  // namespace

void ucireport(SearchControl*, const IterationReport* report) {
  const long long time = report->time;
  const long long nps = report->nodes * millisPerSecond / (time > 0 ? time : 1);
  std::printf("info depth %ld ", static_cast<long>(report->depth));
  printuciscore(report->value);
  std::printf(" nodes %lld nps %lld time %lld pv %s\n", report->nodes, nps, time, report->pv);
  std::fflush(stdout);
}

}  // namespace talvik
