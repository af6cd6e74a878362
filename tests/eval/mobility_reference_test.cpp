// Mobility from the attack sets against the square-by-square walk it
// replaces, for every knight, bishop, rook and queen of the suite positions
// and of their colour-mirrored twins, on the maps the full evaluation's
// first pass leaves.
#include <gtest/gtest.h>

#include <string>

#include "eval/frame.h"
#include "fixture.h"

namespace talvik::test {
namespace {

int comparepieces(Board* b) {
  evaluatefully(b);
  int compared = 0;
  for (i32 sq = 0; sq < 64; ++sq) {
    const i32 code = b->pos[sq];
    const i32 type = code > 0 ? code : -code;
    if (type < knight || type > queen) continue;
    const i32 side = code > 0 ? white : black;
    EXPECT_EQ(mobilityof(&evalFrame, sq, side, type), mobilityofbywalk(&evalFrame, sq, side, type))
        << fenof(*b) << " square " << sq;
    ++compared;
  }
  return compared;
}

TEST(MobilityAgainstWalk, EveryPieceOfTheSuitePositions) {
  prepareevaluation();
  int compared = 0;
  for (const char* name : {"/bratko-kopec.epd", "/wac.epd"}) {
    for (const std::string& fen : epdpositions(std::string(TALVIK_TEST_DATA) + name)) {
      Board b = board(fen);
      compared += comparepieces(&b);
      Board twin = mirrored(b);
      compared += comparepieces(&twin);
    }
  }
  EXPECT_GT(compared, 3000);
}

}  // namespace
}  // namespace talvik::test
