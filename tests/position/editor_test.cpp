// The position editor: the editing words, the tidying of castling rights and
// the en-passant slot, the console dialogue read through the word reader,
// and the start of the game from the edited position.
#include "frontend/editdialogue.h"
#include "position/editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "board.h"
#include "expected_text.h"
#include "frontend/input.h"

namespace talvik::test {
namespace {

Position startposition() {
  Position p;
  initboard(&p);
  return p;
}

// Stops at 64 because the slots after the squares hold castling rights and the like, not pieces.
i32 countpieces(const Position& p) {
  i32 count = 0;
  for (i32 i = 0; i < 64; ++i) count += p[i] != 0;
  return count;
}

TEST(EditWords, TheInterfaceExample) {
  Position p = startposition();
  // applyeditword keeps the colour being placed here between words: "c" switches it, which is why
  // the second king comes out black.
  i32 colour = white;
  for (const char* word : {"#", "Ke1", "Pe2", "c", "Ke8"}) {
    EXPECT_TRUE(applyeditword(word, &colour, &p)) << word;
  }
  // A false result means the word ended the edit, not that it failed.
  EXPECT_FALSE(applyeditword(".", &colour, &p));
  EXPECT_EQ(countpieces(p), 3);
  EXPECT_EQ(p.at(4, 0), king);
  EXPECT_EQ(p.at(4, 1), pawn);
  EXPECT_EQ(p.at(4, 7), -king);
  EXPECT_EQ(colour, black);
}

// Every editing word keeps the piece bitboards with the board: a piece put
// over another, a square emptied, the board cleared.
TEST(EditWords, KeepThePieceBitboards) {
  Position p = startposition();
  i32 colour = white;
  // The words act on one position in turn. The white queen put on e2 is later replaced by a black
  // knight, so a leftover bit of either the old piece or the old colour would show.
  for (const char* word : {"Qe2", "xd1", "c", "Ne2", "Pa1", "xh8", "#", "Ke1", "c", "Ke8", "Rh8"}) {
    ASSERT_TRUE(applyeditword(word, &colour, &p)) << word;
    // Rebuilding from the squares gives the reference; p itself keeps the bitboards that the words
    // maintained.
    Position fromBoard = p;
    buildbitboards(&fromBoard);
    for (i32 si = 0; si < 2; ++si)
      for (i32 type = 0; type <= king; ++type)
        EXPECT_EQ(p.pieceBits[si][type], fromBoard.pieceBits[si][type])
            << word << " side index " << si << " type " << type;
  }
}

TEST(EditWords, EachLetterAndTheSquaresOfOddWords) {
  struct WordCase {
    const char* word;
    i32 colour;
    i32 file;
    i32 rank;
    i32 code;  // on (file, rank) afterwards
  };
  // File and rank fall back separately: "Qz5" loses only its file and lands on a5, "Qc9" only its
  // rank and lands on c1. Characters after the third are ignored, as in "xd8extra".
  constexpr WordCase cases[] = {
      {"Nd4", white, 3, 3, knight}, {"Bh8", black, 7, 7, -bishop}, {"Rc6", white, 2, 5, rook},
      {"Qa1", black, 0, 0, -queen}, {"Pb2", white, 1, 1, pawn},    {"xe1", white, 4, 0, 0},
      {"Qz5", white, 0, 4, queen},  // a file letter out of range counts as file a
      {"Qc9", white, 2, 0, queen},  // and a rank digit out of range as rank 1
      {"Q", white, 0, 0, queen},    // nothing after the letter: a1
      {"Qc", white, 2, 0, queen},   {"xd8extra", white, 3, 7, 0},
  };
  for (const WordCase& c : cases) {
    Position p = startposition();
    i32 colour = c.colour;
    ASSERT_TRUE(applyeditword(c.word, &colour, &p)) << c.word;
    EXPECT_EQ(p.at(c.file, c.rank), c.code) << c.word;
    EXPECT_EQ(colour, c.colour) << c.word;
  }
}

TEST(EditWords, AnyOtherFirstCharacterEndsTheEdit) {
  // Case matters: pieces are capitals while "c" and "x" are small, so "k", "p", "C" and "X" all
  // end the edit.
  for (const char* word : {".", "", "k", "p", "e4", "quit", "C", "X", "1"}) {
    Position p = startposition();
    const Position before = p;
    i32 colour = white;
    EXPECT_FALSE(applyeditword(word, &colour, &p)) << word;
    EXPECT_EQ(p, before) << word;
  }
}

TEST(EditWords, HashEmptiesTheBoardOnly) {
  Position p = startposition();
  i32 colour = black;
  ASSERT_TRUE(applyeditword("#", &colour, &p));
  EXPECT_EQ(countpieces(p), 0);
  // The rights stay at 3 although no rook is left. They fit the board again only after tidyedit.
  EXPECT_EQ(p[slotWhiteCastle], 3);
  EXPECT_EQ(p.sidetomove(), white);
  EXPECT_EQ(colour, black);
}

TEST(TidyEdit, CastlingRightsFollowTheRooks) {
  struct RookCase {
    i32 file;
    i32 rank;  // the rook taken away
    i32 whiteRights;
    i32 blackRights;
  };
  // Bit 1 is the king side and bit 2 the queen side: without the h1 rook White's 3 becomes 2,
  // without the a1 rook it becomes 1, and the other side's rights are untouched.
  constexpr RookCase cases[] = {{7, 0, 2, 3}, {0, 0, 1, 3}, {7, 7, 3, 2}, {0, 7, 3, 1}};
  for (const RookCase& c : cases) {
    Position p = startposition();
    p.at(c.file, c.rank) = 0;
    tidyedit(&p);
    EXPECT_EQ(p[slotWhiteCastle], c.whiteRights) << c.file << c.rank;
    EXPECT_EQ(p[slotBlackCastle], c.blackRights) << c.file << c.rank;
  }
}

TEST(TidyEdit, TheEnPassantSlotStaysOnlyWithItsDoubleStep) {
  const char* afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";
  struct SlotCase {
    const char* name;
    i32 file;
    i32 rank;
    i32 code;  // put on (file, rank)
    i32 side;  // side to move after the edit
    i32 slot;  // en-passant slot after tidying
  };
  // The slot is the file index plus one, so the e-pawn's double step gives 4 + 1 = 5. It survives
  // only if the pawn stands on e4, both e3 and e2 are empty and Black is to move. Cases that need
  // no edit write 0 to a5, which is empty already.
  constexpr SlotCase cases[] = {
      {"untouched", 0, 4, 0, black, 5},
      {"pawn removed", 4, 3, 0, black, 0},
      {"pawn turned into a knight", 4, 3, knight, black, 0},
      {"pawn turned Black", 4, 3, -pawn, black, 0},
      {"square passed over filled", 4, 2, knight, black, 0},
      {"start square filled", 4, 1, bishop, black, 0},
      {"the double-stepping side to move", 0, 4, 0, white, 0},
  };
  for (const SlotCase& c : cases) {
    Position p = positionfromfen(afterE4);
    p.at(c.file, c.rank) = c.code;
    p.sidetomove() = c.side;
    tidyedit(&p);
    EXPECT_EQ(p.enpassant(), c.slot) << c.name;
  }
}

TEST(TidyEdit, SlotsBeyondTheirRangeAreDropped) {
  // 9 and -9 lie just past the files 1 to 8. The last value is the lowest that can still be
  // negated in an i32 without overflow.
  for (const i32 slot : {9, -9, 100, -2147483647}) {
    Position p = startposition();
    p.enpassant() = slot;
    tidyedit(&p);
    EXPECT_EQ(p.enpassant(), 0) << slot;
  }
}

// The word reader fed from a pipe holding the answers.
class Dialogue : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(ends), 0); }
  void TearDown() override {
    // Points the word reader back at standard input, so it does not keep a closed descriptor after
    // the test.
    close(ends[0]);
    resetinput(0);
  }
  void answer(const std::string& text) {
    // All the answers are written before anything reads them, which works in one thread only while
    // the text fits into the pipe's buffer.
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // Closing the write end gives the reader an end of input after the last answer; otherwise it
    // would wait for more.
    close(ends[1]);
    resetinput(ends[0]);
  }
  // The dialogue's output without the board diagrams.
  std::string run(Position* p) {
    testing::internal::CaptureStdout();
    editconsole(p, 1);
    std::string output = testing::internal::GetCapturedStdout();
    std::string prompts;
    // Goes through the output line by line. A last line without a newline is taken up to the end,
    // and at then moves to the end to stop the loop.
    for (size_t at = 0; at < output.size();) {
      const size_t end = output.find('\n', at);
      const std::string line = output.substr(at, end == std::string::npos ? end : end - at);
      if (line.starts_with("enter") || line.starts_with("White or")) prompts += line + "|";
      at = end == std::string::npos ? output.size() : end + 1;
    }
    return prompts;
  }
  int ends[2];
};

