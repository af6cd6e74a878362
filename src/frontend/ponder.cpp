// Pondering on the opponent's time and the credit it leaves.
#include "frontend/ponder.h"

#include <cstdio>

#include "frontend/searchrun.h"
#include "platform/platform.h"
#include "search/driver.h"
#include "search/node.h"

namespace talvik {

PonderState ponderState = {-1};

// A ponder search runs to the deepest iteration unless input stops it.
constexpr i32 ponderDepth = maxIterationDepth;

bool ponderwanted(const Settings& s, const Game& g) {
  return s.ponderMode == 1 && g.gamePlies > 0 && s.opponentSide != 0 && g.lastIndex >= 0;
}

void ponderbeforeread(SearchControl* control) {
  if (!ponderwanted(settings, game)) return;
  if (settings.xboardMode == 0) {
    std::printf("\nTalvik is pondering... ");
    // The line carries its own line feed and is printed as a line, so a
    // blank line follows it.
    std::printf("Ctrl-C or hit any key to stop it\n\n");
  }
  settings.moveTimeBudget = 0;
  SearchRequest request = settingsrequest(settings, game, ponderSearch);
  request.depthSetting = ponderDepth;
  request.ponderCredit = ponderSearch;
  ponderState.predicted = runsearch(control, &request, gameroot(&game)).index;
  settings.ponderMode = -1;
  settings.ponderCredit = static_cast<i32>(calendarseconds() - control->moveStartTime);
}

void settleponder(Settings* s, i32 acceptedIndex) {
  if (s->ponderMode != -1) return;
  if (acceptedIndex != ponderState.predicted) s->ponderCredit = 0;
  s->ponderMode = 1;
}

}  // namespace talvik
