/*
 * Turns the values of a position before and after a move into a drop of expected result, and that
 * drop into a mark and an accuracy. SideSummary::add runs one move through this chain and keeps
 * only counts and sums; averages are formed when text writes them.
 */
#include "judgement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace talvik::tools {

namespace {

// The accuracy of a move from the percentage points of expected result it
// gives away: scale * exp(-decay * points) - offset, within 0..100.
constexpr double accuracyScale = 103.1668;
constexpr double accuracyDecay = 0.04354;
constexpr double accuracyOffset = 3.1669;
constexpr double percent = 100.0;

// Both tables are indexed by MoveMark, so they must keep the enum's order, and a mark must lie in
// 0..3.
constexpr const char* markGlyphs[] = {"", "?!", "?", "??"};
constexpr const char* markNags[] = {"", "$6", "$2", "$4"};

double clampedpawns(const SideValue& v) {
  if (v.mate != 0) return v.mate > 0 ? lossLimit : -lossLimit;
  return std::clamp(v.pawns, -lossLimit, lossLimit);
}

std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

const char* markglyph(int mark) { return markGlyphs[mark]; }
const char* marknag(int mark) { return markNags[mark]; }

double expectedresult(const SideValue& v) {
  if (v.mate != 0) return v.mate > 0 ? 1.0 : 0.0;
  return 1.0 / (1.0 + std::exp(-winningSlope * v.pawns));
}

double resultdrop(const SideValue& before, const SideValue& after, bool playedBest) {
  if (playedBest) return 0.0;
  return std::max(0.0, expectedresult(before) - expectedresult(after));
}

// The highest threshold is tested first, since a drop of 0.2 passes all three. A level position
// falling to -1 pawn goes from 0.5 to 0.409, a drop of 0.091, and gets '?!'.
int markofdrop(double drop) {
  if (drop >= blunderDrop) return markBlunder;
  if (drop >= mistakeDrop) return markMistake;
  if (drop >= inaccuracyDrop) return markInaccuracy;
  return markNone;
}

double moveaccuracy(double drop) {
  const double accuracy =
      accuracyScale * std::exp(-accuracyDecay * drop * percent) - accuracyOffset;
  // The formula leaves the range at the far end: a drop of 1 gives about -1.8, which becomes 0. A
  // drop of 0.091 gives about 66.
  return std::clamp(accuracy, 0.0, percent);
}

void SideSummary::add(const SideValue& before, const SideValue& after, bool playedBest) {
  const double drop = resultdrop(before, after, playedBest);
  const int mark = markofdrop(drop);
  inaccuracies += mark == markInaccuracy ? 1 : 0;
  mistakes += mark == markMistake ? 1 : 0;
  blunders += mark == markBlunder ? 1 : 0;
  ++moves;
  // Both scores are clamped before the subtraction, so +12 falling to +9 costs 1 pawn, not 3.
  if (!playedBest) pawnsLost += std::max(0.0, clampedpawns(before) - clampedpawns(after));
  accuracy += moveaccuracy(drop);
}

std::string SideSummary::text() const {
  char figures[64];
  std::snprintf(figures, sizeof figures, ", average loss %.2f, accuracy %.0f", averageloss(),
                averageaccuracy());
  return counted(inaccuracies, "inaccuracy", "inaccuracies") + ", " +
         counted(mistakes, "mistake", "mistakes") + ", " +
         counted(blunders, "blunder", "blunders") + figures;
}

}  // namespace talvik::tools
