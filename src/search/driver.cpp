// The search driver. Every root move carries a range of values; each pass
// tests the move with the best lower bound against the best of the rest and
// the others against the best, until the best is proven no worse than any.
#include "search/driver.h"

#include <cassert>
#include <cstdio>
#include <ctime>

#include "book/book.h"
#include "eval/eval.h"
#include "platform/platform.h"
#include "position/analysis.h"
#include "position/consistency.h"
#include "search/history.h"
#include "search/node.h"
#include "search/output.h"
#include "search/tables.h"
#include "search/threads.h"

namespace talvik {

namespace {

constexpr i32 staticRange = 900;  // a move's first range around its static value
constexpr i32 failMargin = 1800;  // how far a bound that failed moves its partner
constexpr i32 clearGain = 1500;   // a clearly better move, and a clearly sound choice
constexpr i32 stableIterations = 2;
constexpr i32 noIteration = -onePly;
constexpr i32 helperPassStep = 7;       // completedIteration before the first one finishes
constexpr i32 laterIterationShare = 4;  // beyond the minimum depth, a quarter of the time

bool betterforbest(const RootEntry& m, const RootEntry& n) {
  return m.lower > n.lower || (m.lower == n.lower && m.upper > n.upper);
}

bool betterforrest(const RootEntry& m, const RootEntry& n) {
  return m.upper > n.upper || (m.upper == n.upper && m.lower > n.lower);
}

// The position of the best entry among positions from..last by the rule
// (the first one on a full tie), leaving out position skip.
template <typename Better>
i32 bestposition(const RootState* root, i32 from, i32 skip, Better better) {
  i32 found = -1;
  for (i32 i = from; i <= root->lastIndex; ++i) {
    if (i == skip) continue;
    if (found < 0 || better(root->entry[root->order[i]], root->entry[root->order[found]])) {
      found = i;
    }
  }
  return found;
}

void swaporder(RootState* root, i32 a, i32 b) {
  const i32 kept = root->order[a];
  root->order[a] = root->order[b];
  root->order[b] = kept;
}

// Selection sort of positions from..last: not stable, and meant so, since
// it decides the root order on ties.
template <typename Better>
void selectionsort(RootState* root, i32 from, Better better) {
  for (i32 i = from; i < root->lastIndex; ++i) {
    swaporder(root, i, bestposition(root, i, -1, better));
  }
}

bool staticbetter(const RootEntry& m, const RootEntry& n) { return m.staticValue > n.staticValue; }

// Steps 1 to 4 of the preparation: the root's records, its static score and
// every move's static value and check flag, then the static order.
void ordermovesstatically(RootState* root) {
  const i32 side = root->side;
  Position* pos = root->pos;
  setposition(&root->key, pos, &root->lists, &root->map, &root->material);
  root->rootStatic = 2 * side * evaluate(&root->key, &root->material, pos, &root->lists, side, 0);
  for (i32 m = 0; m <= root->lastIndex; ++m) {
    const Move* move = &(*root->moves)[m];
    HashKey childKey = root->key;
    Material child = root->material;
    MoveUndo undo;
    playmove(move, side, &childKey, &child, pos, &root->lists, &root->map, &undo);
    RootEntry* entry = &root->entry[m];
    entry->check =
        analysemove(pos, side, move->fromFile, move->fromRank, move->toFile, move->toRank);
    // The threat analysis sees a castling move as the king's step alone and
    // misses a check discovered by the pawn taken en passant; the reply's
    // check flag must be right all the same, or a mate reads as stalemate.
    if (entry->check != attacksKing && safesquare(pos, -side, -1, 0) == 0) {
      entry->check = attacksKing;
    }
    entry->staticValue = 2 * side *
                         (evaluate(&childKey, &child, pos, &root->lists, -side, 0) +
                          exchangevalue(-side, pos, move->toFile, move->toRank, 1));
    takeback(move, side, pos, &root->lists, &root->map, &undo);
    root->order[m] = m;
  }
  selectionsort(root, 0, staticbetter);
}

void startsearch(RootState* root) {
  root->choice = root->order[0];
  root->choiceValue = root->entry[root->choice].staticValue;
  root->stableCount = 0;
  for (i32 m = 0; m <= root->lastIndex; ++m) {
    RootEntry* entry = &root->entry[m];
    entry->lower = entry->staticValue - staticRange;
    entry->upper = entry->staticValue + staticRange;
    entry->lowerProven = 0;
    entry->upperProven = 0;
  }
  searchRunning = 1;
  searchState.iterationDepth = root->sc->request->firstIteration;
  root->completedIteration = noIteration;
  nodeCounter.nodeCount = 0;
  searchCounters.pollCountdown = pollcountdown(root->sc);
  clearselectivedepth();
  if (root->sc->request->helper == 0) {
    transpositionTables.searchAge = (transpositionTables.searchAge + 1) % ageModulus;
  }
  normalisehistory(&historyTable);
}

// Before an iteration: whether the time or the depth ends the search.
bool timeordepthover(const RootState* root) {
  const i32 iterationDepth = searchState.iterationDepth;
  const SearchRequest* request = root->sc->request;
  if (!root->pondering && request->fixedTime == 0 &&
      !(request->moveTimeBudget <= 0 && iterationDepth <= request->depthSetting - onePly)) {
    const long used = root->ponderCredit + elapsedtime(root->sc);
    long limit = static_cast<long>(root->ponderCredit) + request->moveTimeBudget;
    if (iterationDepth > request->depthSetting - onePly &&
        root->choiceValue >= root->rootStatic - clearGain) {
      limit /= laterIterationShare;
    }
    if (used > limit) return true;
  }
  return iterationDepth > maxIterationDepth;
}

bool allupperproven(const RootState* root) {
  for (i32 i = 1; i <= root->lastIndex; ++i) {
    if (root->entry[root->order[i]].upperProven == 0) return false;
  }
  return true;
}

bool iterationdecided(const RootState* root, bool allUpper) {
  const RootEntry& best = root->entry[root->order[0]];
  return allUpper && best.lowerProven != 0 && best.lower >= root->entry[root->order[1]].upper;
}

// The test value of the move at position i of a pass.
i32 passgamma(const RootState* root, i32 i, i32 bestPos, i32 secondPos) {
  const RootEntry& m = root->entry[root->order[i]];
  const RootEntry& b = root->entry[root->order[bestPos]];
  if (i == bestPos) {
    const i32 gamma = root->entry[root->order[secondPos]].upper - 1;
    return 2 * gamma > m.lower + m.upper ? oddmid(m.lower, m.upper) : gamma;
  }
  const i32 gamma = b.lower + 1;
  return 2 * gamma < m.lower + m.upper ? oddmid(m.lower, m.upper) : gamma;
}

// The position a pass from `from` visits k-th: the pass's best move first,
// then the others in order, a helper thread starting helperPassStep places
// further on for each helper before it (so that the threads fill the tables
// for different root moves at once; measured on time to depth). The main
// search visits them in order.
i32 passposition(const RootState* root, i32 from, i32 k) {
  const i32 offset = root->sc->request->helper * helperPassStep;
  const i32 others = root->lastIndex - from;
  if (k == from || offset == 0 || others <= 0) return k;
  return from + 1 + (k - from - 1 + offset) % others;
}

// One pass over the root moves at positions from..last (from 0 for the
// best move; from k for the k-th best line, the better ones fixed),
// narrowing their value ranges.
void searchpass(RootState* root, i32 from) {
  i32 bestPos = from;
  i32 secondPos = from + 1;
  for (i32 k = from; k <= root->lastIndex && searchRunning == 1; ++k) {
    const i32 i = passposition(root, from, k);
    const i32 m = root->order[i];
    const RootEntry& b = root->entry[root->order[bestPos]];
    const RootEntry& entry = root->entry[m];
    if (i != bestPos && entry.upperProven != 0 && 2 * entry.upper <= b.lower + b.upper) continue;
    if (root->sc->rootmove != nullptr) root->sc->rootmove(root->sc, &(*root->moves)[m], i + 1);
    searchrootmove(root, m, passgamma(root, i, bestPos, secondPos));
    if (searchRunning == 1) {
      bestPos = bestposition(root, from, -1, betterforbest);
      secondPos = bestposition(root, from, bestPos, betterforrest);
    }
  }
  swaporder(root, from, bestPos);
  selectionsort(root, from + 1, betterforrest);
}

// Steps 3 and 4 of an iteration.
void searchiteration(RootState* root) {
  swaporder(root, 0, bestposition(root, 0, -1, betterforbest));
  selectionsort(root, 1, betterforrest);
  bool allUpper = allupperproven(root);
  while (searchRunning == 1 && !iterationdecided(root, allUpper)) {
    const Move* best = &(*root->moves)[root->order[0]];
    creditmove(&historyTable, root->pos, root->side, best,
               searchState.iterationDepth / onePly + 1);
    searchpass(root, 0);
    allUpper = allupperproven(root);
  }
}

// Whether the move at position k is proven no worse than every move after
// it (its lower bound proven, theirs upper bounds no higher).
bool rankdecided(const RootState* root, i32 k) {
  const RootEntry& m = root->entry[root->order[k]];
  if (m.lowerProven == 0) return false;
  for (i32 i = k + 1; i <= root->lastIndex; ++i) {
    const RootEntry& other = root->entry[root->order[i]];
    if (other.upperProven == 0 || other.upper > m.lower) return false;
  }
  return true;
}

// Several best lines: after the best move, the k-th best for k up to the
// request's multiPv, each found as the best among the moves behind the
// ones already ranked (the last move alone needs only its lower bound).
void searchranks(RootState* root) {
  const i32 lines = root->sc->request->multiPv;
  for (i32 k = 1; k < lines && k <= root->lastIndex && searchRunning == 1; ++k) {
    swaporder(root, k, bestposition(root, k, -1, betterforbest));
    selectionsort(root, k + 1, betterforrest);
    while (searchRunning == 1 && !rankdecided(root, k)) {
      if (k < root->lastIndex) {
        searchpass(root, k);
      } else {
        const RootEntry& last = root->entry[root->order[k]];
        searchrootmove(root, root->order[k], oddmid(last.lower - failMargin, last.lower));
      }
    }
  }
}

// After an iteration: an interrupted one changes the choice only for a
// clearly better move.
void updatechoice(RootState* root) {
  const i32 b = root->order[0];
  const RootEntry& best = root->entry[b];
  if (searchRunning != 1 &&
      !(best.lowerProven != 0 && best.lower >= root->choiceValue + clearGain)) {
    return;
  }
  if (b == root->choice) {
    ++root->stableCount;
    const SearchRequest* request = root->sc->request;
    if (root->stableCount >= stableIterations && request->moveTimeBudget > 0 &&
        request->fixedTime == 0 && elapsedtime(root->sc) >= root->hardLimit) {
      searchRunning = 0;
    }
  } else {
    root->stableCount = 0;
  }
  root->choice = b;
  root->choiceValue = best.upper;
}

void clearproofs(RootState* root) {
  for (i32 m = 0; m <= root->lastIndex; ++m) {
    root->entry[m].lowerProven = 0;
    root->entry[m].upperProven = 0;
  }
}

// The book move, the last step before the iterations. A book that cannot
// be read has printed its error line; the driver then searches as if the book had no move.
i32 bookmove(const RootState* root) {
  if (root->sc->request->bookEnabled == 0) return bookNoMove;
  return probebook(&root->key, root->side, root->moves, root->lastIndex, root->order);
}

}  // namespace

bool playsstaticmove(const SearchRequest& request, bool pondering) {
  return request.depthSetting == onePly && request.moveTimeBudget <= 0 && !pondering &&
         request.firstIteration >= onePly;
}

i32 oddmid(i32 lower, i32 upper) {
  const i32 mid = (lower + upper) / 2;
  if ((mid & 1) != 0) return mid;
  return mid >= 0 ? mid - 1 : mid + 1;
}

long elapsedtime(const SearchControl* sc) {
  const std::time_t now = sc->clock != nullptr ? sc->clock() : calendarseconds();
  return static_cast<long>(now - sc->moveStartTime);
}

void enterrootmove(RootState* root, i32 m, RootChild* child) {
  const Move* move = &(*root->moves)[m];
  child->key = root->key;
  child->material = root->material;
  GameHistory* history = &searchState.history;
  child->entryClock = history->halfmoveClock;
  history->halfmoveClock = clockaftermove(root->pos, root->side, move, child->entryClock);
  playmove(move, root->side, &child->key, &child->material, root->pos, &root->lists, &root->map,
           &child->undo);
  child->replies = plymoves(onePly);
  child->lastReply = genmoves(-root->side, child->replies, root->pos, &root->lists, 0);
}

void leaverootmove(RootState* root, i32 m, const RootChild* child) {
  takeback(&(*root->moves)[m], root->side, root->pos, &root->lists, &root->map, &child->undo);
  searchState.history.halfmoveClock = child->entryClock;
}

void testrootmove(RootState* root, i32 m, RootChild* child, i32 gamma) {
  RootEntry* entry = &root->entry[m];
  const i32 value =
      -searchnode(root->sc, &child->key, searchState.iterationDepth, &child->material, -gamma,
                  onePly, entry->check, -root->side, child->replies, child->lastReply, root->pos,
                  &root->lists, &root->map);
  if (searchRunning != 1) return;
  if (value <= gamma) {
    entry->upper = value;
    entry->upperProven = 1;
    if (entry->lower > value) entry->lower = value - failMargin;
  } else {
    entry->lower = value;
    entry->lowerProven = 1;
    if (entry->upper < value) entry->upper = value + failMargin;
  }
}

void searchrootmove(RootState* root, i32 m, i32 gamma) {
  RootChild child;
  enterrootmove(root, m, &child);
  testrootmove(root, m, &child, gamma);
  leaverootmove(root, m, &child);
}

namespace {

// Stops the helpers; a helper that finished a deeper iteration than the
// main search gives the choice.
void takehelperchoice(RootState* root) {
  stophelpers();
  i32 depth = 0;
  i32 choice = 0;
  if (deepesthelperiteration(root->completedIteration, &depth, &choice)) {
    root->completedIteration = depth;
    root->choice = choice;
  }
}

// The iterations, until the time, the depth or a stop ends them.
i32 iterate(RootState* root, bool console) {
  startsearch(root);
  root->searched = 1;
  const SearchRequest* request = root->sc->request;
  if (request->helper == 0) {
    starthelpers(*request, root->pos, root->side, root->moves, root->lastIndex,
                 &searchState.history);
  }
  while (searchRunning == 1 && !timeordepthover(root)) {
    if (console) printiterationstart(searchState.iterationDepth);
    if (request->helper == 0) publishmaindepth(searchState.iterationDepth);
    searchiteration(root);
    if (root->sc->request->multiPv > 1) searchranks(root);
    if (searchRunning == 1) root->completedIteration = searchState.iterationDepth;
    updatechoice(root);
    if (request->helper != 0 && root->completedIteration == searchState.iterationDepth) {
      publishiteration(root->completedIteration, root->choice);
    }
    reportiteration(root);
    if (searchRunning == 0) break;
    searchState.iterationDepth = request->helper != 0 ? helpernextdepth(searchState.iterationDepth)
                                                      : searchState.iterationDepth + onePly;
    clearproofs(root);
  }
  if (request->helper == 0) takehelperchoice(root);
  if (root->pondering != 0) {
    transpositionTables.searchAge = previousage(transpositionTables.searchAge);
  }
  return root->choice;
}

// The steps of mtdriver after the root's records are set.
i32 choosemove(RootState* root) {
  const SearchRequest* request = root->sc->request;
  ordermovesstatically(root);
  const bool console = request->output == SearchOutput::console;
  if (root->pondering == 0 && console) printstaticlist(root);
  const i32 book = bookmove(root);
  if (book != bookNoMove) return book;
  if (root->lastIndex == 0) return root->order[0];
  if (playsstaticmove(*request, root->pondering != 0)) return root->order[0];
  return iterate(root, console);
}

}  // namespace

i32 mtdriver(SearchControl* sc, i32 side, const MoveList* moves, i32 lastIndex, Position* pos,
             i32 showPv, i32 ponderCredit, i32 hardLimit) {
  RootState* root = &rootState;
  root->sc = sc;
  root->side = side;
  root->moves = moves;
  root->lastIndex = lastIndex;
  root->pos = pos;
  root->showPv = showPv;
  root->ponderCredit = ponderCredit;
  root->hardLimit = hardLimit;
  root->pondering = ponderCredit == ponderSearch ? 1 : 0;
  root->searched = 0;
  searchState.history = *sc->request->history;
  searchState.rootHistoryCount = searchState.history.keyHistoryCount;
  searchState.quiescenceDepth = sc->request->quiescenceDepth;
  const i32 choice = choosemove(root);
  assert(positionok(root->pos, &root->lists, &root->map, &root->key, &root->material, nullptr));
  return choice;
}

void searchresult(i32 index, SearchResult* result) {
  RootState* root = &rootState;
  result->index = index;
  result->searched = root->searched;
  result->nodes =
      root->searched != 0 ? static_cast<u32>(nodeCounter.nodeCount) + helpernodes() : 0;
  const RootEntry& entry = root->entry[index];
  if (root->searched != 0) {
    // A search that ran out of time between iterations has already counted
    // on to the next one.
    const i32 iterationDepth = searchState.iterationDepth;
    const i32 reached = searchRunning == 1 ? iterationDepth - onePly : iterationDepth;
    result->reachedDepth = reached / onePly + 1;
    result->completedDepth =
        root->completedIteration == noIteration ? 0 : root->completedIteration / onePly + 1;
    result->value = entry.lower;
  } else {
    result->reachedDepth = root->lastIndex > 0 ? 1 : 0;
    result->completedDepth = 0;
    result->value = entry.staticValue;
  }
  pvwords(root, index, result->pv);
}

void exactchoicevalue(SearchControl* sc, i32 index, SearchResult* result) {
  searchresult(index, result);
  if (result->searched == 0) return;
  // The last iteration may have been cut short: its predecessor finished.
  if (searchState.iterationDepth > onePly) searchState.iterationDepth -= onePly;
  searchRunning = 1;
  sc->stop = 0;
  refinerootmove(&rootState, index);
  result->value = rootState.entry[index].lower;
  result->reachedDepth = searchState.iterationDepth / onePly + 1;
  result->completedDepth = result->reachedDepth;
  result->nodes = static_cast<u32>(nodeCounter.nodeCount);
  pvwords(&rootState, index, result->pv);
}

}  // namespace talvik
