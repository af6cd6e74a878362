// The order of a node's moves.
#include "search/ordering.h"

#include <gtest/gtest.h>

#include <vector>

#include "fenboard.h"
#include "platform/platform.h"
#include "position/keys.h"
#include "search/tables_board.h"

namespace talvik::test {
namespace {

using test::boardwith;
using test::movefrom;

// Checks how a node's moves get their scores and how they are then picked. The tests fill a
// NodeOrder with initorder, let ordercaptures or orderingpass write scores into it, and read the
// result by position or through selectmove, which swaps order and score together. Expected scores
// are spelled out as weights times piece values, so a changed weight shows up here. The later
// tests need a full board with lists, map and keys, and plant table entries for the position after
// a move to see how the pass uses them.
TEST(CaptureOrdering, ScoresVictimFirstThenAttackerAndPromotion) {
  const Position pos = boardwith({{"e1", king},
                                  {"e8", -king},
                                  {"d4", pawn},
                                  {"h4", queen},
                                  {"e5", -queen},
                                  {"h5", -pawn},
                                  {"b7", pawn},
                                  {"a8", -rook},
                                  {"f5", pawn},
                                  {"g5", -pawn},
                                  {"g1", knight}});
  struct Case {
    const char* move;
    std::int64_t score;
  };
  // A capture scores 128 times the victim less the attacker, so a step of 1000 in the victim
  // (128000) outweighs the attacker's whole value: pawn takes queen gives 1151000, queen takes
  // pawn 119000. A promotion adds 128 times the new piece less 128000, and a capturing promotion
  // has both parts: 639000 + 1024000 = 1663000.
  const Case cases[] = {
      {"d4e5", 128 * 9000 - 1000},     // pawn takes queen
      {"h4h5", 128 * 1000 - 9000},     // queen takes pawn
      {"b7b8q", 128 * 9000 - 128000},  // promotion to a queen
      {"b7b8n", 128 * 3000 - 128000},  // promotion to a knight
      {"b7a8q", 128 * 5000 - 1000 + 128 * 9000 - 128000},
      {"f5g6", 0},  // en passant: the to-square is empty
      {"g1f3", 0},
  };
  for (const Case& c : cases) {
    const Move m = movefrom(c.move);
    EXPECT_EQ(capturescore(&pos, &m), c.score) << c.move;
  }
}

TEST(CaptureOrdering, ScoresOnlyThePositionsBehindTheStoredMoves) {
  const Position pos = boardwith(
      {{"e1", king}, {"e8", -king}, {"d4", pawn}, {"e5", -queen}, {"h4", queen}, {"h5", -pawn}});
  MoveList moves{};
  moves[0] = movefrom("h4h5");
  moves[1] = movefrom("d4e5");
  moves[2] = movefrom("h4e4");
  NodeOrder node{};
  initorder(&node, 2);
  // One stored move holds position 0, so scoring must start at position 1; the -77 is a marker
  // that has to survive.
  node.hashCount = 1;
  node.score[0] = -77;
  ordercaptures(&pos, &moves, 2, &node);
  EXPECT_EQ(node.score[0], -77);
  EXPECT_EQ(node.score[1], 128 * 9000 - 1000);
  EXPECT_EQ(node.score[2], 0);
}

// The scoring keeps the first position's pick for the selection.
TEST(CaptureOrdering, SelectionAfterTheScoresTakesTheBestFirstThenTheRest) {
  const Position pos = boardwith(
      {{"e1", king}, {"e8", -king}, {"d4", pawn}, {"e5", -queen}, {"h4", queen}, {"h5", -pawn}});
  MoveList moves{};
  moves[0] = movefrom("h4e4");
  moves[1] = movefrom("h4h5");
  moves[2] = movefrom("h4g4");
  moves[3] = movefrom("d4e5");
  NodeOrder node{};
  initorder(&node, 3);
  ordercaptures(&pos, &moves, 3, &node);
  // The scores are 0, 119000, 0 and 1151000. The first pick swaps move 3 with move 0, and the
  // second finds move 1 already in place.
  for (i32 i = 0; i <= 3; ++i) selectmove(&node, i, 3);
  // The queen taken, the pawn taken, then the quiet two where the swaps left them.
  const i32 expected[] = {3, 1, 2, 0};
  for (i32 i = 0; i <= 3; ++i) EXPECT_EQ(node.order[i], expected[i]) << i;
}

// The bonus is 4096 * (bound - gamma + 9000). With gamma 1, a bound of -8998 leaves 4096 * 1,
// -8999 leaves zero and -9001 gives 4096 * -2.
TEST(ReplyBonus, StaysPositiveWhileTheBoundIsWithin9000BelowGamma) {
  EXPECT_EQ(replybonus(1, 1), 4096 * 9000);
  EXPECT_GT(replybonus(-8998, 1), 0);
  EXPECT_EQ(replybonus(-8999, 1), 0);
  EXPECT_LT(replybonus(-9001, 1), 0);
  // Mate bounds are far outside 32 bits once weighted.
  EXPECT_EQ(replybonus(48 - 1000000, 1), std::int64_t{4096} * (48 - 1000000 - 1 + 9000));
  EXPECT_EQ(replybonus(1000000 - 48, -1), std::int64_t{4096} * (1000000 - 48 + 1 + 9000));
}

TEST(LazySelection, BringsTheBestScoreForwardFirstOnTies) {
  NodeOrder node{};
  initorder(&node, 4);
  const std::int64_t scores[] = {5, 9, 3, 9, 7};
  for (i32 i = 0; i < 5; ++i) node.score[i] = scores[i];
  selectmove(&node, 0, 4);
  EXPECT_EQ(node.order[0], 1);
  EXPECT_EQ(node.score[0], 9);
  EXPECT_EQ(node.order[1], 0);  // swapped, not shifted
  EXPECT_EQ(node.score[1], 5);
  // The places now hold scores 9, 5, 3, 9, 7. Taking the second 9 sends move 0 to place 3, and the
  // next pick swaps move 2 with move 4, which leaves the order 1, 3, 4, 0, 2.
  selectmove(&node, 1, 4);
  EXPECT_EQ(node.order[1], 3);
  EXPECT_EQ(node.score[1], 9);
  selectmove(&node, 2, 4);
  EXPECT_EQ(node.order[2], 4);
  selectmove(&node, 3, 4);
  EXPECT_EQ(node.order[3], 0);
  EXPECT_EQ(node.order[4], 2);
  // The last place has no rival left, so selecting it must change nothing.
  selectmove(&node, 4, 4);
  EXPECT_EQ(node.order[4], 2);
}

// A walk for one position also finds the next one's pick: after the swap the
// move that stood in front competes from the pick's old place, and on equal
// scores the earlier place comes first.
TEST(LazySelection, PicksInTurnAsASwapAfterEachWalkWould) {
  struct Case {
    std::vector<std::int64_t> scores;
    std::vector<i32> order;
  };
  // In {5, 3, 9, 5} the 9 changes places with move 0, giving order 2, 1, 0, 3. Moves 0 and 3 then
  // tie at 5, and move 0 wins from place 2. Move 1 goes to that place and loses it to move 3, so
  // the end is 2, 0, 3, 1.
  const Case cases[] = {
      {{5, 9, 5}, {1, 0, 2}},       {{5, 3, 9, 5}, {2, 0, 3, 1}},
      {{5, 5, 9}, {2, 1, 0}},       {{9, 9, 9}, {0, 1, 2}},
      {{1, 2, 3, 4}, {3, 2, 1, 0}}, {{7, -3, 7, 8, -3, 8}, {3, 5, 2, 0, 4, 1}},
  };
  for (const Case& c : cases) {
    NodeOrder node{};
    const i32 lastIndex = static_cast<i32>(c.scores.size()) - 1;
    initorder(&node, lastIndex);
    for (i32 i = 0; i <= lastIndex; ++i) node.score[i] = c.scores[i];
    for (i32 i = 0; i <= lastIndex; ++i) selectmove(&node, i, lastIndex);
    EXPECT_EQ(std::vector<i32>(node.order, node.order + lastIndex + 1), c.order)
        << "case " << (&c - cases);
  }
}

// A position read from FEN with all its derived records, a move list for
// the side to move and a small pair of tables.
class OrderingPassTest : public ::testing::Test, protected Board {
 protected:
  void SetUp() override {
    initkeys();
    ASSERT_EQ(allocatetables(&tables, 8, physicalmemory()), 1);
    cleartables(&tables);
    // Differs from the age 1 that replyentry writes, so a refreshed entry can be told from an
    // untouched one.
    tables.searchAge = 3;
  }
  void TearDown() override { releasetables(&tables); }

