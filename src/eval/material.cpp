// The material curve: the table and the material score read from it.
#include "eval/eval.h"
#include "position/material.h"

namespace talvik {

constinit thread_local EvalState evalState{};
constinit thread_local NodeCounter nodeCounter{};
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

// The index of a side's band; a material pair below a bare king (never set
// up by the program) is clamped so the table is never read out of range.
static i32 materialband(i32 total) {
  i32 index = (total - kingValue) / curveBandWidth;
  if (index < 0) index = 0;
  if (index >= materialTableSize) index = materialTableSize - 1;
  return index;
}

i32 materialcurve(i32 total) { return materialScoreTable[materialband(total)]; }

i32 materialscore(const Material* material) {
  return materialScoreTable[materialband((*material)[1])] -
         materialScoreTable[materialband((*material)[0])];
}

}  // namespace talvik
