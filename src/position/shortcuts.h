// Answers the search asks often, got without making the move or without a
// full attack scan. Each one holds only under the condition it names and
// gives exactly what the slow way gives; in debug builds each one compares
// its every answer with the slow way before it returns.
#pragma once

#include <cassert>
#include <cstdint>

#include "position/position.h"
#include "position/raytables.h"

namespace talvik {

// The four corners, where the rooks of the castling rights stand, one bit
// per board index: rights held match their rooks (positionok checks it), so
// only a move from or to a corner, or a king move, changes them.
inline constexpr std::uint64_t cornerSquares =
    std::uint64_t{1} << square(queenSideRookFile, 0) |
    std::uint64_t{1} << square(kingSideRookFile, 0) |
    std::uint64_t{1} << square(queenSideRookFile, lastRank) |
    std::uint64_t{1} << square(kingSideRookFile, lastRank);

// The key after side's move on pos (the move not made), as makemove would
// leave it: captures, en passant, promotions, castling, the rights that a
// move from or to a corner takes away and the en-passant slot.
HashKey keyaftermove(const HashKey* key, i32 side, const Position* pos, const Move* move);

// 1 when the first piece met from the square `from` along the line towards
// the square `through` is a piece of -side that attacks `from` along it, the
// way safesquare sees a line (board indices); 0 when it is not or the two
// squares share no line.
i32 lineattacked(const Position* pos, i32 side, i32 from, i32 through);

// 1 when the move is one the two tests below answer: neither a king move nor
// an en-passant capture.
inline i32 shortcutmove(const Position* pos, i32 side, const Move* move) {
  const i32 mover = side * pos->at(move->fromFile, move->fromRank);
  if (mover == king) return 0;
  const bool enPassant =
      mover == pawn && move->toFile != move->fromFile && pos->at(move->toFile, move->toRank) == 0;
  return enPassant ? 0 : 1;
}

// After a piece of side has left the square `emptied` (a board index),
// with side's king safe before and nothing else changed that could attack
// it: safesquare(pos, side, -1, 0). Only the line from the king through
// `emptied` can have opened, and that one line is tested.
i32 openedlinesafe(const Position* pos, i32 side, i32 emptied);

// After side's shortcut move has been made on pos, with side's king safe
// before it: safesquare(pos, side, -1, 0). A from-square off the king's
// lines opens none.
inline i32 safeaftermove(const Position* pos, i32 side, const Move* move) {
  const i32 kingSquare = square(pos->kingfile(side), pos->kingrank(side));
  const i32 from = square(move->fromFile, move->fromRank);
  if (squareReach.rayTowards[kingSquare][from] == noRay) {
    assert(safesquare(pos, side, -1, 0) == 1);
    return 1;
  }
  return openedlinesafe(pos, side, from);
}

// After side's shortcut move has been made on pos, with -side's king safe
// before it: 1 - safesquare(pos, -side, -1, 0), whether the move gives check.
// The moved piece attacks from its new square, or the emptied from-square
// opens a line.
i32 checkaftermove(const Position* pos, i32 side, const Move* move);

// exchangevalue(side, pos, file, rank, 1) on a board where neither king is
// attacked: the attack tests of each side's first turn are spared. True
// after a legal move that gives no check.
i32 exchangewithkingssafe(i32 side, Position* pos, i32 file, i32 rank);

// The slow way of the debug comparisons: the position after side's move,
// made by makemove on a copy of pos with lists of its own, the key updated
// in place (the rights and en-passant slots as makemove leaves them). Far
// too slow for anything but a debug check.
void positionafter(const Position* pos, i32 side, const Move* move, Position* after, HashKey* key);

// The slow ways of the bitboard paths, for their debug checks and the
// reference tests: the same answers read from the board square by square.
// safesquare with every ray walked outward and the knight squares read.
i32 safesquarebyrays(const Position* pos, i32 side, i32 file, i32 rank);
// genmoves with every step and ray walked on the board.
i32 genmovesbywalk(i32 side, MoveList* list, Position* pos, const PieceList* lists, i32 mode);

// Takes the moves that leave side's king attacked out of list[0..last],
// keeping the order of the rest; returns the new last index. The list comes
// from genmoves on pos: the king's moves in it are taken as legal, as the
// generator tested them. lists and map are pos's own (legalmoves builds
// fresh ones; a caller that keeps its own saves that); debug builds compare
// the result with the square-by-square filter, which makes and takes back
// moves on them.
i32 legalfilter(i32 side, MoveList* list, i32 last, Position* pos, PieceList* lists,
                SquareIndexMap* map);

}  // namespace talvik
