// Zobrist key tables and the program's random-number generator.
//
// The tables are filled by initkeys from the first 1580 draws of nextrandom,
// so they are the same in every run; nothing may draw from the generator
// before initkeys has run (main calls it first, test programs in their
// environment set-up).
#pragma once

#include "position/position.h"

namespace talvik {

constexpr i32 randomStateWords = 55;
constexpr i32 randomStartJ = 23;
constexpr i32 randomStartK = 54;

// Additive lagged-Fibonacci generator: x(n) = x(n - 24) + x(n - 55) mod 2^32
// over a circular state of 55 words, seeded from a fixed table on first use.
// A default-constructed record is a fresh, unseeded generator.
struct RandomGenerator {
  u32 randomState[randomStateWords] = {};
  i32 j = randomStartJ;
  i32 k = randomStartK;
  i32 randomUnseeded = 1;
};

extern RandomGenerator randomGenerator;

constexpr i32 pieceKeyCount = 12;
constexpr i32 enPassantKeyCount = 16;
constexpr i32 castleKeyRows = 2;
constexpr i32 castleKeyValues = 3;

// zobristPiece[piece index][file][rank]; piece index: black king 0 .. black
// pawn 5, white pawn 6 .. white king 11.
extern HashKey zobristPiece[pieceKeyCount][8][8];
// zobristEnPassant[slot + 8] for slots -8..-1, [slot + 7] for slots 1..8.
extern HashKey zobristEnPassant[enPassantKeyCount];
// zobristCastle[row][value - 1]: row 0 White (slot 68), row 1 Black (slot 69).
extern HashKey zobristCastle[castleKeyRows][castleKeyValues];

// Piece index of a non-zero piece code.
constexpr i32 pieceindex(i32 code) { return code < 0 ? code + 6 : code + 5; }
// Table index of a non-zero en-passant slot value.
constexpr i32 enpassantindex(i32 slot) { return slot < 0 ? slot + 8 : slot + 7; }
// Castling row of a side: 0 White, 1 Black.
constexpr i32 castlerow(i32 side) { return side == white ? 0 : 1; }

inline const HashKey& piecekey(i32 code, i32 file, i32 rank) {
  return zobristPiece[pieceindex(code)][file][rank];
}

}  // namespace talvik
