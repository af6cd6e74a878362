// The node search. Every call answers one zero-window question; the depth
// of each move is adjusted in eighths of a ply so that fractional extensions
// and reductions accumulate along a line.
#include "search/node.h"

#include <algorithm>
#include <cassert>

#include "eval/eval.h"
#include "position/analysis.h"
#include "position/shortcuts.h"
#include "search/history.h"
#include "search/ordering.h"
#include "search/threads.h"

namespace talvik {

namespace {

constexpr i32 drawScore = 0;
constexpr i32 inCheckFlag = 2;

// Extensions, in eighths of a ply.
constexpr i32 recaptureExtension = 5;
constexpr i32 seventhRankPawnExtension = 6;
constexpr i32 sixthRankPawnExtension = 4;
constexpr i32 sixthRankPawnPhase = 2;  // only when gamePhase is above this
constexpr i32 doubleCheckExtension = 12;
constexpr i32 discoveredCheckExtension = 10;
constexpr i32 checkExtension = 8;

// Material trend: one eighth per 1125 units gained, four per 1125 lost; a
// quiet move without prospects loses three eighths.
constexpr i32 trendUnit = 1125;
constexpr i32 lossFactor = 4;
constexpr i32 quietReduction = 3;

// Limits of a move's new depth.
constexpr i32 checkDepthLimit = 12;
constexpr i32 shallowDepthLimit = 8;  // depth within the iteration
constexpr i32 deepDepthLimit = 4;     // depth beyond the iteration
constexpr i32 maxNodeDepth = 496;

// Forward pruning margins; the odd offsets keep the results even.
constexpr i32 horizonMargin = 6000;
constexpr i32 preHorizonMargin = 12000;
constexpr i32 horizonPrunedOffset = 6001;
constexpr i32 preHorizonPrunedOffset = 12001;

// The capture search goes on at most 31 plies beyond a move's depth.
constexpr i32 maxQuiescenceDepth = maxDepthEighths;

// Near a node limit the poll comes after this fraction of the nodes left.
constexpr long long nodeLimitPollShare = 8;

static_assert(maxNodeDepth + maxQuiescenceDepth == maxSearchPly * onePly,
              "the path bound must follow the depth rules");

// The first thing a node does: counts itself and polls every pollInterval
// nodes. Returns true when the search must stop.
bool countandpoll(SearchControl* sc) {
  // A long ponder can pass 2^31 nodes: the count wraps instead of overflowing.
  countnode();
  if (--searchCounters.pollCountdown > 0) return false;
  searchCounters.pollCountdown = pollcountdown(sc);
  if (sc->poll != nullptr) sc->poll(sc);
  // A helper thread that finished the last iteration of a search to a
  // fixed depth ends the main search.
  if (sc->stop == 0 && helperreachedtarget()) sc->stop = 1;
  const long long limit = sc->request != nullptr ? sc->request->nodeLimit : 0;
  if (limit > 0 && static_cast<u32>(nodeCounter.nodeCount) >= limit) sc->stop = 1;
  if (sc->stop == 0) return false;
  searchRunning = 0;
  return true;
}

// The deepest ply8 of a node entered since the search began.
constinit thread_local i32 deepestPly8 = 0;

}  // namespace

bool repeatsgame(const HashKey* key, i32 depthPlies, i32 clock) {
  const i32 root = searchState.rootHistoryCount;
  const i32 index = root + depthPlies;
  i32 j = index - clock > 0 ? index - clock : 0;
  if (((index - j) & 1) != 0) ++j;
  for (; j < root; j += 2) {
    if (searchState.history.keyHistory[j] == *key) return true;
  }
  return false;
}

i32 selectivedepth() { return deepestPly8 / onePly; }

void clearselectivedepth() { deepestPly8 = 0; }

i32 pollcountdown(const SearchControl* sc) {
  const long long limit = sc->request != nullptr ? sc->request->nodeLimit : 0;
  if (limit <= 0) return pollInterval;
  // Every node counts itself and may count evaluations too: a countdown of
  // an eighth of the nodes left polls again before the count can pass the
  // limit by much.
  const long long left = (limit - static_cast<u32>(nodeCounter.nodeCount)) / nodeLimitPollShare;
  return left < 1 ? 1 : left > pollInterval ? pollInterval : static_cast<i32>(left);
}

namespace {

// What a node needs to know about one of its moves while it decides the
// move's depth.
struct MoveFacts {
  const Move* move;
  i32 mover;
  i32 captured;
  i32 childInCheck;
  i32 threat;  // exchange balance on the destination, mover's view
  bool threatKnown;
};

bool isquiet(const MoveFacts* facts) {
  return facts->childInCheck != inCheckFlag && facts->captured == 0 && facts->move->promotion == 0;
}

i32 materialdifference(const Material* material, i32 side) {
  return ((*material)[1] - (*material)[0]) * side;
}

i32 pawnextension(const MoveFacts* facts, i32 side) {
  if (facts->mover != side * pawn) return 0;
  const i32 toRank = facts->move->toRank;
  if ((side == white && toRank == 6) || (side == black && toRank == 1)) {
    return seventhRankPawnExtension;
  }
  if (materialState.gamePhase > sixthRankPawnPhase &&
      ((side == white && toRank == 5) || (side == black && toRank == 2))) {
    return sixthRankPawnExtension;
  }
  return 0;
}

i32 checkextension() {
  const bool discovered = moveTargets.firstTarget.value >= kingTargetValue;
  if (discovered && moveTargets.secondTarget.value >= kingTargetValue) return doubleCheckExtension;
  if (discovered) return discoveredCheckExtension;
  return checkExtension;
}

bool samesquare(const TargetRecord& a, const TargetRecord& b) {
  return a.file == b.file && a.rank == b.rank;
}

// Called only after a legal move that gives no check: neither king is attacked.
i32 gainon(Position* pos, i32 side, const TargetRecord& target) {
  return side * exchangewithkingssafe(side, pos, target.file, target.rank);
}

// What the opponent wins on the square the mover went to. After a legal move
// neither king is attacked unless the move gives check.
i32 threaton(Position* pos, i32 side, const MoveFacts* facts) {
  const Move* move = facts->move;
  if (facts->childInCheck == inCheckFlag)
    return side * exchangevalue(-side, pos, move->toFile, move->toRank, 1);
  return side * exchangewithkingssafe(-side, pos, move->toFile, move->toRank);
}

// The gains of a quiet attack: what can be won on the best and the second
// best of the squares the move attacks.
struct Gains {
  i32 best;
  i32 second;
};

Gains attackgains(Position* pos, i32 side, i32 threat) {
  const TargetRecord& first = moveTargets.firstTarget;
  const TargetRecord& second = moveTargets.secondTarget;
  const TargetRecord& third = moveTargets.thirdTarget;
  const i32 g1 = first.value != 0 ? gainon(pos, side, first) : 0;
  const i32 g2 = second.value != 0 && threat == 0 && !samesquare(second, first)
                     ? gainon(pos, side, second)
                     : 0;
  Gains gains{std::max(g1, g2), std::min(g1, g2)};
  if ((third.value < 0 || (third.value > 0 && threat == 0)) && !samesquare(third, first) &&
      !samesquare(third, second)) {
    const i32 g3 = gainon(pos, side, third);
    if (g3 > gains.best) {
      gains.second = gains.best;
      gains.best = g3;
    } else if (g3 > gains.second) {
      gains.second = g3;
    }
  }
  return gains;
}

// Steps 6 to 9 of a move in a full node: extensions, material trend and
// limits. Fills the threat.
i32 newdepthof(MoveFacts* facts, i32 depth, i32 side, const Material* material,
               const Material* child, i32 inCheck, Position* pos) {
  const Move* move = facts->move;
  facts->threat = threaton(pos, side, facts);
  facts->threatKnown = true;
  i32 newDepth = depth;
  const i32 rootDifference = side * materialState.materialBalance;
  if (materialdifference(material, side) < rootDifference &&
      materialdifference(child, side) >= rootDifference) {
    newDepth += recaptureExtension;
  }
  newDepth += pawnextension(facts, side);
  Gains gains{0, 0};
  const i32 attack =
      analysemove(pos, side, move->fromFile, move->fromRank, move->toFile, move->toRank);
  if (facts->childInCheck == inCheckFlag) {
    newDepth += checkextension();
  } else if (attack == attacksPiece) {
    gains = attackgains(pos, side, facts->threat);
  }
  const i32 delta = materialdifference(child, side) - materialdifference(material, side) +
                    facts->threat + gains.second;
  i32 ext = delta / trendUnit;
  if (ext < 0) ext *= lossFactor;
  if (gains.best == 0 && newDepth == depth && facts->captured == 0 && move->promotion == 0 &&
      inCheck != inCheckFlag) {
    newDepth += ext - quietReduction;
  } else {
    newDepth += ext;
  }
  const i32 iterationDepth = searchState.iterationDepth;
  i32 maxDepth = depth + deepDepthLimit;
  if (facts->childInCheck == inCheckFlag) {
    maxDepth = depth + checkDepthLimit;
  } else if (depth <= iterationDepth) {
    maxDepth = depth + shallowDepthLimit;
  }
  if (newDepth > maxDepth) {
    newDepth = maxDepth;
  } else {
    newDepth = std::max(newDepth, iterationDepth / 2);
  }
  return std::min(newDepth, maxNodeDepth);
}

// Forward pruning: a quiet move near the horizon whose node stands far below gamma
// is not searched. Returns true with the value it counts as.
bool pruned(const MoveFacts* facts, i32 newDepth, i32 ply8, i32 staticEval, i32 gamma,
            i32* value) {
  if (!isquiet(facts)) return false;
  if (newDepth <= ply8 && ply8 < newDepth + onePly && staticEval < gamma - horizonMargin) {
    *value = gamma - horizonPrunedOffset;
    return true;
  }
  if (newDepth - onePly <= ply8 && ply8 < newDepth && staticEval < gamma - preHorizonMargin) {
    *value = gamma - preHorizonPrunedOffset;
    return true;
  }
  return false;
}

i32 childevaluation(const HashKey* childKey, const Material* child, Position* pos,
                    const PieceList* lists, i32 side, i32 window) {
  return side * evaluate(childKey, child, pos, lists, -side, side * window);
}

// The search of the child after the move, from the mover's view.
i32 searchchild(SearchControl* sc, MoveFacts* facts, const HashKey* childKey,
                const Material* child, i32 newDepth, i32 gamma, i32 ply8, i32 side, Position* pos,
                PieceList* lists, SquareIndexMap* map) {
  const bool fullChild = ply8 < newDepth;
  if (!fullChild && ply8 >= newDepth + searchState.quiescenceDepth) {
    return 2 * childevaluation(childKey, child, pos, lists, side, gamma);
  }
  // Only now is there a child level: a node at the deepest ply has none.
  MoveList* childMoves = plymoves(ply8 + onePly);
  if (fullChild || facts->childInCheck == inCheckFlag) {
    prefetchnode(&transpositionTables, childKey);
    const i32 childLast = genmoves(-side, childMoves, pos, lists, 0);
    return -searchnode(sc, childKey, newDepth, child, -gamma, ply8 + onePly, facts->childInCheck,
                       -side, childMoves, childLast, pos, lists, map);
  }
  i32 standPat;
  if (ply8 < newDepth + onePly) {
    standPat = 2 * childevaluation(childKey, child, pos, lists, side, gamma);
  } else {
    if (!facts->threatKnown) {
      facts->threat = threaton(pos, side, facts);
      facts->threatKnown = true;
    }
    standPat = 2 * (childevaluation(childKey, child, pos, lists, side, gamma - 2 * facts->threat) +
                    facts->threat);
  }
  if (standPat <= gamma) return standPat;
  prefetchnode(&transpositionTables, childKey);
  const i32 childLast = genmoves(-side, childMoves, pos, lists, -1);
  if (childLast == -1) return standPat;
  return std::min(standPat,
                  -searchnode(sc, childKey, newDepth, child, -gamma, ply8 + onePly,
                              facts->childInCheck, -side, childMoves, childLast, pos, lists, map));
}

// The per-call values of a node that its move loop reads.
struct NodeFrame {
  SearchControl* sc;
  const HashKey* key;
  const Material* material;
  i32 depth;
  i32 gamma;
  i32 ply8;
  i32 inCheck;
  i32 side;
  bool quiescence;
  i32 staticEval;
  Position* pos;
  PieceList* lists;
  SquareIndexMap* map;
};

// Whether side's king is safe after its move (made on the board), not a king
// move. A side not in check before the move can only be exposed along the
// line through the square the piece left.
bool kingsafeafter(const NodeFrame* node, const Move* move, bool quickMove) {
  if (quickMove && node->inCheck != inCheckFlag) return safeaftermove(node->pos, node->side, move);
  return safesquare(node->pos, node->side, -1, 0) != 0;
}

// Whether side's move (made on the board) attacks -side's king, which was
// safe before it: the last move at every node was legal.
bool givescheck(const Position* pos, i32 side, const Move* move, bool quickMove) {
  const bool check =
      quickMove ? checkaftermove(pos, side, move) != 0 : safesquare(pos, -side, -1, 0) == 0;
  return check;
}

// One move of the loop. Returns false when the move leaves the own king
// attacked; otherwise the value of the move for the node's side.
bool searchmove(const NodeFrame* node, const Move* move, i32* value) {
  const i32 side = node->side;
  Position* pos = node->pos;
  MoveFacts facts{
      move, pos->at(move->fromFile, move->fromRank), pos->at(move->toFile, move->toRank), 0, 0,
      false};
  HashKey childKey = *node->key;
  Material child = *node->material;
  const i32 entryClock = searchState.history.halfmoveClock;
  searchState.history.halfmoveClock = clockaftermove(pos, side, move, entryClock);
  const bool quickMove = shortcutmove(pos, side, move) != 0;
  MoveUndo undo;
  playmove(move, side, &childKey, &child, pos, node->lists, node->map, &undo);
  const bool legal = facts.mover == side * king || kingsafeafter(node, move, quickMove);
  if (legal) {
    facts.childInCheck = givescheck(pos, side, move, quickMove) ? inCheckFlag : 0;
    i32 newDepth = node->depth;
    if (!node->quiescence) {
      newDepth = newdepthof(&facts, node->depth, side, node->material, &child, node->inCheck, pos);
    }
    if (node->quiescence ||
        !pruned(&facts, newDepth, node->ply8, node->staticEval, node->gamma, value)) {
      *value = searchchild(node->sc, &facts, &childKey, &child, newDepth, node->gamma, node->ply8,
                           side, pos, node->lists, node->map);
    }
  }
  takeback(move, side, pos, node->lists, node->map, &undo);
  searchState.history.halfmoveClock = entryClock;
  return legal;
}

i32 searchbody(SearchControl* sc, const HashKey* key, i32 depth, const Material* material,
               i32 gamma, i32 ply8, i32 inCheck, i32 side, const MoveList* moves, i32 lastIndex,
               Position* pos, PieceList* lists, SquareIndexMap* map) {
  // Count and poll, then the draws by rule.
  if (countandpoll(sc)) return 0;
  if (ply8 > deepestPly8) deepestPly8 = ply8;
  if (searchState.history.halfmoveClock > fiftyMoveLimit) return drawScore;
  if (lacksmatingmaterial(material, lists)) return drawScore;
  const i32 repeated =
      searchrepetitions(searchState.history.keyHistory, searchState.history.keyHistoryCount,
                        searchState.history.halfmoveClock, key);
  // A position of the game before the root counts as repeated at its first
  // return: a value the tables stored for it before it occurred in the game
  // must not stand.
  if (repeated >= 2 ||
      (repeated == 1 && repeatsgame(key, ply8 / onePly, searchState.history.halfmoveClock))) {
    return drawScore;
  }

  // The tables, then the order of the moves.
  const i32 remaining = depth - ply8;
  const bool quiescence = remaining <= quiescenceRemaining;
  NodeOrder* order = &searchState.ply[ply8 / onePly].order;
  initorder(order, lastIndex);
  i32 stored;
  if (probetables(&transpositionTables, key, pos, side, gamma, remaining, ply8, moves, order,
                  lastIndex, &stored) != 0) {
    return stored;
  }
  if (quiescence) {
    ordercaptures(pos, moves, lastIndex, order);
  } else {
    i32 cutPosition;
    const OrderingPass pass{&transpositionTables,
                            &historyTable,
                            key,
                            material,
                            side,
                            gamma,
                            remaining,
                            ply8,
                            moves,
                            lastIndex,
                            order,
                            pos,
                            lists,
                            map};
    const i32 cut = orderingpass(&pass, &cutPosition);
    if (cut > gamma) return cut;
  }

  // The static score, then the moves with the node's key pushed.
  NodeFrame node{sc,   key,        material, depth, gamma, ply8, inCheck,
                 side, quiescence, 0,        pos,   lists, map};
  if (!quiescence)
    node.staticEval = 2 * side * evaluate(key, material, pos, lists, side, side * gamma);
  searchState.history.keyHistory[++searchState.history.keyHistoryCount] = *key;
  i32 best = -none;
  i32 bestIndex = -1;
  for (i32 i = 0; searchRunning == 1 && i <= lastIndex && best < gamma; ++i) {
    if (i >= order->hashCount) selectmove(order, i, lastIndex);
    const i32 index = order->order[i];
    i32 value = 0;
    if (searchmove(&node, &(*moves)[index], &value) && value > best && searchRunning == 1) {
      best = value;
      bestIndex = index;
    }
  }
  --searchState.history.keyHistoryCount;
  if (searchRunning == 0) return 0;

  // No move, the stored bounds, history and the store.
  if (best == -none) {
    if (inCheck == inCheckFlag) return ply8 + matedScore;
    return quiescence ? -none : drawScore;
  }
  if (best < order->lowerHash) {
    best = order->lowerHash;
  } else {
    best = std::min(best, order->upperHash);
  }
  const Move* bestMove = &(*moves)[bestIndex];
  if (remaining >= 0) {
    creditmove(&historyTable, pos, side, bestMove, historycreditdepth(remaining, best, gamma));
  }
  if (repeated == 1) {
    invalidatenode(&transpositionTables, key);
    return best;
  }
  storenode(&transpositionTables, key, pos, best, gamma, bestMove, remaining, ply8);
  return best;
}

#ifndef NDEBUG
// What a node must give back unchanged.
struct NodeEntryState {
  Position pos;
  PieceList lists;
  SquareIndexMap map;
  i32 keyHistoryCount;
  i32 halfmoveClock;
};

bool samemap(const Position* pos, const SquareIndexMap* a, const SquareIndexMap* b) {
  for (i32 square = 0; square < 64; ++square) {
    if ((*pos)[square] != 0 && (*a)[square] != (*b)[square]) return false;
  }
  return true;
}
#endif

}  // namespace

i32 searchnode(SearchControl* sc, const HashKey* key, i32 depth, const Material* material,
               i32 gamma, i32 ply8, i32 inCheck, i32 side, const MoveList* moves, i32 lastIndex,
               Position* pos, PieceList* lists, SquareIndexMap* map) {
#ifndef NDEBUG
  assert((gamma & 1) != 0);
  assert(ply8 >= onePly && ply8 / onePly <= maxSearchPly);
  assert(depth <= maxNodeDepth && searchState.quiescenceDepth <= maxQuiescenceDepth);
  assert(lastIndex < moveListCapacity);
  assert(searchState.history.keyHistoryCount + 1 < keyHistoryCapacity);
  // The move that led here was legal, and a side not flagged in check is not.
  assert(safesquare(pos, -side, -1, 0) == 1);
  assert(inCheck == inCheckFlag || safesquare(pos, side, -1, 0) == 1);
  const NodeEntryState entry{*pos, *lists, *map, searchState.history.keyHistoryCount,
                             searchState.history.halfmoveClock};
#endif
  const i32 result = searchbody(sc, key, depth, material, gamma, ply8, inCheck, side, moves,
                                lastIndex, pos, lists, map);
#ifndef NDEBUG
  assert((result & 1) == 0);
  assert(*pos == entry.pos && *lists == entry.lists && samemap(pos, map, &entry.map));
  assert(searchState.history.keyHistoryCount == entry.keyHistoryCount);
  assert(searchState.history.halfmoveClock == entry.halfmoveClock);
#endif
  return result;
}

}  // namespace talvik
