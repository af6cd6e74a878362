// The end-of-game rules on positions set up directly in the game record.
#include <gtest/gtest.h>

#include <string>

#include "eval/eval.h"
#include "expected_text.h"
#include "frontend/record.h"
#include "position/fen.h"

namespace talvik::test {
namespace {

class GameEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    initkeys();
    fillmaterialtable();
  }
  void SetUp() override {
    game = Game{};
    settings = Settings{};
    settings.opponentSide = white;
  }
  // Sets the game up from FEN text, as a loaded position would be.
  void setup(const char* fen) {
    const char* fault = nullptr;
    ASSERT_EQ(readfen(fen, &game.editedStart, &fault), 1) << fen << ": " << fault;
    game.gamePlies = 0;
    game.gameRecord[0].fromFile = -1;
    returntogamestart();
  }
  std::string examine() {
    ::testing::internal::CaptureStdout();
    examineposition();
    return ::testing::internal::GetCapturedStdout();
  }
  // Plays a coordinate move through the record.
  void play(const char* text) {
    game.lastIndex = legalmoves(game.sideToMove, &game.legal, &game.position, 0);
    const i32 index =
        parsemove(text, game.sideToMove, &game.position, &game.legal, game.lastIndex);
    ASSERT_GE(index, 0) << text;
    game.currentMove = game.legal[index];
    recordmove();
  }
};

struct MaterialCase {
  const char* fen;
  bool draw;
};

class MaterialRule : public GameEnd, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(MaterialRule, BareKingAgainstAtMostOneMinorPiece) {
  setup(GetParam().fen);
  const std::string draw = "1/2-1/2 {Neither player has mating material}\n";
  EXPECT_EQ(examine(), GetParam().draw ? draw : "") << GetParam().fen;
  EXPECT_EQ(game.lastIndex == -1, GetParam().draw);
  EXPECT_EQ(settings.opponentSide, GetParam().draw ? 0 : white);
}

INSTANTIATE_TEST_SUITE_P(Positions, MaterialRule,
                         ::testing::Values(MaterialCase{"8/8/4k3/8/8/3K4/8/8 w - -", true},
                                           MaterialCase{"8/8/4k3/8/8/3KB3/8/8 w - -", true},
                                           MaterialCase{"8/8/4k3/8/8/3KN3/8/8 b - -", true},
                                           MaterialCase{"8/8/4kb2/8/8/3K4/8/8 w - -", true},
                                           MaterialCase{"8/8/4kn2/8/8/3K4/8/8 b - -", true},
                                           // A bishop and a pawn: 16000.
                                           MaterialCase{"8/8/4k3/8/8/3KBP2/8/8 w - -", false},
                                           // Three pawns are 15000 too, but three pieces.
                                           MaterialCase{"8/8/4k3/8/8/2PKPP2/8/8 w - -", false},
                                           MaterialCase{"8/8/3ppk2/5p2/8/3K4/8/8 w - -", false},
                                           // A knight each: neither king is bare.
                                           MaterialCase{"8/8/4kn2/8/8/3KN3/8/8 w - -", false},
                                           MaterialCase{"8/8/4k3/8/8/3K3R/8/8 w - -", false},
                                           MaterialCase{"8/8/4k3/8/8/3KP3/8/8 w - -", false}));

TEST_F(GameEnd, MateAndStalemate) {
  setup("7k/6Q1/6K1/8/8/8/8/8 b - -");
  EXPECT_EQ(examine(), "1-0 {White mates}\n");
  EXPECT_EQ(settings.opponentSide, 0);
  settings.opponentSide = black;
  setup("8/8/8/8/8/1k6/2q5/K7 w - -");
  EXPECT_EQ(examine(), "1/2-1/2 {Stalemate}\n");
  EXPECT_EQ(settings.opponentSide, 0);
  setup("8/8/8/8/8/1k6/1q6/K7 w - -");
  EXPECT_EQ(examine(), "0-1 {Black mates}\n");
}

// The result a saved game ends with is the one the rules announce.
TEST_F(GameEnd, ResultOfTheGameAsItStands) {
  struct ResultCase {
    const char* fen;
    i32 halfmoveClock;
    const char* result;
  };
  constexpr ResultCase cases[] = {
      {"7k/6Q1/6K1/8/8/8/8/8 b - -", 0, "1-0"},       {"8/8/8/8/8/1k6/1q6/K7 w - -", 0, "0-1"},
      {"8/8/8/8/8/1k6/2q5/K7 w - -", 0, "1/2-1/2"},   {"8/8/4k3/8/8/3KN3/8/8 b - -", 0, "1/2-1/2"},
      {"8/8/4k3/8/8/3K4/7R/8 w - -", 100, "1/2-1/2"}, {"8/8/4k3/8/8/3K4/7R/8 w - -", 99, "*"},
      {"7k/6Q1/8/6K1/8/8/8/8 b - -", 0, "*"},
  };
  for (const ResultCase& c : cases) {
    setup(c.fen);
    game.history.halfmoveClock = c.halfmoveClock;
    EXPECT_STREQ(gameresult(&game), c.result) << c.fen;
  }
  setup("4k3/8/8/8/8/8/8/R3K3 w - -");
  for (int round = 0; round < 2; round++) {
    for (const char* move : {"a1a2", "e8d8", "a2a1", "d8e8"}) {
      EXPECT_STREQ(gameresult(&game), "*") << round << move;
      play(move);
    }
  }
  EXPECT_STREQ(gameresult(&game), "1/2-1/2");
}

