// Evaluation: the material curve, game phase and lazy-evaluation entry, and
// the two-pass positional evaluation behind it.
#pragma once

#include "position/position.h"

namespace talvik {

// What the evaluation keeps between calls: the material-derived values of the
// position last set up, and the positional totals of the last full run.
struct EvalState {
  i32 materialBalance;     // White's material minus Black's
  i32 strongerSide;        // 1 White ahead, 0 Black ahead, -1 equal
  i32 gamePhase;           // 0 (full material) .. 5 (little left)
  i32 lazyMargin;          // gamePhase * 400 + 1200
  i32 positionalScore[2];  // index 0 Black, 1 White
};

extern EvalState evalState;

constexpr i32 materialTableSize = 1024;
extern i32 materialScoreTable[materialTableSize];

void fillmaterialtable();
void countmaterial(const Position* pos, const PieceList* lists, Material* material);
// Sets materialBalance, strongerSide, gamePhase and lazyMargin.
void applyphaserule(const Material* material);
i32 materialscore(const Material* material);

// White-view score; window 0 always evaluates fully, `none` never, anything
// else is a bound in the search's doubled scale for the lazy test.
i32 evaluate(const HashKey* key, const Material* material, Position* pos, const PieceList* lists,
             i32 side, i32 window);
void fullevaluate(Position* pos, const PieceList* lists, i32 side);

}  // namespace talvik