TEST_F(Dialogue, RowZeroAtOnceKeepsTheStartPosition) {
  // Row 0 ends the entry of ranks. The next answers are White's rights, Black's rights and the
  // side to move, where -1 would be Black.
  answer("0 3 3 1\n");
  Position p = startposition();
  EXPECT_EQ(run(&p), rowPrompt + castlePrompts + "|");
  EXPECT_EQ(p, startposition());
}

TEST_F(Dialogue, ARankIsEnteredAndTheBoardShownAgain) {
  // The last of the eight values is for the h-file, so this rank 1 differs from the start position
  // only in the missing h1 rook.
  answer("1 4 2 3 5 6 3 2 0\n0 3 3 -1\n");
  Position p = startposition();
  EXPECT_EQ(run(&p), rowPrompt + valuesPrompt + "|" + rowPrompt + castlePrompts + "|");
  EXPECT_EQ(p.at(7, 0), 0);
  EXPECT_EQ(p[slotWhiteCastle], 3);  // masked only when the edit ends
  EXPECT_EQ(p.sidetomove(), black);
}

TEST_F(Dialogue, AnswersOutOfRangeChangeNothing) {
  // On rank 8 the values 7, -7 and 9 are refused and leave a8, b8 and g8 alone, the four zeros
  // clear c8 to f8, and -1 puts a black pawn on h8. Row 9 ends the entry as 0 does, and 4, -1 and
  // 5 are then refused as rights and side.
  answer("8 7 -7 0 0 0 0 9 -1\n9\n4 -1 5\n");
  Position p = startposition();
  run(&p);
  Position expected = startposition();
  for (i32 file = 2; file < 6; ++file) expected.at(file, 7) = 0;
  expected.at(7, 7) = -pawn;
  EXPECT_EQ(p, expected);
}

