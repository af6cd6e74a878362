// The one place a search starts.
#include "frontend/searchrun.h"

#include <cstdio>

#include "book/book.h"
#include "eval/eval.h"
#include "platform/platform.h"
#include "search/driver.h"

namespace talvik {

// UCI is tested first, so it wins when both mode flags are set; with neither set the output is the
// console's.
SearchOutput settingsoutput(const Settings& s) {
  if (s.uciMode != 0) return SearchOutput::uci;
  return s.xboardMode != 0 ? SearchOutput::xboard : SearchOutput::console;
}

// The request holds a pointer to g.history, not a copy, so g must outlive every search that uses
// the request.
SearchRequest settingsrequest(const Settings& s, const Game& g, i32 hardLimit) {
  return SearchRequest{
      s.depthSetting, s.quiescenceDepth, s.moveTimeBudget, s.bookEnabled, settingsoutput(s),
      s.showPv,       s.ponderCredit,    hardLimit,        onePly,        &g.history,
      0};
}

// Nothing is generated here: g->legal and g->lastIndex must already belong to the current position
// and side to move.
SearchRoot gameroot(Game* g) {
  return SearchRoot{&g->position, g->sideToMove, &g->legal, g->lastIndex};
}

SearchResult runsearch(SearchControl* control, SearchRequest* request, const SearchRoot& root,
                       bool exactValue) {
  std::fflush(stdout);
  // The book is brought into memory now, so that the probe finds it there.
  if (request->bookEnabled != 0) refreshbook();
  control->request = request;
  control->refining = 0;
  control->stop = 0;
  // The unit depends on the clock: UCI mode installs a millisecond one, while without a clock the
  // start is in calendar seconds.
  control->moveStartTime = control->clock != nullptr ? control->clock() : calendarseconds();
  nodeCounter.nodeCount = 0;
  const i32 index = mtdriver(control, root.side, root.moves, root.lastIndex, root.position,
                             request->showPv, request->ponderCredit, request->hardLimit);
  SearchResult result;
  if (exactValue) {
    exactchoicevalue(control, index, &result);
  } else {
    searchresult(index, &result);
  }
  return result;
}

}  // namespace talvik
