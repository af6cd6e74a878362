// The material curve, the material count of a set-up position and the game
// phase and lazy margin derived from it.
#include "eval/eval.h"

namespace talvik {

EvalState evalState;
i32 materialScoreTable[materialTableSize];

namespace {

// Coefficients of the material curve (a quadratic in thousands of material
// without the king), each the double nearest to the decimal written.
constexpr double curveSquare = -0.013043478260869566;
constexpr double curveLinear = 1.9782608695652173;
constexpr double curveConstant = -18.339130434782607;
constexpr double curveUnitsPerMaterial = 0.001;
constexpr i32 curveBandWidth = 128;  // material units per table entry
constexpr long double curveScale = 1000;

constexpr i32 kingMaterial = 12000;

// Phase thresholds on (material of the stronger side without its king) * 38,
// phase 5 first: the phase is the first row whose limit the value does not
// exceed, 0 when it exceeds all.
constexpr i32 phaseMaterialFactor = 38;
constexpr i32 phaseLimit[5] = {156000, 390000, 624000, 858000, 1170000};  // [5 - phase]
constexpr i32 lazyMarginPerPhase = 400;
constexpr i32 lazyMarginBase = 1200;

}  // namespace

// The sums are formed in long double (a 64-bit significand here): two
// entries lie within 1e-12 below an integer and come out one higher in
// plain double arithmetic.
void fillmaterialtable() {
  for (i32 i = 0; i < materialTableSize; ++i) {
    const long double y = static_cast<long double>(curveBandWidth * i) * curveUnitsPerMaterial;
    const long double square = y * y * curveSquare;
    const long double linear = y * curveLinear;
    const long double value = ((square + linear) + curveConstant) * curveScale;
    materialScoreTable[i] = static_cast<i32>(value);
  }
}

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
  evalState.materialBalance = whiteTotal - blackTotal;
  i32 stronger = whiteTotal;
  if (whiteTotal > blackTotal) {
    evalState.strongerSide = 1;
  } else if (whiteTotal < blackTotal) {
    evalState.strongerSide = 0;
    stronger = blackTotal;
  } else {
    evalState.strongerSide = -1;
  }
  const i32 v = (stronger - kingMaterial) * phaseMaterialFactor;
  i32 phase = 0;
  for (i32 row = 0; row < 5; ++row) {
    if (v <= phaseLimit[row]) {
      phase = 5 - row;
      break;
    }
  }
  evalState.gamePhase = phase;
  evalState.lazyMargin = phase * lazyMarginPerPhase + lazyMarginBase;
}

// The index of a side's band; a material pair below a bare king (never set
// up by the program) is clamped so the table is never read out of range.
static i32 materialband(i32 total) {
  i32 index = (total - kingMaterial) / curveBandWidth;
  if (index < 0) index = 0;
  if (index >= materialTableSize) index = materialTableSize - 1;
  return index;
}

i32 materialscore(const Material* material) {
  return materialScoreTable[materialband((*material)[1])] -
         materialScoreTable[materialband((*material)[0])];
}

}  // namespace talvik
