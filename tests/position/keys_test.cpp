// The random-number generator and the Zobrist keys.
#include <gtest/gtest.h>

#include "board.h"
#include "position/keys.h"

namespace talvik::test {
namespace {

// Pins the random draws and the key tables to exact values, since a changed draw order would
// change position keys. The generator and the tables are globals shared between tests, so a test
// that needs a fresh generator saves the current one and puts it back. The tables are read without
// being filled here, so they must be filled before these tests run. The later tests compare keys
// updated move by move with keys computed from the board.
TEST(RandomGenerator, FirstDrawsOfAFreshGeneratorFollowTheSeedTable) {
  const RandomGenerator saved = randomGenerator;
  randomGenerator = RandomGenerator{};
  EXPECT_EQ(nextrandom(), 0x039B11BFu);
  EXPECT_EQ(nextrandom(), 0x4890D6A4u);
  EXPECT_EQ(nextrandom(), 0x37539B8Au);
  EXPECT_EQ(nextrandom(), 0xA7E3A104u);
  randomGenerator = saved;
}

TEST(RandomGenerator, WrapsAroundItsCircularState) {
  const RandomGenerator saved = randomGenerator;
  randomGenerator = RandomGenerator{};
  // x(n) = x(n - 24) + x(n - 55): keep the last 55 draws and check the
  // recurrence well past the first wrap of both indices.
  std::vector<u32> draws;
  for (int i = 0; i < 200; ++i) draws.push_back(nextrandom());
  randomGenerator = saved;
  // The first 55 draws have no full history, so checking starts at n = 55 with draws[31] +
  // draws[0]. The u32 sum wraps modulo 2 to the 32, as the generator's own sum must.
  for (size_t n = 55; n < draws.size(); ++n)
    EXPECT_EQ(draws[n], draws[n - 24] + draws[n - 55]) << n;
}

TEST(KeyTables, FirstPieceEntriesTakeHighWordFirst) {
  EXPECT_EQ(zobristPiece[0][0][0].high, 0x039B11BFu);
  EXPECT_EQ(zobristPiece[0][0][0].low, 0x4890D6A4u);
  EXPECT_EQ(zobristPiece[0][0][1].high, 0x37539B8Au);
  EXPECT_EQ(zobristPiece[0][0][1].low, 0xA7E3A104u);
}

TEST(KeyTables, ASecondInitDrawsNothing) {
  const HashKey first = zobristPiece[0][0][0];
  const HashKey lastCastle = zobristCastle[1][2];
  const RandomGenerator before = randomGenerator;
  initkeys();
  EXPECT_EQ(zobristPiece[0][0][0], first);
  EXPECT_EQ(zobristCastle[1][2], lastCastle);
  EXPECT_EQ(randomGenerator.j, before.j);
  EXPECT_EQ(randomGenerator.k, before.k);
}

TEST(KeyTables, FillTheTablesFromDraws1To1580InOrder) {
  const RandomGenerator saved = randomGenerator;
  randomGenerator = RandomGenerator{};
  std::vector<u32> draws;
  for (int i = 0; i < 1580; ++i) draws.push_back(nextrandom());
  randomGenerator = saved;
  // Two draws make one entry, high word first, while HashKey lists low before high. The tables
  // hold 12 * 64 piece keys, 16 en passant keys and 2 * 3 castling keys: 790 entries, or 1580
  // draws.
  auto entry = [&](int n) { return HashKey{draws[2 * n + 1], draws[2 * n]}; };
  EXPECT_EQ(zobristPiece[11][7][7], entry(767));
  EXPECT_EQ(zobristPiece[6][3][2], entry(6 * 64 + 3 * 8 + 2));
  EXPECT_EQ(zobristEnPassant[0], entry(768));
  EXPECT_EQ(zobristEnPassant[15], entry(783));
  // Castling: value 1 White, value 1 Black, value 2 White, ...
  EXPECT_EQ(zobristCastle[0][0], entry(784));
  EXPECT_EQ(zobristCastle[1][0], entry(785));
  EXPECT_EQ(zobristCastle[0][1], entry(786));
  EXPECT_EQ(zobristCastle[1][2], entry(789));
}

struct KeyCase {
  const char* moves;
  u32 high;
  u32 low;
};

// Keys of the start position and of positions reached from it, incrementally
// and from scratch.
class StartKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(StartKeys, IncrementalAndScratchKeysMatchTheKnownValues) {
  Board b = startboard();
  const std::string moves = GetParam().moves;
  // A move takes four characters and a blank, so "e2e4 e7e5" is read at 0 and 5. A promotion
  // letter would not fit this step.
  for (size_t at = 0; at < moves.size(); at += 5) {
    MoveList list;
    const i32 last = legalmoves(b.side, &list, &b.pos, 0);
    const i32 index = parsemove(moves.substr(at, 4).c_str(), b.side, &b.pos, &list, last);
    ASSERT_GE(index, 0);
    const Move& m = list[index];
    i32 entry = 0;
    makemove(&b.key, b.side, &b.pos, &b.lists, &b.map, m.fromFile, m.fromRank, m.toFile, m.toRank,
             m.promotion, &b.material, &entry);
    // makemove does not change whose turn it is; without the flip the next text would be looked up
    // among the wrong side's moves.
    b.side = -b.side;
  }
  EXPECT_EQ(b.key, (HashKey{GetParam().low, GetParam().high}));
  EXPECT_EQ(computekey(&b.pos), (HashKey{GetParam().low, GetParam().high}));
}

INSTANTIATE_TEST_SUITE_P(Keys, StartKeys,
                         testing::Values(KeyCase{"", 0x7EE956D4, 0xB3FB3833},
                                         KeyCase{"e2e4", 0x42EC401D, 0x68E52886},
                                         KeyCase{"e2e4 e7e5", 0xC6CAA6BA, 0x3EF0A373}));

TEST(Keys, DoubleStepAndTwoSingleStepsDifferWhileTheSlotIsSet) {
  Board doubled = boardfromfen("4k3/8/8/8/4P3/8/8/4K3 b - e3");
  Board stepped = boardfromfen("4k3/8/8/8/4P3/8/8/4K3 b - -");
  EXPECT_NE(doubled.key, stepped.key);
  HashKey withSlot = stepped.key;
  // No black pawn can take on e3 here, so the slot alone brings the term in. Slot value 5 is the
  // e-file counted from 1.
  withSlot ^= zobristEnPassant[enpassantindex(5)];
  EXPECT_EQ(doubled.key, withSlot);
}

// The side is the only difference between the two positions, so code that looks positions up by
// key must tell the sides apart itself.
TEST(Keys, NoTermForTheSideToMove) {
  EXPECT_EQ(boardfromfen("4k3/8/8/8/8/8/8/4K2R w K -").key,
            boardfromfen("4k3/8/8/8/8/8/8/4K2R b K -").key);
}

}  // namespace
}  // namespace talvik::test
