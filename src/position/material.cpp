// The material count of a set-up position, and the game phase and lazy
// margin derived from it.
#include "position/material.h"

namespace talvik {

constinit thread_local MaterialState materialState{};

namespace {

// Phase thresholds on (material of the stronger side without its king) * 38,
// phase 5 first: the phase is the first row whose limit the value does not
// exceed, 0 when it exceeds all.
constexpr i32 phaseMaterialFactor = 38;
constexpr i32 phaseLimit[5] = {156000, 390000, 624000, 858000, 1170000};  // [5 - phase]
constexpr i32 lazyMarginPerPhase = 400;
constexpr i32 lazyMarginBase = 1200;

}  // namespace

void countmaterial(const Position* pos, const PieceList* lists, Material* material) {
  for (i32 si = 0; si < 2; ++si) {
    i32 total = 0;
    for (i32 entry = 1; entry <= lists->count(si); ++entry) {
      const i32 file = lists->file(si, entry);
      if (file == -1) continue;
      const i32 code = pos->at(file, lists->rank(si, entry));
      total += pieceValue[code < 0 ? -code : code];
    }
    (*material)[si] = total;
  }
}

void applyphaserule(const Material* material) {
  const i32 whiteTotal = (*material)[1];
  const i32 blackTotal = (*material)[0];
  materialState.materialBalance = whiteTotal - blackTotal;
  i32 stronger = whiteTotal;
  if (whiteTotal > blackTotal) {
    materialState.strongerSide = 1;
  } else if (whiteTotal < blackTotal) {
    materialState.strongerSide = 0;
    stronger = blackTotal;
  } else {
    materialState.strongerSide = -1;
  }
  const i32 v = (stronger - kingValue) * phaseMaterialFactor;
  i32 phase = 0;
  for (i32 row = 0; row < 5; ++row) {
    if (v <= phaseLimit[row]) {
      phase = 5 - row;
      break;
    }
  }
  materialState.gamePhase = phase;
  materialState.lazyMargin = phase * lazyMarginPerPhase + lazyMarginBase;
}

}  // namespace talvik
