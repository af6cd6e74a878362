// Move generation and the legal list, in their fixed order.
#include <gtest/gtest.h>

#include <algorithm>

#include "board.h"

namespace talvik::test {
namespace {

using Texts = std::vector<std::string>;

bool contains(const Texts& texts, const std::string& t) {
  return std::find(texts.begin(), texts.end(), t) != texts.end();
}

Texts from(const Texts& texts, const std::string& square) {
  Texts out;
  for (const std::string& t : texts)
    if (t.compare(0, 2, square) == 0) out.push_back(t);
  return out;
}

TEST(LegalMoves, StartPositionInGenerationOrder) {
  Board b = startboard();
  EXPECT_EQ(legaltexts(&b), (Texts{"h2h3", "h2h4", "g2g3", "g2g4", "g1f3", "g1h3", "f2f3",
                                   "f2f4", "e2e3", "e2e4", "d2d3", "d2d4", "c2c3", "c2c4",
                                   "b2b3", "b2b4", "b1a3", "b1c3", "a2a3", "a2a4"}));
}

TEST(LegalMoves, PromotionOrderOfPushAndTheTwoCaptures) {
  Board b = boardfromfen("r1r1k3/1P6/8/8/8/8/8/4K3 w - -");
  EXPECT_EQ(from(legaltexts(&b), "b7"),
            (Texts{"b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7a8q", "b7a8r", "b7a8b", "b7a8n", "b7c8n",
                   "b7c8b", "b7c8r", "b7c8q"}));
}

TEST(LegalMoves, PieceOrderFollowsEntriesFromTheHighestDown) {
  // Entries: b1 knight 1, d4 queen 2, e1 king 3; rays of the queen in order
  // up-right, down-right, down-left, up-left, right, down, left, up.
  Board b = boardfromfen("4k3/8/8/8/3Q4/8/8/1N2K3 w - -");
  const Texts texts = legaltexts(&b);
  EXPECT_EQ(texts.front(), "e1d1");
  EXPECT_EQ(from(texts, "b1"), (Texts{"b1a3", "b1c3", "b1d2"}));
  const Texts queen = from(texts, "d4");
  ASSERT_GE(queen.size(), 4u);
  EXPECT_EQ(queen[0], "d4e5");
  EXPECT_EQ(queen[4], "d4e3");
  EXPECT_EQ(texts.back(), "b1d2");
}

TEST(LegalMoves, CapturesOnlyModeKeepsPromotionsAndEnPassant) {
  Board b = boardfromfen("4k3/1P6/8/2pP4/8/8/4P3/4K2R w K c6");
  const Position before = b.pos;
  EXPECT_EQ(legaltexts(&b, -1), (Texts{"d5c6", "b7b8q", "b7b8r", "b7b8b", "b7b8n"}));
  EXPECT_EQ(b.pos, before);
  const Texts all = legaltexts(&b);
  EXPECT_TRUE(contains(all, "e1g1"));
  EXPECT_TRUE(contains(all, "e2e4"));
  EXPECT_TRUE(contains(all, "d5c6"));
}

struct CastlingCase {
  const char* fen;
  bool kingSide;
  bool queenSide;
};

class Castling : public testing::TestWithParam<CastlingCase> {};

TEST_P(Castling, OnlyWhenLegal) {
  Board b = boardfromfen(GetParam().fen);
  const Texts texts = legaltexts(&b);
  const bool white = b.side == talvik::white;
  EXPECT_EQ(contains(texts, white ? "e1g1" : "e8g8"), GetParam().kingSide);
  EXPECT_EQ(contains(texts, white ? "e1c1" : "e8c8"), GetParam().queenSide);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Castling,
    testing::Values(CastlingCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", true, true},
                    CastlingCase{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", true, true},
                    // in check
                    CastlingCase{"4k3/4r3/8/8/8/8/8/R3K2R w KQ -", false, false},
                    // passed-over square attacked
                    CastlingCase{"4k3/5r2/8/8/8/8/8/R3K2R w KQ -", false, true},
                    CastlingCase{"4k3/3r4/8/8/8/8/8/R3K2R w KQ -", true, false},
                    // destination attacked
                    CastlingCase{"4k3/6r1/8/8/8/8/8/R3K2R w KQ -", false, true},
                    CastlingCase{"4k3/2r5/8/8/8/8/8/R3K2R w KQ -", true, false},
                    // the b-file square must be empty, but may be attacked
                    CastlingCase{"4k3/8/8/8/8/8/8/RN2K2R w KQ -", true, false},
                    CastlingCase{"4k3/1r6/8/8/8/8/8/R3K2R w KQ -", true, true},
                    // rights without the rook are masked on reading
                    CastlingCase{"4k3/8/8/8/8/8/8/4K2R w KQ -", true, false},
                    // the king must stand on its start square
                    CastlingCase{"4k3/8/8/8/8/8/8/R4K1R w KQ -", false, false},
                    // no rights
                    CastlingCase{"4k3/8/8/8/8/8/8/R3K2R w - -", false, false}));

TEST(LegalMoves, MateAndStalemateGiveNoMoveAndLeaveThePosition) {
  // Back-rank mate, stalemate, and a mate with every castling right still set.
  for (const char* fen : {"R5k1/5ppp/8/8/8/8/8/6K1 b - -", "7k/5Q2/6K1/8/8/8/8/8 b - -",
                          "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -"}) {
    Board b = boardfromfen(fen);
    const Position before = b.pos;
    MoveList list;
    EXPECT_EQ(legalmoves(b.side, &list, &b.pos, 0), -1) << fen;
    EXPECT_EQ(b.pos, before) << fen;
  }
}

TEST(GenMoves, PinnedPieceMovesAreRemovedByTheLegalList) {
  Board b = boardfromfen("4k3/4r3/8/8/8/8/4B3/4K3 w - -");
  MoveList list;
  const i32 last = genmoves(white, &list, &b.pos, &b.lists, 0);
  i32 bishopMoves = 0;
  for (i32 i = 0; i <= last; ++i) bishopMoves += list[i].fromFile == 4 && list[i].fromRank == 1;
  EXPECT_EQ(bishopMoves, 9);
  EXPECT_TRUE(from(legaltexts(&b), "e2").empty());
}

TEST(GenMoves, KingStepsAreLegalEvenAlongTheCheckingLine) {
  // Lifting the king: f1 is attacked through e1's square by the rook on a1.
  Board b = boardfromfen("4k3/8/8/8/8/8/8/r3K3 w - -");
  const Texts texts = legaltexts(&b);
  EXPECT_FALSE(contains(texts, "e1f1"));
  EXPECT_FALSE(contains(texts, "e1d1"));
  EXPECT_TRUE(contains(texts, "e1e2"));
}

}  // namespace
}  // namespace talvik::test
