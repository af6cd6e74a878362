// The evaluation's passes from the attack sets against the square-by-square
// walks they replace, over the suite positions and their colour-mirrored
// twins: the first pass piece by piece into two frames and of all pieces
// at once (and the sets settled from its maps), the mobility of every
// knight, bishop, rook and queen on the maps the full evaluation leaves,
// and the second pass kind by kind against the listing's order.
#include <gtest/gtest.h>

#include <string>

#include "eval/frame.h"
#include "fixture.h"

namespace talvik::test {
namespace {

// Calls check on every position of the two suites and on its colour-
// mirrored twin; the sum of what it returns.
template <class Check>
int eachsuiteboard(Check check) {
  int total = 0;
  for (const char* name : {"/bratko-kopec.epd", "/wac.epd"}) {
    for (const std::string& fen : epdpositions(std::string(TALVIK_TEST_DATA) + name)) {
      Board b = board(fen);
      total += check(&b);
      Board twin = mirrored(b);
      total += check(&twin);
    }
  }
  return total;
}

// Returns the number of pieces compared.
int comparefirstpass(Board* b) {
  static EvalFrame fast;
  static EvalFrame slow;
  static SquareMaps walked;
  resetframe(&fast, &b->pos, &b->lists, b->side);
  resetframe(&slow, &b->pos, &b->lists, b->side);
  resetsquaremaps(&walked);
  int compared = 0;
  for (i32 sq = 0; sq < 64; ++sq) {
    const i32 code = b->pos[sq];
    if (code == 0) continue;
    const i32 side = code > 0 ? white : black;
    const i32 type = code > 0 ? code : -code;
    firstpasspiece(&fast, sq, side, type);
    firstpasspiecebywalk(&slow, &walked, sq, side, type);
    EXPECT_TRUE(sameframe(&fast, &slow, &walked)) << fenof(*b) << " square " << sq;
    ++compared;
  }
  settlemaps(&fast.maps);
  EXPECT_TRUE(samesettled(&fast, &walked)) << fenof(*b);
  return compared;
}

TEST(FirstPassAgainstWalk, EveryPieceOfTheSuitePositions) {
  prepareevaluation();
  const int compared = eachsuiteboard(comparefirstpass);
  EXPECT_GT(compared, 10000);
}

// The whole first pass at once (pawns counted a side at a time) against
// the walk of every piece in turn.
void comparewholefirstpass(Board* b) {
  static EvalFrame fast;
  static EvalFrame slow;
  static SquareMaps walked;
  resetframe(&fast, &b->pos, &b->lists, b->side);
  PieceListing listing;
  PieceSets sets;
  listpieces(&b->pos, &b->lists, &listing, &sets);
  for (i32 si = 0; si < 2; ++si)
    for (i32 type = 0; type < 7; ++type) fast.listed[si][type] = sets.of[si][type];
  firstpass(&fast);
  resetframe(&slow, &b->pos, &b->lists, b->side);
  resetsquaremaps(&walked);
  for (i32 sq = 0; sq < 64; ++sq) {
    const i32 code = b->pos[sq];
    if (code != 0)
      firstpasspiecebywalk(&slow, &walked, sq, code > 0 ? white : black, code > 0 ? code : -code);
  }
  EXPECT_TRUE(sameframe(&fast, &slow, &walked)) << fenof(*b);
  settlemaps(&fast.maps);
  EXPECT_TRUE(samesettled(&fast, &walked)) << fenof(*b);
}

TEST(FirstPassAgainstWalk, AllPiecesAtOnce) {
  prepareevaluation();
  eachsuiteboard([](Board* b) {
    comparewholefirstpass(b);
    return 0;
  });
}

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
  const int compared = eachsuiteboard(comparepieces);
  EXPECT_GT(compared, 3000);
}

// Both ways of the second pass on the maps of the first, each with the
// weights the full evaluation fixed: the kinds over the piece sets, their
// pending steps played in the listing's order at the end, against the
// listing's order with each piece's steps played at once.
void comparesecondpass(Board* b) {
  evaluatefully(b);
  const i32 pawnPhase = evalFrame.pawnPhase;
  const i32 kingWeight = evalFrame.kingWeight;
  static EvalFrame fast;
  static EvalFrame slow;
  PieceListing listing;
  PieceSets sets;
  listpieces(&b->pos, &b->lists, &listing, &sets);
  EvalState state[2];
  for (EvalFrame* f : {&fast, &slow}) {
    resetframe(f, &b->pos, &b->lists, b->side);
    for (i32 si = 0; si < 2; ++si)
      for (i32 type = 0; type < 7; ++type) f->listed[si][type] = sets.of[si][type];
    firstpass(f);
    settlemaps(&f->maps);
    f->pawnPhase = pawnPhase;
    f->kingWeight = kingWeight;
    if (f == &fast) {
      secondpass(f, listing);
    } else {
      secondpassinorder(f, listing);
    }
    state[f == &fast ? 0 : 1] = evalState;
  }
  EXPECT_TRUE(samesecondpass(&fast, &slow)) << fenof(*b);
  for (i32 si = 0; si < 2; ++si)
    EXPECT_EQ(state[0].positionalScore[si], state[1].positionalScore[si]) << fenof(*b);
}

TEST(SecondPassAgainstListingOrder, SuitePositions) {
  prepareevaluation();
  eachsuiteboard([](Board* b) {
    comparesecondpass(b);
    return 0;
  });
}

}  // namespace
}  // namespace talvik::test
