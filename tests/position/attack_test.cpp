// The attack test safesquare on every kind of attacker and blocker.
#include <gtest/gtest.h>

#include "board.h"

namespace talvik::test {
namespace {

struct AttackCase {
  const char* fen;
  i32 side;
  const char* squareName;  // "king" for the side's own king (file -1)
  i32 safe;
};

class SafeSquare : public testing::TestWithParam<AttackCase> {};

TEST_P(SafeSquare, AnswersWhetherTheOpponentAttacks) {
  const AttackCase& c = GetParam();
  Position pos;
  scanfen(c.fen, &pos);
  const char* what = "";
  ASSERT_EQ(admitposition(&pos, &what), 1) << what;
  const std::string name = c.squareName;
  if (name == "king") {
    EXPECT_EQ(safesquare(&pos, c.side, -1, 0), c.safe);
    EXPECT_EQ(safesquare(&pos, c.side, -1, 5), c.safe);  // rank ignored
  } else {
    EXPECT_EQ(safesquare(&pos, c.side, name[0] - 'a', name[1] - '1'), c.safe);
  }
}

INSTANTIATE_TEST_SUITE_P(Attacks, SafeSquare,
                         testing::Values(
                             // Own pieces never attack.
                             AttackCase{"4k3/8/8/8/8/8/8/R3K3 w - -", white, "a8", 1},
                             // Black pawns capture downwards: d2 and f2 attack e1, e2 does not.
                             AttackCase{"4k3/8/8/8/8/8/3p4/4K3 w - -", white, "king", 0},
                             AttackCase{"4k3/8/8/8/8/8/5p2/4K3 w - -", white, "king", 0},
                             AttackCase{"4k3/8/8/8/8/8/4p3/4K3 w - -", white, "king", 1},
                             // White pawns capture upwards: d2 attacks e3, d4 does not.
                             AttackCase{"4k3/8/8/8/8/4n3/3P4/4K3 b - -", black, "e3", 0},
                             AttackCase{"4k3/8/8/8/3P4/4n3/8/4K3 b - -", black, "e3", 1},
                             // A blocker of either colour ends the ray.
                             AttackCase{"4k3/8/8/8/p7/8/8/r3K3 w - -", white, "a8", 1},
                             AttackCase{"4k3/8/8/8/P7/8/8/r3K3 w - -", white, "a8", 1},
                             AttackCase{"4k3/8/8/8/8/8/8/r3K3 w - -", white, "a8", 0},
                             // The king attacks at distance one only.
                             AttackCase{"8/8/8/8/2k5/8/8/K7 w - -", white, "c2", 1},
                             AttackCase{"8/8/8/8/2k5/8/8/K7 w - -", white, "c3", 0},
                             AttackCase{"8/8/8/8/2k5/8/8/K7 w - -", white, "d5", 0},
                             // Sliders along their own lines only.
                             AttackCase{"4k3/8/8/8/8/8/8/b3K3 w - -", white, "h8", 0},
                             AttackCase{"4k3/8/8/8/8/8/8/b3K3 w - -", white, "a8", 1},
                             AttackCase{"4k3/8/8/8/8/8/8/q3K3 w - -", white, "a8", 0},
                             AttackCase{"4k3/8/8/8/8/8/8/q3K3 w - -", white, "h8", 0},
                             AttackCase{"4k3/8/8/8/8/8/8/r3K3 w - -", white, "h8", 1},
                             // Knights, also from the edge and the corner.
                             AttackCase{"4k3/8/8/8/8/8/2n5/K7 w - -", white, "king", 0},
                             AttackCase{"n3k3/8/8/8/8/8/8/4K3 w - -", white, "b6", 0},
                             AttackCase{"n3k3/8/8/8/8/8/8/4K3 w - -", white, "b7", 1},
                             AttackCase{"4k3/8/8/8/8/8/8/4K2n w - -", white, "g3", 0},
                             // The piece on the tested square plays no part.
                             AttackCase{"4k3/8/8/8/8/8/8/r2QK3 w - -", white, "d1", 0}));

}  // namespace
}  // namespace talvik::test
