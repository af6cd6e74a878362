// The bitboard paths against the board walks they replace: the slider
// tables against the rays for many occupancies of every square, and each
// answer read from the bitboards against the slow way over the EPD
// positions and every position one legal move later.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board.h"
#include "position/bitboard.h"
#include "position/shortcuts.h"

namespace talvik::test {
namespace {

// A fixed sequence of occupancies, sparse and dense ones alike.
struct Occupancies {
  std::uint64_t state = 0x2545f4914f6cdd1dull;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
};

TEST(SliderTables, MatchTheRaysOnEverySquare) {
  Occupancies occupancies;
  for (i32 sq = 0; sq < 64; ++sq) {
    for (i32 n = 0; n < 400; ++n) {
      const Bits a = occupancies.next();
      const Bits occupied = n % 3 == 0   ? a
                            : n % 3 == 1 ? a & occupancies.next()
                                         : a | occupancies.next();
      ASSERT_EQ(rookattacks(sq, occupied), sliderattacksbyrays(sq, occupied, false)) << sq;
      ASSERT_EQ(bishopattacks(sq, occupied), sliderattacksbyrays(sq, occupied, true)) << sq;
    }
    EXPECT_EQ(rookattacks(sq, 0), sliderattacksbyrays(sq, 0, false));
    EXPECT_EQ(bishopattacks(sq, ~Bits{0}), sliderattacksbyrays(sq, ~Bits{0}, true));
  }
}

TEST(SliderTables, KnowTheCornersAndTheCentre) {
  // a1 (index 0): the a-file up and the first rank right, 14 squares.
  EXPECT_EQ(__builtin_popcountll(rookattacks(square(0, 0), 0)), 14);
  EXPECT_EQ(__builtin_popcountll(bishopattacks(square(0, 0), 0)), 7);
  // d4 with pieces on d6 and f2: the file stops on d6, the diagonal on f2.
  const Bits occupied = squarebit(square(3, 5)) | squarebit(square(5, 1));
  EXPECT_TRUE(rookattacks(square(3, 3), occupied) & squarebit(square(3, 5)));
  EXPECT_FALSE(rookattacks(square(3, 3), occupied) & squarebit(square(3, 6)));
  EXPECT_TRUE(bishopattacks(square(3, 3), occupied) & squarebit(square(5, 1)));
  EXPECT_FALSE(bishopattacks(square(3, 3), occupied) & squarebit(square(6, 0)));
}

// Calls check on every EPD board and on every board one legal move later,
// with the records kept by playmove and takeback.
void everyboard(const std::function<void(Board*)>& check) {
  for (const char* name : {"/bratko-kopec.epd", "/wac.epd"}) {
    for (const std::string& fen : epdpositions(std::string(TALVIK_TEST_DATA) + name)) {
      Board b = boardfromfen(fen);
      SCOPED_TRACE(fen);
      check(&b);
      MoveList legal;
      const i32 last = legalmoves(b.side, &legal, &b.pos, 0);
      for (i32 i = 0; i <= last; ++i) {
        MoveUndo undo;
        const HashKey key = b.key;
        const Material material = b.material;
        playmove(&legal[i], b.side, &b.key, &b.material, &b.pos, &b.lists, &b.map, &undo);
        b.side = -b.side;
        check(&b);
        b.side = -b.side;
        takeback(&legal[i], b.side, &b.pos, &b.lists, &b.map, &undo);
        b.key = key;
        b.material = material;
      }
    }
  }
}

TEST(BitboardPaths, AttackTestAgreesWithTheRayWalk) {
  everyboard([](Board* b) {
    for (i32 side : {white, black})
      for (i32 sq = 0; sq < 64; ++sq)
        ASSERT_EQ(safesquare(&b->pos, side, sq / 8, sq % 8),
                  safesquarebyrays(&b->pos, side, sq / 8, sq % 8))
            << sq << " side " << side;
  });
}

TEST(BitboardPaths, GeneratorAgreesWithTheWalkMoveByMove) {
  everyboard([](Board* b) {
    for (i32 mode : {0, -1}) {
      MoveList fast;
      MoveList slow;
      const i32 last = genmoves(b->side, &fast, &b->pos, &b->lists, mode);
      ASSERT_EQ(last, genmovesbywalk(b->side, &slow, &b->pos, &b->lists, mode)) << mode;
      for (i32 i = 0; i <= last; ++i)
        ASSERT_EQ(text(fast[i]), text(slow[i])) << i << " mode " << mode;
    }
  });
}

}  // namespace
}  // namespace talvik::test