TEST_F(GameEnd, MateIsReportedInXboardModeAndStopsThePlay) {
  settings.xboardMode = 1;
  setup("7k/6Q1/6K1/8/8/8/8/8 b - -");
  EXPECT_EQ(examine(), "1-0 {White mates}\n");
  EXPECT_EQ(settings.opponentSide, 0);
  EXPECT_EQ(game.lastIndex, -1);
}

TEST_F(GameEnd, FiftyMovesAtOneHundredPlies) {
  setup("8/8/4k3/8/8/3K4/7R/8 w - -");
  // The clock alone decides: 99 plies without a capture or pawn move are
  // not yet a draw.
  for (int clock : {0, 1, 98, 99}) {
    game.history.halfmoveClock = clock;
    EXPECT_EQ(examine(), "") << clock;
  }
  game.history.halfmoveClock = 100;
  EXPECT_EQ(examine(), fiftyMovesDraw);
  EXPECT_EQ(game.lastIndex, -1);
}

TEST_F(GameEnd, DrawsInXboardModeLeaveTheGameRunning) {
  settings.xboardMode = 1;
  setup("8/8/4k3/8/8/3KB3/8/8 w - -");
  game.history.halfmoveClock = 100;
  EXPECT_EQ(examine(),
            "1/2-1/2 {Neither player has mating material}\n"
            "1/2-1/2 {Rule of 50 moves}\n");
  EXPECT_NE(game.lastIndex, -1);
  EXPECT_EQ(settings.opponentSide, white);
}

TEST_F(GameEnd, RepetitionWithTheSameSideToMove) {
  setup("4k3/8/8/8/8/8/8/R3K3 w - -");
  const char* shuffle[] = {"a1a2", "e8d8", "a2a1", "d8e8"};
  for (int round = 0; round < 2; round++) {
    for (const char* move : shuffle) {
      EXPECT_EQ(examine(), "") << round << move;
      play(move);
    }
  }
  // The start position for the third time, White to move.
  EXPECT_EQ(examine(), "1/2-1/2 {Draw by repetition}\n");
}

TEST_F(GameEnd, RepetitionForgetsPositionsBeforeAPawnMove) {
  setup("4k3/7p/8/8/8/8/8/R3K3 w - -");
  for (const char* move : {"a1a2", "e8d8", "a2a1", "d8e8"}) play(move);
  EXPECT_EQ(examine(), "");
  for (const char* move : {"a1a2", "h7h6", "a2a1", "e8d8", "a1a2", "d8e8", "a2a1", "e8d8"}) {
    EXPECT_EQ(examine(), "") << move;
    play(move);
  }
  EXPECT_EQ(game.history.halfmoveClock, 6);
}

TEST_F(GameEnd, TheOtherSideToMoveIsAnotherPosition) {
  // The rook takes three steps to come back, so the same board returns with
  // Black to move in between.
  setup("4k3/8/8/8/8/8/8/R3K3 w - -");
  for (const char* move : {"a1a2", "e8d8", "a2b2", "d8e8", "b2b1", "e8d8", "b1a1", "d8e8"}) {
    EXPECT_EQ(examine(), "") << move;
    play(move);
  }
  EXPECT_EQ(examine(), "");
}

TEST_F(GameEnd, RepetitionWindowIsRoundedDownToAnEvenCount) {
  // The bishop's triangle brings the board back with the other side to move,
  // and the keys carry no side-to-move term: with an odd half-move clock the
  // window must still start on a position of the side to move. The third
  // occurrence with the same side to move comes at ply 24.
  setup("4k3/p7/8/8/8/8/7P/2B1K3 w - -");
  const char* bishop[] = {"c1e3", "e3d2", "d2c1"};
  const char* king[] = {"e8d8", "d8e8"};
  for (int ply = 1; ply <= 24; ply++) {
    EXPECT_EQ(examine(), "") << ply - 1 << " plies";
    play(ply % 2 == 1 ? bishop[(ply - 1) / 2 % 3] : king[(ply / 2 - 1) % 2]);
  }
  EXPECT_EQ(examine(), "1/2-1/2 {Draw by repetition}\n");
}

TEST_F(GameEnd, CapturedPiecesAreNotCounted) {
  // Knight and bishop against a bare king until the king takes the bishop:
  // the bishop's entry stays in White's list, marked as captured.
  setup("N7/8/8/8/8/3K4/8/4Bk2 b - -");
  EXPECT_EQ(examine(), "");
  play("f1e1");
  EXPECT_EQ(examine(), "1/2-1/2 {Neither player has mating material}\n");
}

}  // namespace
}  // namespace talvik::test