  // The given side replaces the one readboard set, so it must agree with the FEN. The moves are
  // generated before initorder, which needs their last index.
  void load(const char* fen, i32 moverSide) {
    const char* wrong = nullptr;
    ASSERT_EQ(readboard(fen, this, &wrong), 1) << fen << ": " << wrong;
    side = moverSide;
    lastIndex = genmoves(side, &moves, &pos, &lists, 0);
    ASSERT_GE(lastIndex, 0);
    initorder(&node, lastIndex);
  }

  // Finds the position a move holds in the current order, which is also the index of its score;
  // the index in the move list would be wrong once moves have been swapped. A missing move fails
  // the test but returns 0, so the caller still has a usable index.
  i32 at(const char* text) const {
    const Move m = movefrom(text);
    for (i32 i = 0; i <= lastIndex; ++i) {
      if (moves[node.order[i]] == m) return i;
    }
    ADD_FAILURE() << text << " not generated";
    return 0;
  }

  // The key after a move, as the pass computes it.
  HashKey keyafter(const char* text) {
    const Move m = movefrom(text);
    // Key and material are copies, so the move changes neither of the board's own; the lists and
    // the map are restored by unmakemove.
    HashKey k = key;
    Material mat = material;
    const Position saved = pos;
    // Must be read before the move is made, because the mover then stands on this square.
    const i32 captured = pos.at(m.toFile, m.toRank);
    i32 entry = 0;
    makemove(&k, side, &pos, &lists, &map, m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion,
             &mat, &entry);
    unmakemove(side, &pos, &lists, &map, m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion,
               captured, entry);
    pos = saved;
    return k;
  }

