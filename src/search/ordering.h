// Move ordering below the root. The moves stored in the node's two table
// entries come first (probetables); in a full node every other move then has
// its reply looked up in the upper-bound table, which may settle
// the node at once, and is scored from that lookup, the history, promotions
// and captures; in a quiescence node captures are ordered by victim and
// attacker. The move loop picks the best-scored move lazily.
//
// Scores are 64-bit: a reply's mate bound times 4096 does not fit in 32 bits.
#pragma once

#include <cstdint>

#include "position/position.h"
#include "search/history.h"
#include "search/tables.h"

namespace talvik {

// Weights of the ordering scores.
constexpr std::int64_t replyBonusWeight = 4096;  // per unit of a reply's bound
constexpr i32 replyBonusMargin = 9000;           // a bound this far below gamma scores 0
constexpr std::int64_t promotionWeight = 4096;   // full node, per promoted value
constexpr std::int64_t captureWeight = 2048;     // full node, per victim value
constexpr std::int64_t moverWeight = 32;         // full node, per mover value
constexpr std::int64_t quiescenceVictimWeight = 128;

// Quiescence node: scores positions hashCount..lastIndex by
// 128 * value(victim) - value(mover) for a capture plus
// 128 * value(promotion) - 128000 for a promotion. No move is made.
void ordercaptures(const Position* pos, const MoveList* moves, i32 lastIndex, NodeOrder* node);
std::int64_t capturescore(const Position* pos, const Move* move);

// Full node: the bonus a reply's usable upper-bound entry gives a move whose
// bound u does not settle the node.
constexpr std::int64_t replybonus(i32 u, i32 gamma) {
  return replyBonusWeight * (static_cast<std::int64_t>(u) - gamma + replyBonusMargin);
}

// Full node: the ordering score of a move of side, computed on the board
// after the move (exchangevalue is called there); for a move that captures
// nothing the board before it serves as well, the board is not read. mover and captured are the
// board codes on the from- and to-square before the move.
std::int64_t orderingscore(const HistoryTable* history, Position* posAfter, i32 side,
                           const Move* move, i32 mover, i32 captured, std::int64_t bonus);

// What the ordering pass of a full node works on: the tables it probes and
// the history it scores by, the node (its key, material, side, gamma,
// remaining depth and ply), the node's moves 0..lastIndex and their order,
// and the position with its lists and map, on which moves are made and
// taken back.
struct OrderingPass {
  TranspositionTables* tables;
  const HistoryTable* history;
  const HashKey* key;
  const Material* material;
  i32 side;
  i32 gamma;
  i32 remaining;
  i32 ply8;
  const MoveList* moves;
  i32 lastIndex;
  NodeOrder* order;
  Position* pos;
  PieceList* lists;
  SquareIndexMap* map;
};

// The ordering pass of a full node: probes the reply of every move at
// positions 0..lastIndex in the upper-bound table (by the key the move leads
// to, the move made only when that entry holds the key or the move captures;
// on copies of key and material, slots 68..70 restored) and scores positions
// from order->hashCount on.
// When a reply's bound settles the node, returns min(u, order->upperHash),
// which is above gamma, with the move's position in *bestPosition, and
// refreshes that entry's age. Otherwise returns -none.
i32 orderingpass(const OrderingPass* pass, i32* bestPosition);

// Lazy selection at position i >= hashCount: swaps the best-scored move of
// positions i..lastIndex (the first on equal scores), with its score, into i.
// Called for hashCount, hashCount + 1, ... in turn, the scores left as they
// are from the scoring on: the scoring (ordercaptures, orderingpass) keeps
// the pick of hashCount, and every later position walks its scores.
void selectmove(NodeOrder* node, i32 i, i32 lastIndex);

}  // namespace talvik