TEST_F(Dialogue, WordsThatAreNoNumbersEndTheDialogueAndStayUnread) {
  answer("2 1 1 x 1 1\nquit\n");
  Position p = startposition();
  // The castling prompts still appear after the bad word, but they take nothing from the input.
  EXPECT_EQ(run(&p), rowPrompt + valuesPrompt + "|" + rowPrompt + castlePrompts + "|");
  Position expected = startposition();
  EXPECT_EQ(p, expected);  // rank 2 held pawns on a2 and b2 already
  char word[inputWordSize];
  ASSERT_TRUE(readword(word));
  EXPECT_STREQ(word, "x");
}

TEST_F(Dialogue, TheEndOfInputEndsTheDialogue) {
  // Rank 3 is empty at the start, so the two zeros change nothing, and the missing newline makes
  // the end of input close the last word.
  answer("3 0 0");
  Position p = startposition();
  run(&p);
  EXPECT_EQ(p, startposition());
}

class FinishEdit : public testing::Test {
 protected:
  std::unique_ptr<Game> g = std::make_unique<Game>();
};

TEST_F(FinishEdit, StartsTheGameFromTheEditedPosition) {
  // Leftovers of an earlier game, which finishedit must reset.
  g->gamePlies = 17;
  g->history.keyHistoryCount = 17;
  g->history.halfmoveClock = 9;
  Position p = positionfromfen("4k3/8/8/8/8/8/8/R3K2R b KQ -");
  p.at(7, 0) = 0;  // the h1 rook leaves: only the queen-side right stays
  ASSERT_EQ(finishedit(&p, g.get()), 1);
  EXPECT_EQ(g->gamePlies, 0);
  EXPECT_EQ(g->gameRecord[0].fromFile, -1);
  EXPECT_EQ(g->history.keyHistoryCount, 0);
  EXPECT_EQ(g->history.halfmoveClock, 0);
  EXPECT_EQ(g->sideToMove, black);
  // The position goes through tidyedit's rules on the way in: the FEN gave 3, and losing the h1
  // rook leaves 2.
  EXPECT_EQ(g->position[slotWhiteCastle], 2);
  EXPECT_EQ(g->editedStart, g->position);
  EXPECT_EQ(g->editedStart.sidetomove(), black);
  // The starting position's key sits in entry 0 while the count is still 0. It is taken after the
  // tidying, so it matches the reduced rights.
  EXPECT_EQ(g->history.keyHistory[0], computekey(&g->position));
  const char* what = "";
  EXPECT_EQ(positionok(&g->position, &g->lists, &g->map, &g->key, &g->material, &what), 1) << what;
}

TEST_F(FinishEdit, InvalidPositionsLeaveTheGameAlone) {
  struct InvalidCase {
    const char* name;
    i32 file;
    i32 rank;
    i32 code;
  };
  // Each case changes one square of a valid position with two kings. In the last one the queen on
  // e7 attacks the king on e8 with White to move, so White could capture the king.
  constexpr InvalidCase cases[] = {
      {"second White king", 3, 3, king},
      {"White pawn on rank 8", 0, 7, pawn},
      {"Black pawn on rank 1", 0, 0, -pawn},
      {"no Black king", 4, 7, 0},
      {"Black in check with White to move", 4, 6, queen},
  };
  for (const InvalidCase& c : cases) {
    Position p = positionfromfen("4k3/8/8/8/8/8/8/4K3 w - -");
    p.at(c.file, c.rank) = c.code;
    // A non-zero mark: a refused edit that had already begun to reset the game would turn it to 0.
    g->gamePlies = 5;
    EXPECT_EQ(finishedit(&p, g.get()), 0) << c.name;
    EXPECT_EQ(g->gamePlies, 5) << c.name;
  }
}

}  // namespace
}  // namespace talvik::test