  // Writes an upper-bound entry of the child after `move`, holding the
  // reply; returns its slot.
  TableSlot* replyentry(const char* move, const char* reply, i32 pieceFrom, i32 score,
                        i32 remaining) {
    // The entry belongs to the position after the move, so its score is from the replying side's
    // view.
    const HashKey k = keyafter(move);
    TableSlot* slot = &tables.upperBoundTable[tableindex(&k, tables.hashBits)];
    const Move r = movefrom(reply);
    TableEntry e{};
    e.keyLow = k.low;
    e.keyHigh = k.high;
    e.score = score;
    e.age = 1;
    e.fromFile = static_cast<std::int8_t>(r.fromFile);
    e.fromRank = static_cast<std::int8_t>(r.fromRank);
    e.toFile = static_cast<std::int8_t>(r.toFile);
    e.toRank = static_cast<std::int8_t>(r.toRank);
    e.pieceFrom = static_cast<std::int8_t>(pieceFrom);
    // The reply is entered as going to an empty square, so this helper suits quiet replies.
    e.pieceTo = 0;
    e.remainingDepth = static_cast<std::int16_t>(remaining);
    e.ply = 16;
    writeslot(&tables, slot, e);
    return slot;
  }

  i32 ageof(const TableSlot* slot) { return readslot(&tables, slot).age; }

