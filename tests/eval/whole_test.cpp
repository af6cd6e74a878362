// Whole evaluations with every term, through the evaluation entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "eval/eval.h"
#include "eval/frame.h"
#include "fixture.h"

namespace talvik::test {
namespace {

// Runs the full evaluation on fixed positions and pins its numbers at four depths: side totals
// with the final score, the sum of the terms, single piece scores and the printed trace. The
// evaluation leaves its details in the globals evalState and evalFrame, so each test must call
// evaluatefully first and read them before the next call overwrites them. Side index 1 is White
// and 0 is Black.
struct WholeCase {
  const char* name;
  const char* fen;
  i32 white;  // positional totals
  i32 black;
  // With level material this is white minus black, as after 1. e4: 3040 - 2622 = 418. Otherwise
  // more is added: the e4 pawn ending gives 1251 - 860 = 391 out of 2153. The sign does not flip
  // when Black is to move.
  i32 result;  // White-view score
};

constexpr WholeCase wholeCases[] = {
    {"start, White to move", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", 2642, 2642, 0},
    {"start, Black to move", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq", 2642, 2642, 0},
    {"1. e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq", 3040, 2622, 418},
    {"1. e4 e5 2. Nf3", "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq", 3622, 2970,
     652},
    {"Ke1 Ra1 against Ke8", "4k3/8/8/8/8/8/8/R3K3 w Q", 1059, 812, 9798},
    {"Ke1 Pe4 against Ke8, White to move", "4k3/8/8/8/4P3/8/8/4K3 w -", 1251, 860, 2153},
    {"Ke1 Pe4 against Ke8, Black to move", "4k3/8/8/8/4P3/8/8/4K3 b -", 1251, 860, 2153},
};

TEST(WholeEvaluation, Checkpoints) {
  for (const WholeCase& c : wholeCases) {
    Board b = board(c.fen);
    // A fatal check: a board without a side to move ends the whole test before it is evaluated.
    ASSERT_NE(b.side, 0) << c.name;
    EXPECT_EQ(evaluatefully(&b), c.result) << c.name;
    EXPECT_EQ(evalState.positionalScore[1], c.white) << c.name;
    EXPECT_EQ(evalState.positionalScore[0], c.black) << c.name;
  }
}

// The account of the terms adds up to the totals: no addition bypasses it.
TEST(WholeEvaluation, TermsAddUpToTheTotals) {
  for (const WholeCase& c : wholeCases) {
    Board b = board(c.fen);
    evaluatefully(&b);
    for (i32 si = 0; si < 2; ++si) {
      i32 sum = 0;
      for (i32 term = 0; term < termCount; ++term) sum += evalFrame.termScore[term][si];
      EXPECT_EQ(sum, evalState.positionalScore[si]) << c.name << " side " << si;
    }
  }
}

struct PieceCase {
  const char* name;
  const char* fen;
  const char* square;
  // Counted for the piece's owner, so Black's pieces score positive too. In the pawn race White's
  // 628 + 623 make the 1251 total of wholeCases.
  i32 score;
};

constexpr PieceCase pieceCases[] = {
    {"pawn e2 at the start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "e2", 181},
    {"king e1 at the start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "e1", 757},
    {"pawn e7 at the start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", "e7", 181},
    {"king e8 at the start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq", "e8", 757},
    {"pawn e4 racing", "4k3/8/8/8/4P3/8/8/4K3 w -", "e4", 628},
    {"White king of the race", "4k3/8/8/8/4P3/8/8/4K3 w -", "e1", 623},
    {"lone Black king of the race", "4k3/8/8/8/4P3/8/8/4K3 w -", "e8", 860},
};

TEST(WholeEvaluation, PieceScores) {
  for (const PieceCase& c : pieceCases) {
    Board b = board(c.fen);
    evaluatefully(&b);
    EXPECT_EQ(evalFrame.pieceScore[sq(c.square)], c.score) << c.name;
  }
}

}  // namespace
}  // namespace talvik::test

namespace talvik::test {
namespace {

// The trace lists every term with its two accounts and the totals.
TEST(WholeEvaluation, TracePrintsTermsAndTotals) {
  Board b = board("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq");
  evaluatefully(&b);
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  traceevaluation(&evalFrame, out);
  // The stream was just written, so it must be repositioned before it can be read.
  std::rewind(out);
  std::string text;
  // c stays an int so that EOF remains distinct from every character.
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
  std::fclose(out);
  // The blanks are part of the expectation, so a change of column width fails here.
  EXPECT_NE(text.find("total              3040     2622\n"), std::string::npos) << text;
  EXPECT_NE(text.find("king castling       730      730\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Pe4    "), std::string::npos) << text;
}

}  // namespace
}  // namespace talvik::test
