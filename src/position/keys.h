// Zobrist key tables and the program's random-number generator.
//
// The tables are filled by initkeys from the first 1580 draws of nextrandom,
// so they are the same in every run; nothing may draw from the generator
// before initkeys has run (main calls it first, test programs in their
// environment set-up).
#pragma once

#include <bit>
#include <cstdint>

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

// The same draws laid out for the readers that key moves, filled by initkeys
// beside the tables above: pieceSquareKey[code + 6][board index], its row 6
// (the empty square) all zero; enPassantKey[slot + 8], the zero slot's entry
// zero; castleKey[row][value], value 0's entry zero. A term that may be
// absent is then one load and one exclusive or, with no test.
constexpr i32 codeRowOffset = 6;
constexpr i32 codeRows = 2 * codeRowOffset + 1;
constexpr i32 enPassantKeyOffset = maxEnPassant;
constexpr i32 castleKeyEntries = castleKeyValues + 1;
extern HashKey pieceSquareKey[codeRows][64];
extern HashKey enPassantKey[2 * enPassantKeyOffset + 1];
extern HashKey castleKey[castleKeyRows][castleKeyEntries];

// key ^= term as one 64-bit word (HashKey's own ^= works word by word).
inline void foldkey(HashKey* key, const HashKey& term) {
  *key = std::bit_cast<HashKey>(std::bit_cast<std::uint64_t>(*key) ^
                                std::bit_cast<std::uint64_t>(term));
}

// The key of a piece code on a square; the empty code's is zero.
inline const HashKey& piecekey(i32 code, i32 file, i32 rank) {
  return pieceSquareKey[code + codeRowOffset][square(file, rank)];
}
inline const HashKey& piecekeyat(i32 code, i32 sq) {
  return pieceSquareKey[code + codeRowOffset][sq];
}
// The key of an en-passant slot value; zero's is zero.
inline const HashKey& enpassantkey(i32 slot) { return enPassantKey[slot + enPassantKeyOffset]; }
// The key of a castling value of a side's row; zero's is zero.
inline const HashKey& castlekey(i32 row, i32 value) { return castleKey[row][value]; }

}  // namespace talvik