  i32 pass(i32 gamma, i32 remaining, i32 ply8, i32* bestPosition) {
    // The record points at the fixture's own tables and node, so scores and refreshed ages can be
    // read there after the call.
    const OrderingPass record{&tables, &history, &key,      &material, side, gamma,  remaining,
                              ply8,    &moves,   lastIndex, &node,     &pos, &lists, &map};
    return orderingpass(&record, bestPosition);
  }

  TranspositionTables tables{};
  HistoryTable history{};
  MoveList moves{};
  NodeOrder node{};
  i32 lastIndex = -1;
};

// White can take an undefended pawn with exd5, and e8d7 is then a legal reply for the planted
// entries.
constexpr const char* pawnTakesFen = "4k3/8/8/3p4/4P3/5N2/8/4K3 w - - 0 1";

TEST_F(OrderingPassTest, ScoresHistoryCapturesPromotionsAndTheMover) {
  load("r3k3/1P6/8/3p4/4P3/5N2/8/4K3 w - - 0 1", white);
  // Files and ranks count from 0, so 5, 2 is f3 and 6, 4 is g5. No other counter is set, which
  // lets f3h4 show the mover's cost of 32 times its value alone.
  history.counter[historyindex(white, knight, 5, 2, 6, 4)] = 700;  // Nf3-g5
  i32 bestPosition = -1;
  EXPECT_EQ(pass(1, 16, 8, &bestPosition), -none);
  EXPECT_EQ(bestPosition, -1);
  // Nothing defends d5: the exchange after exd5 is worth nothing to Black.
  EXPECT_EQ(node.score[at("e4d5")], 2048 * (2 * 1000) - 32 * 1000);
  EXPECT_EQ(node.score[at("f3g5")], 700 - 32 * 3000);
  EXPECT_EQ(node.score[at("f3h4")], -32 * 3000);
  EXPECT_EQ(node.score[at("e1d2")], -32 * 12000);
  EXPECT_EQ(node.score[at("b7b8q")], 4096 * 9000 - 4096000 - 32 * 1000);
  EXPECT_EQ(node.score[at("b7b8n")], 4096 * 3000 - 4096000 - 32 * 1000);
  EXPECT_EQ(node.score[at("b7a8q")], 4096 * 9000 - 4096000 + 2048 * (2 * 5000) - 32 * 1000);
}

TEST_F(OrderingPassTest, ALosingExchangeLowersACapture) {
  // d5 is defended by the pawn on c6: Nxd5 loses the knight for a pawn.
  load("4k3/8/2p5/3p4/8/4N3/8/4K3 w - - 0 1", white);
  i32 bestPosition = -1;
  pass(1, 16, 8, &bestPosition);
  // The victim counts twice, less what the opponent wins by the exchange: 2000 - 3000 = -1000.
  // With the knight's cost that makes -2048000 - 96000 = -2144000.
  EXPECT_EQ(node.score[at("e3d5")], 2048 * (2 * 1000 - 3000) - 32 * 3000);
}

TEST_F(OrderingPassTest, MovesPlacedInFrontAreProbedButNotScored) {
  load(pawnTakesFen, white);
  node.hashCount = 2;
  // With an empty history the score terms tested here are multiples of 32, so 11 and 22 cannot be
  // mistaken for computed scores.
  node.score[0] = 11;
  node.score[1] = 22;
  i32 bestPosition = -1;
  EXPECT_EQ(pass(1, 16, 8, &bestPosition), -none);
  EXPECT_EQ(node.score[0], 11);
  EXPECT_EQ(node.score[1], 22);
}

TEST_F(OrderingPassTest, AReplyBoundAboveGammaFromDeepEnoughSettlesTheNode) {
  load(pawnTakesFen, white);
  // At most -300 for Black means at least 300 for White, above gamma 1. Depth 8 just suffices: the
  // node has 16 left and the move uses 8.
  TableSlot* e = replyentry("e4d5", "e8d7", -king, -300, 8);
  i32 bestPosition = -1;
  EXPECT_EQ(pass(1, 16, 8, &bestPosition), 300);
  EXPECT_EQ(bestPosition, at("e4d5"));
  EXPECT_EQ(ageof(e), 3);

  // The node's own upper bound caps the result.
  tables.searchAge = 1;
  // Sets the age back to 1, so that the second pass has to refresh it again.
  refreshage(&tables, e, readslot(&tables, e));
  tables.searchAge = 3;
  initorder(&node, lastIndex);
  node.upperHash = 200;
  EXPECT_EQ(pass(1, 16, 8, &bestPosition), 200);
  EXPECT_EQ(ageof(e), 3);

  // At the horizon a reply of depth 0 is deep enough.
  initorder(&node, lastIndex);
  // initorder has also dropped the cap of 200, so the result is 300 again.
  replyentry("e4d5", "e8d7", -king, -300, 0);
  EXPECT_EQ(pass(1, 0, 8, &bestPosition), 300);
}

TEST_F(OrderingPassTest, AShallowOrLowReplyBoundOnlyMovesItsMoveForward) {
  load(pawnTakesFen, white);
  const i32 gamma = 1;
  const std::int64_t exd5 = 2048 * (2 * 1000) - 32 * 1000;
  struct Case {
    const char* what;
    i32 score, remaining;
    std::int64_t bonus;
  };
  // The node needs depth 8 from the reply, so 7 is too shallow although 300 beats gamma. The bonus
  // can also be negative: a reply score of 20000 gives 4096 * -11001, which pushes the capture
  // back.
  const Case cases[] = {
      {"shallow", -300, 7, 4096 * (300 - gamma + 9000)},
      {"not above gamma", 500, 40, 4096 * (-500 - gamma + 9000)},
      {"far below gamma", 20000, 40, std::int64_t{4096} * (-20000 - gamma + 9000)},
  };
  for (const Case& c : cases) {
    initorder(&node, lastIndex);
    const TableSlot* e = replyentry("e4d5", "e8d7", -king, c.score, c.remaining);
    i32 bestPosition = -1;
    EXPECT_EQ(pass(gamma, 16, 8, &bestPosition), -none) << c.what;
    EXPECT_EQ(node.score[at("e4d5")], exd5 + c.bonus) << c.what;
    EXPECT_EQ(ageof(e), 1) << c.what;
  }
  // A reply that is not Black's, or not playable, gives no bonus.
  initorder(&node, lastIndex);
  // Score and depth would settle the node, so getting -none shows that the reply is checked before
  // its bound is used.
  replyentry("e4d5", "e8e6", -king, -300, 40);  // e8e6 is no king step
  i32 bestPosition = -1;
  EXPECT_EQ(pass(gamma, 16, 8, &bestPosition), -none);
  EXPECT_EQ(node.score[at("e4d5")], exd5);
}

TEST_F(OrderingPassTest, LeavesThePositionAndItsRecordsAsTheyWere) {
  // These cover castling on both wings, en passant for either side, and promotions with and
  // without capture.
  const char* fens[] = {
      "r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1",
      "r3k2r/1P6/8/8/4Pp2/8/6p1/R3K2R b KQkq e3 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
  };
  for (const char* fen : fens) {
    const char* wrong = nullptr;
    // Read once just to learn the side to move, which load takes as an argument.
    ASSERT_EQ(readfen(fen, &pos, &wrong), 1) << fen;
    load(fen, pos.sidetomove());
    const Position before = pos;
    const PieceList listsBefore = lists;
    i32 bestPosition = -1;
    EXPECT_EQ(pass(1, 16, 8, &bestPosition), -none);
    EXPECT_EQ(pos, before) << fen;
    EXPECT_EQ(lists, listsBefore) << fen;
    // Map, key and material have no saved copy to compare with, so they are checked against the
    // position itself.
    EXPECT_EQ(positionok(&pos, &lists, &map, &key, &material, &wrong), 1) << fen << ": " << wrong;
  }
}

}  // namespace
}  // namespace talvik::test
