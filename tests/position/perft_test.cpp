// Perft totals against the published counts.
#include <gtest/gtest.h>

#include <cstdint>

#include "board.h"
#include "position/perft.h"

namespace talvik::test {
namespace {

// Counts the leaves of the legal move tree to a fixed depth and compares them with known totals,
// so that a missing or extra move deep in the tree shifts the count. A case holds a position, a
// depth and the expected number. A shared helper sets up the board, runs the count and checks that
// position and lists come back unchanged. The largest totals sit in a suite of their own.
struct PerftCase {
  const char* name;
  const char* fen;
  i32 depth;
  std::uint64_t leaves;
};

// gtest prints a failing parameter with this; without it the case would appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const PerftCase& c) {
  return out << c.name << " depth " << c.depth;
}

std::uint64_t leavesof(const PerftCase& c) {
  Board b = boardfromfen(c.fen);
  // perftleaves plays and takes back its moves on b itself, so this copy is what reveals a faulty
  // take-back even when the total is right.
  const Board before = b;
  const std::uint64_t leaves =
      perftleaves(&b.pos, &b.lists, &b.map, &b.key, &b.material, b.side, c.depth);
  EXPECT_EQ(b.pos, before.pos);
  EXPECT_EQ(b.lists, before.lists);
  return leaves;
}

// White can castle to either side here, and both moves are among the 48 at depth 1.
constexpr const char* kiwipete =
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
// En passant that would expose the king along the fifth rank.
constexpr const char* rankPins = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -";
// Promotions with capture, castling rights of one side only, pins.
constexpr const char* promotions =
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1";
// The position above with colours swapped and ranks reversed, so its totals must be the same. A
// difference points to code that treats the two colours differently.
constexpr const char* promotionsMirrored =
    "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1";
// The pawn on d7 can take on c8 with four promotions, and Black's knight on f2 attacks both d1 and
// h1.
constexpr const char* discoveries = "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8";
constexpr const char* middlegame =
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10";

class Perft : public testing::TestWithParam<PerftCase> {};

TEST_P(Perft, MatchesThePublishedTotal) { EXPECT_EQ(leavesof(GetParam()), GetParam().leaves); }

// Short enough for every test run (a few seconds at most together).
INSTANTIATE_TEST_SUITE_P(
    Published, Perft,
    testing::Values(
        PerftCase{"start", startFen, 1, 20}, PerftCase{"start", startFen, 2, 400},
        PerftCase{"start", startFen, 3, 8902}, PerftCase{"start", startFen, 4, 197281},
        PerftCase{"kiwipete", kiwipete, 1, 48}, PerftCase{"kiwipete", kiwipete, 2, 2039},
        PerftCase{"kiwipete", kiwipete, 3, 97862}, PerftCase{"rankPins", rankPins, 1, 14},
        PerftCase{"rankPins", rankPins, 2, 191}, PerftCase{"rankPins", rankPins, 3, 2812},
        PerftCase{"rankPins", rankPins, 4, 43238}, PerftCase{"promotions", promotions, 1, 6},
        PerftCase{"promotions", promotions, 2, 264}, PerftCase{"promotions", promotions, 3, 9467},
        PerftCase{"promotionsMirrored", promotionsMirrored, 3, 9467},
        PerftCase{"discoveries", discoveries, 1, 44},
        PerftCase{"discoveries", discoveries, 2, 1486},
        PerftCase{"discoveries", discoveries, 3, 62379},
        PerftCase{"middlegame", middlegame, 1, 46}, PerftCase{"middlegame", middlegame, 2, 2079},
        PerftCase{"middlegame", middlegame, 3, 89890}, PerftCase{"start", startFen, 5, 4865609},
        PerftCase{"kiwipete", kiwipete, 4, 4085603}, PerftCase{"rankPins", rankPins, 5, 674624},
        PerftCase{"promotions", promotions, 4, 422333},
        PerftCase{"discoveries", discoveries, 4, 2103487},
        PerftCase{"middlegame", middlegame, 4, 3894594}));

// A separate fixture name lets a test filter leave these cases out while they share the case type
// and the helper.
class PerftLong : public testing::TestWithParam<PerftCase> {};

TEST_P(PerftLong, MatchesThePublishedTotal) { EXPECT_EQ(leavesof(GetParam()), GetParam().leaves); }

// Totals of more than ten million leaves: slow tests, left out of the
// default run.
INSTANTIATE_TEST_SUITE_P(Published, PerftLong,
                         testing::Values(PerftCase{"rankPins", rankPins, 6, 11030083},
                                         PerftCase{"promotions", promotions, 5, 15833292},
                                         PerftCase{"promotionsMirrored", promotionsMirrored, 5,
                                                   15833292}));

}  // namespace
}  // namespace talvik::test
