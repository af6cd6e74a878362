// The bitboard paths against the board walks they replace: the slider
// tables against the rays for many occupancies of every square, and each
// answer read from the bitboards against the slow way over the EPD
// positions and every position one legal move later.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// The walk's moves of side that leave its king safe, each made on a copy of
// the board and the king's square scanned ray by ray.
std::vector<std::string> safemovesbymaking(Board* b, i32 mode) {
  MoveList walked;
  const i32 last = genmovesbywalk(b->side, &walked, &b->pos, &b->lists, mode);
  std::vector<std::string> texts;
  for (i32 i = 0; i <= last; ++i) {
    Position after;
    HashKey key = b->key;
    positionafter(&b->pos, b->side, &walked[i], &after, &key);
    if (safesquarebyrays(&after, b->side, -1, 0) == 1) texts.push_back(text(walked[i]));
  }
  return texts;
}

// The filter on the generator's list with the board's own lists, as perft
// calls it.
std::vector<std::string> filteredtexts(Board* b, i32 mode) {
  MoveList list;
  const i32 last = legalfilter(b->side, &list, genmoves(b->side, &list, &b->pos, &b->lists, mode),
                               &b->pos, &b->lists, &b->map);
  std::vector<std::string> texts;
  for (i32 i = 0; i <= last; ++i) texts.push_back(text(list[i]));
  return texts;
}

TEST(BitboardPaths, LegalFilterAgreesWithMakingEveryMove) {
  everyboard([](Board* b) {
    for (i32 mode : {0, -1}) ASSERT_EQ(filteredtexts(b, mode), safemovesbymaking(b, mode)) << mode;
  });
}

// Boards where the filter's shortcuts meet their edge cases.
constexpr const char* filterCases[] = {
    // En passant that would bare the king along the rank: not legal.
    "8/8/8/KPp4r/8/8/8/7k w - c6 0 2",
    // En passant that takes the pawn giving check.
    "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
    // En passant by a pinned pawn: along its pin line, and off it.
    "8/8/8/5k2/3Pp3/8/2B5/4K3 b - d3 0 1",
    "8/8/2k5/8/3Pp3/8/8/4K2B b - d3 0 1",
    "7k/8/8/3Pp3/8/8/8/K7 w - e6 0 2",
    // Double check: only king moves.
    "4k3/8/8/8/8/5n2/8/r3K2R w K - 0 1",
    // Check by a slider: captures, blocks and steps, a pinned piece that
    // could block but may not.
    "4k3/8/8/q7/7b/8/3R4/R3K2R w KQ - 0 1",
    // Castling over and onto attacked squares, and out of check.
    "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
    "4k3/8/8/8/8/n7/8/R3K2R w KQ - 0 1",
    "4k3/8/8/8/8/8/6b1/R3K2R w KQ - 0 1",
    "2r1kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1",
    "4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1",
};

TEST(BitboardPaths, LegalFilterAgreesOnItsEdgeCases) {
  for (const char* fen : filterCases) {
    SCOPED_TRACE(fen);
    Board b = boardfromfen(fen);
    for (i32 mode : {0, -1})
      EXPECT_EQ(filteredtexts(&b, mode), safemovesbymaking(&b, mode)) << mode;
  }
}

}  // namespace
}  // namespace talvik::test
