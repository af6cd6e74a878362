// The program under an X-/WinBoard interface: the forms of its own moves and
// of the opponent's, the quiet console, and game ends that leave the
// decision to the interface.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "frontend/expected_text.h"
#include "frontend/run_program.h"

namespace talvik::testing {
namespace {

const std::string exiting = "exiting...\n";
// A coordinate move text: four characters and a blank or a promotion letter.
const std::string moveText = "[a-h][1-8][a-h][1-8][ nbrq]";

// Pondering off and 'move now' on, so that a search ends as soon as the
// next scripted word is waiting.
ProgramRun xboard(const std::string& input) {
  return runprogram({"-xboard", "-easy", "-mvnw", "-nobk"}, input);
}

TEST(XboardMoves, TheProgramsReplyAlwaysCarriesTheDots) {
  const ProgramRun run = xboard("e4\nquit\n");
  const std::regex expected("Talvik Version 4\\.14\nnew game\n  1\\. e2e4 \n  1\\. \\.\\.\\. (" +
                            moveText + ")\nMy move is: \\1\nexiting\\.\\.\\.\n");
  EXPECT_TRUE(std::regex_match(run.output, expected)) << run.output;
}

TEST(XboardMoves, PlayingWhiteAfterBlack) {
  // With Black to move, white makes the program take White and wait for
  // Black's move; its reply is move 2, again with the dots.
  const ProgramRun run = xboard("force\ne4\nwhite\ne5\nquit\n");
  const std::regex expected("Talvik Version 4\\.14\nnew game\n  1\\. e2e4 \n  1\\. e7e5 \n"
                            "  2\\. \\.\\.\\. (" + moveText + ")\nMy move is: \\1\nexiting\\.\\.\\.\n");
  EXPECT_TRUE(std::regex_match(run.output, expected)) << run.output;
}

TEST(XboardMoves, BlackAndWhiteDoTheSame) {
  const ProgramRun white = xboard("force\ne4\nwhite\nhelp\nquit\n");
  const ProgramRun black = xboard("force\ne4\nblack\nhelp\nquit\n");
  EXPECT_EQ(white.output, black.output);
  EXPECT_NE(white.output.find("=0 disable computer"), std::string::npos);
}

TEST(XboardMoves, GoMovesForTheSideToMove) {
  const ProgramRun run = xboard("go\nquit\n");
  const std::regex expected("Talvik Version 4\\.14\nnew game\n  1\\. \\.\\.\\. (" + moveText +
                            ")\nMy move is: \\1\nexiting\\.\\.\\.\n");
  EXPECT_TRUE(std::regex_match(run.output, expected)) << run.output;
}

TEST(XboardMoves, SwitchIsPrintedInBothModes) {
  const ProgramRun run = xboard("force\ne4\nsw\nquit\n");
  EXPECT_TRUE(run.output.starts_with(bannertext() + "  1. e2e4 \n  1. switch\n  1. ... "))
      << run.output;
}

TEST(ConsoleMoves, TheProgramAsWhiteHasNoDots) {
  const ProgramRun run = runprogram({"-mvnw", "-nobk"}, "go\nquit\n");
  EXPECT_TRUE(std::regex_search(run.output, std::regex("\n  1\\. " + moveText + "\nexiting")))
      << run.output;
}

TEST(ConsoleMoves, TheProgramAsBlackHasDots) {
  const ProgramRun run = runprogram({"-mvnw", "-nobk"}, "d4\nquit\n");
  EXPECT_TRUE(run.output.starts_with(bannertext() + "  1. d2d4 \n"));
  EXPECT_TRUE(std::regex_search(run.output, std::regex("\n  1\\. \\.\\.\\. " + moveText +
                                                       "\nexiting")))
      << run.output;
  EXPECT_EQ(run.output.find("My move is"), std::string::npos);
}

TEST(XboardGameEnd, RepetitionIsAnnouncedAndPlayGoesOn) {
  const ProgramRun run =
      xboard("force\nNf3\nNf6\nNg1\nNg8\nNf3\nNf6\nNg1\nNg8\nNc3\nquit\n");
  EXPECT_EQ(run.output, bannertext() +
                            "  1. g1f3 \n  1. g8f6 \n  2. f3g1 \n  2. f6g8 \n"
                            "  3. g1f3 \n  3. g8f6 \n  4. f3g1 \n  4. f6g8 \n"
                            "1/2-1/2 {Draw by repetition}\n  5. b1c3 \n" +
                            exiting);
}

TEST(XboardGameEnd, MateStopsTheProgramAndIsRepeated) {
  const ProgramRun run = xboard("force\nf3\ne5\ng4\nQh4\ngo\ne4\nquit\n");
  EXPECT_EQ(run.output, bannertext() + "  1. f2f3 \n  1. e7e5 \n  2. g2g4 \n  2. d8h4 \n" +
                            "0-1 {Black mates}\n" + "0-1 {Black mates}\n" +
                            "Error (unknown command): e4\n" + exiting);
}

TEST(XboardGameEnd, ResultStopsTheProgram) {
  // After result the program plays neither side: e4 and e5 are both read.
  const ProgramRun run = xboard("result 1/2-1/2 {agreed}\ne4\ne5\nquit\n");
  EXPECT_EQ(run.output, bannertext() + "  1. e2e4 \n  1. e7e5 \n" + exiting);
}

TEST(XboardGameEnd, NewGameAfterAGame) {
  const ProgramRun run = xboard("force\ne4\nnew\nforce\nd4\nquit\n");
  EXPECT_EQ(run.output,
            bannertext() + "  1. e2e4 \n" + bannertext() + "  1. d2d4 \n" + exiting);
}

}  // namespace
}  // namespace talvik::testing
