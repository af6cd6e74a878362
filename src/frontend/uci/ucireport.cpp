// UCI mode's info lines: one for each iteration the search reports, and
// the progress line the poll routine sends during long iterations.
#include <cstdio>

#include "eval/eval.h"
#include "frontend/uci/uci.h"
#include "search/tables.h"

namespace talvik {

namespace {

// A pawn is 100 in the info lines' scores (2000 search units).
constexpr i32 uciScoreScale = 20;
constexpr long long millisPerSecond = 1000;
// Values this close to a mate score lie beyond any evaluation: a mate
// found, or a bound on one (a bound counts its distance from the mate score
// as plies, as an exact score does).
constexpr i32 uciMateRange = mateScore / 2;

// The score: centipawns, or mate in moves (negative when the side to move
// is mated), from the distance in eighths of a ply that a mate score
// carries.
void printuciscore(i32 value) {
  if (value > mateScore - uciMateRange) {
    const long plies = (mateScore - value) / onePly;
    std::printf("score mate %ld", (plies + 1) / 2);
  } else if (value < -(mateScore - uciMateRange)) {
    const long plies = (mateScore + value) / onePly;
    std::printf("score mate %ld", -(plies / 2));
  } else {
    std::printf("score cp %ld", static_cast<long>(value / uciScoreScale));
  }
}

long long nodespersecond(long long nodes, long long time) {
  return nodes * millisPerSecond / (time > 0 ? time : 1);
}

}  // namespace

void uciprogress(long long nodes, long long time) {
  std::printf("info nodes %lld nps %lld hashfull %ld time %lld\n", nodes,
              nodespersecond(nodes, time), static_cast<long>(hashfull(&transpositionTables)),
              time);
  std::fflush(stdout);
  uciState.lastInfoTime = time;
}

void ucireport(SearchControl* control, const IterationReport* report) {
  // go mate: a proven bound of a mate in the moves asked for ends the
  // search (the other limits may end it before).
  if (uciState.mateMoves > 0 && report->lowerProven != 0 && control != nullptr &&
      report->value > mateScore - mateWindow &&
      ((mateScore - report->value) / onePly + 1) / 2 <= uciState.mateMoves) {
    control->stop = 1;
  }
  // A cut iteration without a bound of its own has no result to show: the
  // counts only.
  if (report->finished == 0 && report->lowerProven == 0) {
    uciprogress(report->nodes, report->time);
    return;
  }
  const long long time = report->time;
  std::printf("info depth %ld seldepth %ld ", static_cast<long>(report->depth),
              static_cast<long>(report->selDepth));
  if (uciState.multiPv > 1) std::printf("multipv %ld ", static_cast<long>(report->line));
  printuciscore(report->value);
  // An iteration cut short proved only that the move is at least this good.
  if (report->finished == 0) std::printf(" lowerbound");
  std::printf(" nodes %lld nps %lld hashfull %ld time %lld pv %s\n", report->nodes,
              nodespersecond(report->nodes, time),
              static_cast<long>(hashfull(&transpositionTables)), time, report->pv);
  std::fflush(stdout);
  uciState.lastInfoTime = time;
}

}  // namespace talvik
