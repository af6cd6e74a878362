// The evaluation entry: the material score, and the lazy test that decides
// whether the positional evaluation is worth running. The search's lazy
// calls go through the evaluation cache; a call with window 0 (the display,
// the root, the tests) always runs both passes, so that evalFrame is its own.
#include "eval/eval.h"
#include "eval/evalcache.h"

namespace talvik {

i32 evaluate(const HashKey* key, const Material* material, Position* pos, const PieceList* lists,
             i32 side, i32 window) {
  countnode();
  const i32 score = materialscore(material);
  if (window == 0) {
    fullevaluate(pos, lists, side);
  } else if (window != none) {
    // The window is in the search's doubled scale; the lazy results are
    // bounds, the optimistic one below the window, the pessimistic above.
    const i32 margin = materialState.lazyMargin;
    if (2 * (score + margin) < window) return score + margin;
    if (2 * (score - margin) > window) return score - margin;
    cachedfullevaluate(key, pos, lists, side);
  }
  return score + evalState.positionalScore[1] - evalState.positionalScore[0];
}

}  // namespace talvik
