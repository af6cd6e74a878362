// How much a move cost, judged as the analysis boards players use judge
// it: by the change in the mover's winning chances, not in pawns, so that
// a move which keeps a won game won costs next to nothing however far the
// score falls, and one that turns a level game into a lost one costs much.
// The scores are the program's own, in pawns; the curve and the marks'
// thresholds are the ones those boards show.
#pragma once

#include <string>

namespace talvik::tools {

// The logistic curve from a score to the expected result: its slope, per
// pawn, at which +1 gives 59% and +3 75%.
constexpr double winningSlope = 0.368;

// Losses of expected result (0..1) from which a move is marked.
constexpr double inaccuracyDrop = 0.05;  // ?!
constexpr double mistakeDrop = 0.10;     // ?
constexpr double blunderDrop = 0.15;     // ??

enum MoveMark : int { markNone, markInaccuracy, markMistake, markBlunder };

// The glyph of a mark: "", "?!", "?" or "??".
const char* markglyph(int mark);
// Its NAG: "", "$6", "$2" or "$4".
const char* marknag(int mark);

// A position's value for one side: pawns, or a mate for (+1) or against
// (-1) that side.
struct SideValue {
  double pawns;
  int mate;  // 0 when no mate is announced
};

// The side's expected result, 0 to 1: 1 when it mates, 0 when it is
// mated, else the logistic curve of its pawns.
double expectedresult(const SideValue& v);

// How much of its expected result the mover gave away, from the best
// value of the position before the move to the value after it (both from
// the mover's view); 0 when the move was the best one found or gained.
double resultdrop(const SideValue& before, const SideValue& after, bool playedBest);

int markofdrop(double drop);

// The accuracy of one move, 100 for one that gives nothing away, falling
// off quickly with what it gives away (as the boards reckon it).
double moveaccuracy(double drop);

// What a side's moves in one game add up to.
struct SideSummary {
  int inaccuracies = 0;
  int mistakes = 0;
  int blunders = 0;
  int moves = 0;
  double pawnsLost = 0;  // each move's loss in pawns, scores clamped at lossLimit
  double accuracy = 0;   // summed over the moves

  void add(const SideValue& before, const SideValue& after, bool playedBest);
  double averageloss() const { return moves > 0 ? pawnsLost / moves : 0.0; }
  double averageaccuracy() const { return moves > 0 ? accuracy / moves : 100.0; }
  // "2 inaccuracies, 1 mistake, 0 blunders, average loss 0.42, accuracy 87"
  std::string text() const;
};

// Scores beyond this many pawns (and mates) count as this many in the
// average loss, so that one move in a lost position does not swamp it.
constexpr double lossLimit = 10.0;

}  // namespace talvik::tools
