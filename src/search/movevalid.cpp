// Stored-move validation: whether a table entry's move is legal in the position at hand.
#include "search/movevalid.h"

#include "position/geometry.h"

namespace talvik {

namespace {

// Ranks of a side's pawns: start rank, en-passant rank, last rank before
// promotion; [sideIndex] (0 Black, 1 White).
constexpr i32 pawnStartRank[2] = {6, 1};
constexpr i32 pawnEnPassantRank[2] = {3, 4};
constexpr i32 pawnPromotionRank[2] = {1, 6};
// The king's first rank, [sideIndex].
constexpr i32 homeRank[2] = {7, 0};

constexpr i32 castleKingFile = 4;

constexpr i32 sign(i32 x) { return (x > 0) - (x < 0); }
constexpr i32 absolute(i32 x) { return x < 0 ? -x : x; }

// Every square strictly between the two (on one line) is empty.
bool pathclear(const Position* pos, i32 ff, i32 fr, i32 tf, i32 tr) {
  const i32 df = sign(tf - ff);
  const i32 dr = sign(tr - fr);
  for (i32 f = ff + df, r = fr + dr; f != tf || r != tr; f += df, r += dr) {
    if (pos->at(f, r) != 0) return false;
  }
  return true;
}

bool diagonalmove(const Position* pos, i32 ff, i32 fr, i32 tf, i32 tr) {
  const i32 df = absolute(tf - ff);
  return df != 0 && df == absolute(tr - fr) && pathclear(pos, ff, fr, tf, tr);
}

bool straightmove(const Position* pos, i32 ff, i32 fr, i32 tf, i32 tr) {
  return (ff == tf) != (fr == tr) && pathclear(pos, ff, fr, tf, tr);
}

bool knightmove(i32 ff, i32 fr, i32 tf, i32 tr) {
  const i32 df = absolute(tf - ff);
  const i32 dr = absolute(tr - fr);
  return (df == 1 && dr == 2) || (df == 2 && dr == 1);
}

bool pawnmove(const Position* pos, i32 side, i32 ff, i32 fr, i32 tf, i32 tr) {
  const i32 si = sideindex(side);
  const i32 forward = fr + side;
  if (forward < 0 || forward > 7) return false;
  if (tf == ff) {
    if (pos->at(ff, forward) != 0) return false;
    if (tr == forward) return true;
    // The promotion rule already demands p = 0 here: the start rank is not
    // the last rank before promotion.
    return fr == pawnStartRank[si] && tr == fr + 2 * side && pos->at(ff, tr) == 0;
  }
  if (tr != forward) return false;
  const bool onEnPassantRank = fr == pawnEnPassantRank[si];
  const i32 epFile = -side * pos->enpassant();  // file + 1 of the opponent's double step
  if (tf == ff - 1 && ff > 0) {
    return side * pos->at(tf, tr) < 0 || (onEnPassantRank && epFile == ff);
  }
  if (tf == ff + 1 && ff < 7) {
    return side * pos->at(tf, tr) < 0 || (onEnPassantRank && epFile == ff + 2);
  }
  return false;
}

// Castling is examined from a safe neighbour on the king's first rank; the
// rook itself is not looked at, the castling bits guarantee it.
bool castlingmove(const Position* pos, i32 side, i32 f, i32 tf, i32 rank) {
  const i32 rights = pos->castling(side);
  if (tf == 2 && f == 3) {
    return (rights & castleQueenSide) != 0 && pos->at(1, rank) == 0 && pos->at(2, rank) == 0 &&
           pos->at(3, rank) == 0 && safesquare(pos, side, 2, rank) == 1;
  }
  if (tf == 6 && f == 5) {
    return (rights & castleKingSide) != 0 && pos->at(5, rank) == 0 && pos->at(6, rank) == 0 &&
           safesquare(pos, side, 6, rank) == 1;
  }
  return false;
}

bool kingmovesafe(Position* pos, i32 side, i32 ff, i32 fr, i32 tf, i32 tr) {
  // Lifted, so that the king does not shield squares on its own lines.
  putsquare(pos, square(ff, fr), 0);
  const bool mayCastle = tr == fr && ff == castleKingFile && fr == homeRank[sideindex(side)];
  bool valid = false;
  for (i32 f = ff - 1; f <= ff + 1 && !valid; ++f) {
    for (i32 r = fr - 1; r <= fr + 1 && !valid; ++r) {
      if (f < 0 || f > 7 || r < 0 || r > 7 || (f == ff && r == fr)) continue;
      if (side * pos->at(f, r) > 0 || safesquare(pos, side, f, r) != 1) continue;
      if (f == tf && r == tr) {
        valid = true;
      } else if (mayCastle && r == fr && safesquare(pos, side, ff, fr) == 1) {
        valid = castlingmove(pos, side, f, tf, fr);
      }
    }
  }
  putsquare(pos, square(ff, fr), king * side);
  return valid;
}

bool promotionallowed(i32 type, i32 side, i32 fr, i32 promotion) {
  if (type != pawn) return promotion == 0;
  if (fr == pawnPromotionRank[sideindex(side)]) return promotion >= knight && promotion <= queen;
  return promotion == 0;
}

}  // namespace

i32 movevalid(Position* pos, i32 side, i32 fromFile, i32 fromRank, i32 toFile, i32 toRank,
              i32 promotion) {
  // A stored move's squares come from a table entry: never read off the board.
  if (!onboard(fromFile, fromRank) || !onboard(toFile, toRank)) return 0;
  if (side * pos->at(toFile, toRank) > 0) return 0;
  const i32 type = side * pos->at(fromFile, fromRank);
  if (type < pawn || type > king) return 0;
  if (!promotionallowed(type, side, fromRank, promotion)) return 0;
  bool valid = false;
  switch (type) {
    case pawn:
      valid = pawnmove(pos, side, fromFile, fromRank, toFile, toRank);
      break;
    case knight:
      valid = knightmove(fromFile, fromRank, toFile, toRank);
      break;
    case bishop:
      valid = diagonalmove(pos, fromFile, fromRank, toFile, toRank);
      break;
    case rook:
      valid = straightmove(pos, fromFile, fromRank, toFile, toRank);
      break;
    case queen:
      valid = diagonalmove(pos, fromFile, fromRank, toFile, toRank) ||
              straightmove(pos, fromFile, fromRank, toFile, toRank);
      break;
    default:
      valid = kingmovesafe(pos, side, fromFile, fromRank, toFile, toRank);
      break;
  }
  return valid ? 1 : 0;
}

}  // namespace talvik
