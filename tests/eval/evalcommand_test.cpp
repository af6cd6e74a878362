// ev(al) in the real program: the whole output of a scripted session.
#include <gtest/gtest.h>

#include <string>

#include "frontend/run_program.h"

namespace talvik::test {
namespace {

constexpr const char* banner = "Talvik Version 4.14\nnew game\n";

constexpr const char* rule = "\n   +---+---+---+---+---+---+---+---+";
constexpr const char* fileLetters = "\n     a   b   c   d   e   f   g   h";

// The diagram of a position in White's view. rows[0] is rank 8, files a to
// h, one character a square: the piece's letter ('@' and '*' for the
// pawns) or '-' for an empty square. Dark squares (file + rank even, a1
// dark) mark an occupied square with '.' and an empty one with " .".
std::string diagram(const char* const rows[8]) {
  std::string text = fileLetters;
  for (int row = 0; row < 8; ++row) {
    const int rank = 7 - row;
    const std::string number = std::to_string(rank + 1);
    text += rule;
    text += "\n " + number + " |";
    for (int file = 0; file < 8; ++file) {
      const char piece = rows[row][file];
      const bool dark = (file + rank) % 2 == 0;
      if (piece == '-') {
        text += dark ? " ." : "  ";
      } else {
        text += dark ? '.' : ' ';
        text += piece;
      }
      text += " |";
    }
    text += " " + number;
  }
  text += rule;
  text += fileLetters;
  text += "\n";
  return text;
}

constexpr const char* startRows[8] = {
    "rnbqkbnr", "********", "--------", "--------",
    "--------", "--------", "@@@@@@@@", "RNBQKBNR",
};

TEST(EvalCommand, StartPosition) {
  const auto run = talvik::test::runprogram({}, "ev\nqu\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, std::string(banner) + diagram(startRows) +
                            "White to move\n"
                            "- White: position=2642 material=39000 / Black: position=2642 "
                            "material=39000\n"
                            "- global evaluation for White: 0\n"
                            "exiting...\n");
}

TEST(EvalCommand, AfterE4E5Nf3) {
  constexpr const char* rows[8] = {
      "rnbqkbnr", "****-***", "--------", "----*---",
      "----@---", "-----N--", "@@@@-@@@", "RNBQKB-R",
  };
  const auto run = talvik::test::runprogram({}, "st\ne4\ne5\nNf3\nev\nqu\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, std::string(banner) +
                            "stop computer playing (human-human game type)\n"
                            "  1. e2e4 \n"
                            "  1. ... e7e5 \n"
                            "  2. g1f3 \n" +
                            diagram(rows) +
                            "  2. g1f3  is the last move\n"
                            "Black to move\n"
                            "- White: position=3622 material=39000 / Black: position=2970 "
                            "material=39000\n"
                            "- global evaluation for Black: -652\n"
                            "exiting...\n");
}

}  // namespace
}  // namespace talvik::test
