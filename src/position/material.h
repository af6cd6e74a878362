// The material of a set-up position and the values derived from it (balance,
// stronger side, game phase, lazy margin), which setposition fills and the
// evaluation and the search read.
#pragma once

#include "position/position.h"

namespace talvik {

// The material-derived values of the position last set up.
struct MaterialState {
  i32 materialBalance;  // White's material minus Black's
  i32 strongerSide;     // 1 White ahead, 0 Black ahead, -1 equal
  i32 gamePhase;        // 0 (full material) .. 5 (little left)
  i32 lazyMargin;       // gamePhase * 400 + 1200
};

extern constinit thread_local MaterialState materialState;

void countmaterial(const Position* pos, const PieceList* lists, Material* material);
// Sets materialBalance, strongerSide, gamePhase and lazyMargin.
void applyphaserule(const Material* material);

}  // namespace talvik
