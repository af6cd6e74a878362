// Move ordering below the root: stored moves, then captures and quiet moves by their scores.
#include "search/ordering.h"

#include <cassert>
#include <cstdlib>
#include <limits>

#include "position/analysis.h"
#include "position/shortcuts.h"
#include "search/node.h"

namespace talvik {

namespace {

constexpr i32 absolute(i32 x) { return x < 0 ? -x : x; }

std::int64_t value(i32 type) { return pieceValue[type]; }

// A reply entry decides the move only when it was searched about as deep as
// the child would be; it never needs to be deeper than the horizon.
i32 replydepthneeded(i32 remaining) {
  const i32 childRemaining = remaining - 8;
  return childRemaining > 0 ? childRemaining : 0;
}

// The promotion part of both orderings: the new piece's value less the
// pawn's, weighted (4096 in a full node, 128 in a quiescence node).
std::int64_t promotionpart(i32 promotion, std::int64_t weight) {
  if (promotion == 0) return 0;
  return weight * (value(promotion) - value(pawn));
}

// The first of the best scores among those given so far, position by
// position from the first scored one: the pick of that position, kept for
// the selection once every position behind it has its score. The first
// scored position stands until a higher score comes: it is the pick even at
// the lowest score there is.
struct FirstBest {
  i32 pick;
  std::int64_t best = std::numeric_limits<std::int64_t>::min();

  explicit FirstBest(const NodeOrder* node) : pick(node->hashCount) {}
  void offer(i32 i, std::int64_t score) {
    if (score > best) {
      pick = i;
      best = score;
    }
  }
  void keep(NodeOrder* node) const {
    node->nextStep = node->hashCount;
    node->nextPick = pick;
  }
};

}  // namespace

std::int64_t capturescore(const Position* pos, const Move* move) {
  std::int64_t score = 0;
  const i32 victim = pos->at(move->toFile, move->toRank);
  if (victim != 0) {
    const i32 mover = pos->at(move->fromFile, move->fromRank);
    score += quiescenceVictimWeight * value(absolute(victim)) - value(absolute(mover));
  }
  return score + promotionpart(move->promotion, quiescenceVictimWeight);
}

void ordercaptures(const Position* pos, const MoveList* moves, i32 lastIndex, NodeOrder* node) {
  FirstBest first(node);
  for (i32 i = node->hashCount; i <= lastIndex; ++i) {
    node->score[i] = capturescore(pos, &(*moves)[node->order[i]]);
    first.offer(i, node->score[i]);
  }
  first.keep(node);
}

std::int64_t orderingscore(const HistoryTable* history, Position* posAfter, i32 side,
                           const Move* move, i32 mover, i32 captured, std::int64_t bonus) {
  const i32 type = side * mover;
  std::int64_t score =
      bonus + history->counter[historyindex(side, type, move->fromFile, move->fromRank,
                                            move->toFile, move->toRank)];
  score += promotionpart(move->promotion, promotionWeight);
  if (captured != 0) {
    const std::int64_t exchange =
        side * exchangevalue(-side, posAfter, move->toFile, move->toRank, 0);
    score += captureWeight * (2 * value(-side * captured) + exchange);
  }
  return score - moverWeight * value(type);
}

i32 orderingpass(const OrderingPass* pass, i32* bestPosition) {
  TranspositionTables* tables = pass->tables;
  const i32 side = pass->side;
  const i32 gamma = pass->gamma;
  NodeOrder* node = pass->order;
  Position* pos = pass->pos;
  // The children's keys come from the moves alone, so that every reply entry
  // is on its way from memory before the first is read.
  HashKey childKeys[moveListCapacity];
  const TableSlot* childSlots[moveListCapacity];
  for (i32 i = 0; i <= pass->lastIndex; ++i) {
    childKeys[i] = keyaftermove(pass->key, side, pos, &(*pass->moves)[node->order[i]]);
    childSlots[i] = childslot(tables, &childKeys[i]);
    prefetchslot(childSlots[i]);
  }
  i32 best = -none;
  FirstBest first(node);
  for (i32 i = 0; i <= pass->lastIndex && best < gamma; ++i) {
    const Move& m = (*pass->moves)[node->order[i]];
    const i32 mover = pos->at(m.fromFile, m.fromRank);
    const i32 captured = pos->at(m.toFile, m.toRank);
    // A quiet move without a stored reply is scored on the board as it is:
    // only the reply check and a capture's exchange need the move made.
    if (captured == 0 && !childstored(tables, childSlots[i], &childKeys[i])) {
      if (i >= node->hashCount) {
        node->score[i] = orderingscore(pass->history, pos, side, &m, mover, 0, 0);
        first.offer(i, node->score[i]);
      }
      continue;
    }
    HashKey childKey = *pass->key;
    Material childMaterial = *pass->material;
    MoveUndo undo;
    playmove(&m, side, &childKey, &childMaterial, pos, pass->lists, pass->map, &undo);

    std::int64_t bonus = 0;
    i32 u = 0;
    TableEntry reply;
    // A reply that repeats a position of the game is a draw, whatever the
    // table stored for it before it occurred: its bound is not used.
    const bool repeats =
        captured == 0 && std::abs(mover) != pawn &&
        repeatsgame(&childKey, pass->ply8 / onePly + 1, searchState.history.halfmoveClock + 1);
    TableSlot* slot =
        repeats ? nullptr : probechild(tables, &childKey, pos, side, pass->ply8, &u, &reply);
    if (slot != nullptr) {
      if (u <= gamma || reply.remainingDepth < replydepthneeded(pass->remaining)) {
        bonus = replybonus(u, gamma);
      } else {
        best = u < node->upperHash ? u : node->upperHash;
        *bestPosition = i;
        refreshage(tables, slot, reply);
      }
    }
    if (best < gamma && i >= node->hashCount) {
      node->score[i] = orderingscore(pass->history, pos, side, &m, mover, undo.captured, bonus);
      first.offer(i, node->score[i]);
    }

    takeback(&m, side, pos, pass->lists, pass->map, &undo);
  }
  // Every position has its score unless a reply settled the node.
  if (best < gamma) first.keep(node);
  return best;
}

namespace {

// The first of the best scores at i..lastIndex.
i32 firstbest(const NodeOrder* node, i32 i, i32 lastIndex) {
  i32 pick = i;
  for (i32 j = i + 1; j <= lastIndex; ++j) {
    if (node->score[j] > node->score[pick]) pick = j;
  }
  return pick;
}

}  // namespace

void selectmove(NodeOrder* node, i32 i, i32 lastIndex) {
  // The pick the scoring kept is checked against the walk in debug builds.
  const i32 pick = node->nextStep == i ? node->nextPick : firstbest(node, i, lastIndex);
  assert(pick == firstbest(node, i, lastIndex));
  if (pick == i) return;
  const i32 order = node->order[i];
  node->order[i] = node->order[pick];
  node->order[pick] = order;
  const std::int64_t score = node->score[i];
  node->score[i] = node->score[pick];
  node->score[pick] = score;
}

}  // namespace talvik
