// The program under an X-/WinBoard interface: the forms of its own moves and
// of the opponent's, the quiet console, the protocol's commands, and game
// ends that leave the decision to the interface. The dialogue tests hold a
// live game over pipes the way the interface does, with pondering on.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "expected_text.h"
#include "frontend/run_program.h"
#include "frontend/xboard_dialogue.h"
#include "frontend/xboard_referee.h"

namespace talvik::test {
namespace {

// Pondering off and 'move now' on, so that a search ends as soon as the
// next scripted word is waiting.
ProgramRun xboard(const std::string& input) {
  return runprogram({"-xboard", "-easy", "-mvnw", "-nobk"}, input);
}

// As an interface starts the program: -xboard alone, so pondering is on.
ProgramRun asinterface(const std::string& input) {
  return runprogram({"-xboard", "-nobk"}, input);
}

// Whether text is a legal move in the position after the given coordinate
// moves from the start.
bool legalafter(const std::vector<std::string>& moves, const std::string& text) {
  Referee referee;
  for (const std::string& move : moves) {
    const i32 index = referee.find(move);
    if (index < 0) return false;
    referee.play(index);
  }
  return referee.find(text) >= 0;
}

TEST(XboardMoves, TheProgramsReplyAlwaysCarriesTheDots) {
  const ProgramRun run = xboard("e4\nquit\n");
  const std::regex expected(bannerPattern + "  1\\. e2e4 \n  1\\. \\.\\.\\. (" + movePattern +
                            ")\nMy move is: \\1\nexiting\\.\\.\\.\n");
  EXPECT_TRUE(std::regex_match(run.output, expected)) << run.output;
}

TEST(XboardMoves, PlayingWhiteAfterBlack) {
  // With Black to move, white makes the program take White and wait for
  // Black's move; its reply is move 2, again with the dots.
  const ProgramRun run = xboard("force\ne4\nwhite\ne5\nquit\n");
  const std::regex expected(bannerPattern +
                            "  1\\. e2e4 \n  1\\. e7e5 \n"
                            "  2\\. \\.\\.\\. (" +
                            movePattern + ")\nMy move is: \\1\nexiting\\.\\.\\.\n");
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
  const std::regex expected(bannerPattern + "  1\\. \\.\\.\\. (" + movePattern +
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
  EXPECT_TRUE(std::regex_search(run.output, std::regex("\n  1\\. " + movePattern + "\nexiting")))
      << run.output;
}

TEST(ConsoleMoves, TheProgramAsBlackHasDots) {
  const ProgramRun run = runprogram({"-mvnw", "-nobk"}, "d4\nquit\n");
  EXPECT_TRUE(run.output.starts_with(bannertext() + "  1. d2d4 \n"));
  EXPECT_TRUE(
      std::regex_search(run.output, std::regex("\n  1\\. \\.\\.\\. " + movePattern + "\nexiting")))
      << run.output;
  EXPECT_EQ(run.output.find("My move is"), std::string::npos);
}

// white and black, with either side to move: the program takes the side
// that is not to move and waits for the other side's move, then answers it.
struct SideCase {
  const char* name;
  const char* word;
  const char* before;  // moves played in force mode first
  const char* move;    // the interface's move after the word
  const char* echo;
  const char* replyNumber;
  std::vector<std::string> played;  // coordinate moves before the reply
};

class XboardSides : public ::testing::TestWithParam<SideCase> {};

TEST_P(XboardSides, TheProgramTakesTheSideNotToMove) {
  const SideCase& c = GetParam();
  const ProgramRun run =
      asinterface(std::string("force\n") + c.before + c.word + "\n" + c.move + "\nquit\n");
  const std::regex expected(bannerPattern + "((?:.*\n)*)" + std::string(c.echo) + "\n" +
                            c.replyNumber + "\\. \\.\\.\\. (" + movePattern +
                            ")\nMy move is: \\2\nexiting\\.\\.\\.\n");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(run.output, match, expected)) << run.output;
  EXPECT_TRUE(legalafter(c.played, match[2].str())) << match[2].str();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XboardSides,
    ::testing::Values(
        SideCase{"WhiteWithWhiteToMove", "white", "", "e4", "  1\\. e2e4 ", "  1", {"e2e4 "}},
        SideCase{"BlackWithWhiteToMove", "black", "", "e4", "  1\\. e2e4 ", "  1", {"e2e4 "}},
        SideCase{"WhiteWithBlackToMove",
                 "white",
                 "d4\n",
                 "d5",
                 "  1\\. d7d5 ",
                 "  2",
                 {"d2d4 ", "d7d5 "}},
        SideCase{"BlackWithBlackToMove",
                 "black",
                 "d4\n",
                 "d5",
                 "  1\\. d7d5 ",
                 "  2",
                 {"d2d4 ", "d7d5 "}}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

// The interface's move in any form the parser reads is echoed in the
// coordinate form, with its move number.
struct EchoCase {
  const char* name;
  const char* setup;  // words before the move, in force mode
  const char* move;
  const char* echo;
};

class XboardEcho : public ::testing::TestWithParam<EchoCase> {};

TEST_P(XboardEcho, InCoordinates) {
  const EchoCase& c = GetParam();
  const ProgramRun run = asinterface(std::string("force\n") + c.setup + c.move + "\nquit\n");
  EXPECT_TRUE(run.output.ends_with(std::string(c.echo) + "\n" + exiting)) << run.output;
  EXPECT_EQ(run.output.find("Error"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XboardEcho,
    ::testing::Values(
        EchoCase{"Coordinates", "", "e2e4", "  1. e2e4 "},
        EchoCase{"ShortAlgebraic", "", "Nf3", "  1. g1f3 "},
        EchoCase{"BlacksMoveNumber", "d4\n", "Nf6", "  1. g8f6 "},
        EchoCase{"Castling", "e4\ne5\nNf3\nNc6\nBc4\nBc5\n", "e1g1", "  4. e1g1 "},
        EchoCase{"CastlingWritten", "e4\ne5\nNf3\nNc6\nBc4\nBc5\n", "o-o", "  4. e1g1 "},
        EchoCase{"Promotion", "edit\n#\nKh1\nPa7\nc\nKh6\n.\n", "a7a8q", "  1. a7a8q"},
        // A knight alone cannot mate: the draw line follows the echo.
        EchoCase{"PromotionToAKnight", "edit\n#\nKh1\nPa7\nc\nKh6\n.\n", "a8=N",
                 "  1. a7a8n\n1/2-1/2 {Neither player has mating material}"}),
    [](const ::testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

TEST(XboardMoves, TheAnnouncementEndsWithABlankUnlessItPromotes) {
  // A quiet move carries the blank of its five-character text before the
  // line end; a promotion carries its letter there instead.
  const ProgramRun quiet = asinterface("go\nquit\n");
  EXPECT_TRUE(std::regex_search(quiet.output, std::regex("\nMy move is: [a-h][1-8][a-h][1-8] \n")))
      << quiet.output;
  const ProgramRun promotion = asinterface("edit\n#\nKh1\nPa7\nc\nKh6\n.\ngo\nquit\n");
  EXPECT_EQ(promotion.output, bannertext() + "  1. ... a7a8q\nMy move is: a7a8q\n" + exiting);
}

TEST(XboardCommands, TheInterfacesOwnWordsThatTheProgramDoesNotKnow) {
  // An interface opens with xboard; it asks for a move now with "?".
  const ProgramRun run = asinterface("xboard\nnew\n?\nquit\n");
  EXPECT_EQ(run.output, bannertext() + unknowncommand("xboard") + bannertext() +
                            unknowncommand("?") + exiting);
}

TEST(XboardCommands, WboardChangesNothingWithTheOption) {
  HelpValues values;
  values.xboard = 1;
  values.ponder = 1;
  const ProgramRun run = asinterface("wb\nwboard\nhelp\nquit\n");
  EXPECT_EQ(run.output, bannertext() + helpscreen(values) + exiting);
}

TEST(XboardCommands, QuietCommands) {
  // No messages for pondering, tables, the view, force, the pv toggle, the
  // clock commands and post; level prints the empty line after each number.
  const ProgramRun run = asinterface(
      "easy\nhard\nflush\ninverse\nforce\npv\ntime 30000\notim 29000\npost\nnopost\n"
      "level 40 5 0\nquit\n");
  EXPECT_EQ(run.output, bannertext() + "\n\n\n" + exiting);
}

struct LevelCase {
  const char* name;
  const char* level;
  int moves, minutes, bonus;
};

class XboardLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(XboardLevel, ThreeNumbersWithoutPrompts) {
  const LevelCase& c = GetParam();
  HelpValues values;
  values.xboard = 1;
  values.ponder = 1;
  values.moves = c.moves;
  values.minutes = c.minutes;
  values.bonus = c.bonus;
  const ProgramRun run = asinterface(std::string(c.level) + "\nhelp\nquit\n");
  EXPECT_EQ(run.output, bannertext() + "\n\n\n" + helpscreen(values) + exiting);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XboardLevel,
    ::testing::Values(LevelCase{"MovesMinutesIncrement", "level 40 5 0", 40, 5, 0},
                      LevelCase{"IncrementGame", "level 0 2 12", 0, 2, 12},
                      LevelCase{"DecimalMinutes", "level 40 2.5 0", 40, 2, 0},
                      // Interfaces write a base under a minute as 0:30.
                      LevelCase{"MinutesAndSeconds", "level 40 0:30 0", 40, 0, 0},
                      LevelCase{"MinutesAndSecondsOverAMinute", "level 30 1:30 5", 30, 1, 5}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(XboardTakeBack, RemoveFollowedByAnotherCommand) {
  // remove reads no number, so the next word stays for the loop: here ev,
  // which shows the position two plies back.
  const ProgramRun run = asinterface("force\ne4\ne5\nNf3\nNc6\nremove\nev\nquit\n");
  std::vector<std::string> ranks = startRanks;
  ranks[1] = "pppp-ppp";
  ranks[3] = "----p---";
  ranks[4] = "----P---";
  ranks[6] = "PPPP-PPP";
  EXPECT_EQ(run.output, bannertext() + "  1. e2e4 \n  1. e7e5 \n  2. g1f3 \n  2. b8c6 \n\n" +
                            diagram(ranks) + "  1. ... e7e5  is the last move\nWhite to move\n" +
                            exiting);
}

TEST(XboardTakeBack, RemoveFollowedByAMove) {
  const ProgramRun run = asinterface("force\ne4\ne5\nremove\nd4\nd5\nquit\n");
  EXPECT_EQ(run.output,
            bannertext() + "  1. e2e4 \n  1. e7e5 \n\n  1. d2d4 \n  1. d7d5 \n" + exiting);
}

TEST(XboardTakeBack, RemoveAfterTheProgramsReplyLetsTheInterfaceMoveAgain) {
  // The program keeps its side: after remove it answers the new move.
  const ProgramRun run = asinterface("e4\nremove\nd4\nquit\n");
  const std::regex expected(bannerPattern + "  1\\. e2e4 \n  1\\. \\.\\.\\. (" + movePattern +
                            ")\nMy move is: \\1\n\n  1\\. d2d4 \n  1\\. \\.\\.\\. (" +
                            movePattern + ")\nMy move is: \\2\nexiting\\.\\.\\.\n");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(run.output, match, expected)) << run.output;
  EXPECT_TRUE(legalafter({"e2e4 "}, match[1].str()));
  EXPECT_TRUE(legalafter({"d2d4 "}, match[2].str()));
}

TEST(XboardTakeBack, UndoTakesOnePly) {
  const ProgramRun run = asinterface("force\ne4\ne5\nundo\nd5\nundo\nundo\nundo\nd4\nquit\n");
  EXPECT_EQ(run.output,
            bannertext() + "  1. e2e4 \n  1. e7e5 \n  1. d7d5 \n  1. d2d4 \n" + exiting);
}

TEST(XboardTakeBack, UndoIntoTheProgramsTurnStopsItFromPlaying) {
  // After undo it is the program's turn: it plays neither side until told,
  // so the next two moves are both the interface's.
  const ProgramRun run = asinterface("e4\nundo\nc5\nNf3\nquit\n");
  const std::regex expected(bannerPattern + "  1\\. e2e4 \n  1\\. \\.\\.\\. (" + movePattern +
                            ")\nMy move is: \\1\n  1\\. c7c5 \n  2\\. g1f3 \n" +
                            "exiting\\.\\.\\.\n");
  EXPECT_TRUE(std::regex_match(run.output, expected)) << run.output;
}

TEST(XboardGameEnd, RepetitionIsAnnouncedAndPlayGoesOn) {
  const ProgramRun run = xboard("force\nNf3\nNf6\nNg1\nNg8\nNf3\nNf6\nNg1\nNg8\nNc3\nquit\n");
  EXPECT_EQ(run.output, bannertext() +
                            "  1. g1f3 \n  1. g8f6 \n  2. f3g1 \n  2. f6g8 \n"
                            "  3. g1f3 \n  3. g8f6 \n  4. f3g1 \n  4. f6g8 \n"
                            "1/2-1/2 {Draw by repetition}\n  5. b1c3 \n" +
                            exiting);
}

TEST(XboardGameEnd, TheProgramAnswersTheMoveThatRepeats) {
  // The program plays White from the seventh ply on; Black's knight going
  // home repeats the start position a third time, and White still moves.
  const ProgramRun run =
      asinterface("force\nNf3\nNf6\nNg1\nNg8\nNf3\nNf6\nNg1\nblack\nNg8\nquit\n");
  const std::regex expected(bannerPattern +
                            "  1\\. g1f3 \n  1\\. g8f6 \n  2\\. f3g1 \n  2\\. f6g8 \n"
                            "  3\\. g1f3 \n  3\\. g8f6 \n  4\\. f3g1 \n  4\\. f6g8 \n"
                            "1/2-1/2 \\{Draw by repetition\\}\n  5\\. \\.\\.\\. (" +
                            movePattern + ")\nMy move is: \\1\nexiting\\.\\.\\.\n");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(run.output, match, expected)) << run.output;
  EXPECT_TRUE(legalafter({"g1f3 ", "g8f6 ", "f3g1 ", "f6g8 ", "g1f3 ", "g8f6 ", "f3g1 ", "f6g8 "},
                         match[1].str()));
}

TEST(XboardGameEnd, MateStopsTheProgramAndIsRepeated) {
  const ProgramRun run = xboard("force\nf3\ne5\ng4\nQh4\ngo\ne4\nquit\n");
  EXPECT_EQ(run.output, bannertext() + "  1. f2f3 \n  1. e7e5 \n  2. g2g4 \n  2. d8h4 \n" +
                            "0-1 {Black mates}\n" + "0-1 {Black mates}\n" + unknowncommand("e4") +
                            exiting);
}

TEST(XboardGameEnd, ResultStopsTheProgram) {
  // After result the program plays neither side: e4 and e5 are both read.
  const ProgramRun run = xboard("result 1/2-1/2 {agreed}\ne4\ne5\nquit\n");
  EXPECT_EQ(run.output, bannertext() + "  1. e2e4 \n  1. e7e5 \n" + exiting);
}

TEST(XboardGameEnd, NewGameAfterAGame) {
  const ProgramRun run = xboard("force\ne4\nnew\nforce\nd4\nquit\n");
  EXPECT_EQ(run.output, bannertext() + "  1. e2e4 \n" + bannertext() + "  1. d2d4 \n" + exiting);
}

TEST(XboardGameEnd, AFullRecordStartsANewGame) {
  // Move numbers from 100 on fill the three places of their field; the
  // 406th ply overflows the record, and the new game that follows has the
  // program as Black again, answering the interface's first move.
  std::string input = "force\n";
  std::istringstream words(fullRecordLine);
  std::vector<std::string> moves;
  for (std::string word; words >> word;) moves.push_back(word);
  for (const std::string& move : moves) input += move + "\n";
  const ProgramRun run = asinterface(input + "e4\nquit\n");
  EXPECT_NE(run.output.find("\n 99. "), std::string::npos);
  EXPECT_NE(run.output.find("\n100. "), std::string::npos);
  const std::regex end("\n203\\. a8a7 \n406 plies played, memory overflow!\n" + bannerPattern +
                       "  1\\. e2e4 \n  1\\. \\.\\.\\. (" + movePattern +
                       ")\nMy move is: \\1\nexiting\\.\\.\\.\n$");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(run.output, match, end))
      << run.output.substr(run.output.size() - 300);
  EXPECT_TRUE(legalafter({"e2e4 "}, match[1].str()));
  EXPECT_EQ(moves.size(), 406u);
}

TEST(XboardThinking, MaskedLinesCompareExactly) {
  EXPECT_EQ(maskedthinking("7 -52 1100 881680 b1c3 "), "7 -52 T N b1c3 ");
  EXPECT_EQ(maskedthinking("2 10 0 276 e7e8q"), "2 10 T N e7e8q");
}

// Each line of a transcript with its thinking lines masked.
std::string maskedtranscript(const std::string& output) {
  std::string text;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    text += maskedthinking(output.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return text;
}

TEST(XboardThinking, WithoutTheClockTheSameGameThinksTheSame) {
  // No time control and no pondering: each search runs to the depth
  // setting whatever the input, so two runs differ at most in the masked
  // fields.
  const std::string script = "level 0 0 0\npost\ne4\nd4\nquit\n";
  const std::string first =
      maskedtranscript(runprogram({"-xboard", "-easy", "-nobk"}, script).output);
  const std::string second =
      maskedtranscript(runprogram({"-xboard", "-easy", "-nobk"}, script).output);
  EXPECT_EQ(first, second);
  // Two iterations (depths 2 and 3) for each of the program's two moves.
  const std::regex form("(^|\n)(\\d+) -?\\d+ T N " + movePattern);
  std::vector<std::string> depths;
  for (auto it = std::sregex_iterator(first.begin(), first.end(), form);
       it != std::sregex_iterator(); ++it) {
    depths.push_back((*it)[2].str());
  }
  EXPECT_EQ(depths, (std::vector<std::string>{"2", "3", "2", "3"})) << first;
}

// ---- live dialogues, pondering on ----

TEST(XboardDialogue, AGameUnderTimeControl) {
  XboardDialogue d({"-xboard", "-nobk"});
  ASSERT_TRUE(d.driver.started());
  d.expectbanner();
  d.send("xboard");
  d.expectline("Error (unknown command): xboard");
  d.newgame();
  d.send("hard");
  d.send("level 40 0.5 0");
  for (int i = 0; i < 3; i++) d.expectline("");
  d.setpost(true);
  // Under 30 seconds for 40 moves every share is the one-second minimum.
  d.maxOwnCentiseconds = 300;
  long clock = 3000;
  d.playmove("e2e4 ", clock);
  for (int i = 0; i < 6 && d.programSide != 0; i++) {
    // The interface thinks for a moment: the program ponders meanwhile, and
    // the move arriving stops its ponder search. XBoard also sends the
    // interrupt signal first to a program of the first protocol version;
    // that too only stops the search.
    d.waitforponder();
    if (i % 2 == 1) d.driver.interrupt();
    clock -= 100;
    d.playmove(d.somemove(i), clock);
  }
  ASSERT_NE(d.programSide, 0) << "the game ended early" << d.context();
  d.remove();
  clock -= 100;
  d.playmove(d.somemove(11), clock);
  // nopost: no thinking line once the ponder search under way has stopped.
  d.setpost(false);
  clock -= 100;
  d.playmove(d.somemove(12), clock);
  const int linesBefore = d.ownSearchLines + d.ponderLines;
  clock -= 100;
  d.playmove(d.somemove(13), clock);
  EXPECT_EQ(d.ownSearchLines + d.ponderLines, linesBefore);
  // The interface ends the game: both sides' moves are now the interface's.
  d.send("result 1-0 {White resigns}");
  d.programSide = 0;
  d.playmove(d.somemove(14));
  d.playmove(d.somemove(15));
  // A new game with the program as White.
  d.newgame();
  d.send("level 40 0.5 0");
  for (int i = 0; i < 3; i++) d.expectline("");
  d.send("time 3000");
  d.send("otim 3000");
  d.send("go");
  d.programSide = white;
  d.expectprogrammove();
  d.playmove(d.somemove(16), 2900);
  d.quit();
  EXPECT_GT(d.ownSearchLines, 0);
  EXPECT_GT(d.ponderLines, 0);
  EXPECT_GE(d.programMoves, 10);
}

TEST(XboardDialogue, WithoutTimeControlTheSearchStopsAtTheDepthSetting) {
  XboardDialogue d({"-xboard", "-nobk"});
  ASSERT_TRUE(d.driver.started());
  d.expectbanner();
  d.newgame();
  d.send("level 0 0 0");
  for (int i = 0; i < 3; i++) d.expectline("");
  d.setpost(true);
  // The default minimum depth of three plies: iterations 2 and 3.
  d.ownFirstDepth = 2;
  d.ownLastDepth = 3;
  d.playmove("d2d4 ", 30000);
  for (int i = 0; i < 3 && d.programSide != 0; i++) {
    d.waitforponder();
    d.playmove(d.somemove(i), 30000);
  }
  // se(t) takes two numbers without prompts, an empty line after each.
  d.send("se 4 2");
  d.expectline("");
  d.expectline("");
  d.ownLastDepth = 4;
  for (int i = 3; i < 6 && d.programSide != 0; i++) d.playmove(d.somemove(i), 30000);
  d.quit();
  EXPECT_GE(d.programMoves, 7);
}

TEST(XboardDialogue, ForceUndoAndTheSideCommands) {
  XboardDialogue d({"-xboard", "-nobk"});
  ASSERT_TRUE(d.driver.started());
  d.expectbanner();
  d.newgame();
  d.send("level 0 0 0");
  for (int i = 0; i < 3; i++) d.expectline("");
  d.setpost(true);
  d.playmove("e2e4 ", 30000);
  d.waitforponder();
  // The interface takes over both sides, as when the user sets up a line.
  d.send("force");
  d.programSide = 0;
  d.playmove(d.somemove(1));
  d.playmove(d.somemove(2));
  d.playmove(d.somemove(3));
  d.undo();
  // The interrupt signal while the program waits for a word changes
  // nothing.
  d.driver.interrupt();
  d.undo();
  // Black is to move: white gives the program White.
  d.send("white");
  d.programSide = -d.referee.side();
  d.playmove(d.somemove(4), 30000);
  d.waitforponder();
  d.playmove(d.somemove(5), 30000);
  d.send("force");
  d.programSide = 0;
  d.playmove(d.somemove(6));
  // White is to move: black gives the program Black.
  d.send("black");
  d.programSide = -d.referee.side();
  d.playmove(d.somemove(7), 30000);
  d.send("force");
  d.programSide = 0;
  d.playmove(d.somemove(8));
  // Now the program plays the side to move, and keeps it.
  d.send("go");
  d.programSide = d.referee.side();
  d.expectprogrammove();
  d.waitforponder();
  d.playmove(d.somemove(9), 30000);
  d.quit();
  EXPECT_GE(d.programMoves, 5);
}

TEST(XboardDialogue, MoveNowByTheSignalOrByAWord) {
  // With the deepest depth setting and no clock the program's search would
  // not end by itself; the signal makes it play its best move so far, the
  // way an interface makes a program move now.
  XboardDialogue d({"-xboard", "-nobk"});
  ASSERT_TRUE(d.driver.started());
  d.expectbanner();
  d.newgame();
  d.send("level 0 0 0");
  for (int i = 0; i < 3; i++) d.expectline("");
  d.send("se 31 6");
  d.expectline("");
  d.expectline("");
  d.setpost(true);
  d.sendmove("e2e4 ", 30000);
  d.waitforthinking();
  d.driver.interrupt();
  d.expectprogrammove();
  d.waitforponder();
  // XBoard's "Move Now" for a program of the first protocol version is the
  // word "?": with pondering on, any input stops the program's own search,
  // so it plays at once, and then reads the word, which it does not know.
  d.sendmove(d.somemove(1), 30000);
  d.waitforthinking();
  d.send("?");
  d.expectprogrammove();
  d.expectline("Error (unknown command): ?");
  d.send("se 3 6");
  d.expectline("");
  d.expectline("");
  d.playmove(d.somemove(2), 30000);
  d.quit();
  EXPECT_EQ(d.programMoves, 3);
}

TEST(XboardDialogue, BookMovesFirstThenSearches) {
  // As the README's command runs it: with the compiled book in the folder.
  // Book replies come without a thinking line; once the game has left the
  // book every reply is searched.
  const std::filesystem::path book =
      std::filesystem::path(TALVIK_BINARY).parent_path() / "openings.dat";
  if (!std::filesystem::exists(book)) GTEST_SKIP() << "no compiled book next to the binary";
  XboardDialogue d({"-xboard"}, {book});
  ASSERT_TRUE(d.driver.started());
  d.bookOn = true;
  d.expectbanner();
  d.newgame();
  d.send("level 0 0 0");
  for (int i = 0; i < 3; i++) d.expectline("");
  d.setpost(true);
  d.playmove("e2e4 ", 30000);
  EXPECT_EQ(d.unsearchedReplies, 1) << "1. e4 is in the book" << d.context();
  for (int i = 0; i < 12 && d.programSide != 0; i++) d.playmove(d.somemove(i), 30000);
  d.quit();
  EXPECT_LT(d.unsearchedReplies, d.programMoves);
}

TEST(XboardDialogue, AnInterfaceThatGoesAwayEndsTheProgram) {
  // The end of input stops the ponder search like any input would, and is
  // then read as quit.
  XboardDialogue d({"-xboard", "-nobk"});
  ASSERT_TRUE(d.driver.started());
  d.expectbanner();
  d.send("level 0 0 0");
  for (int i = 0; i < 3; i++) d.expectline("");
  d.setpost(true);
  d.playmove("e2e4 ", 30000);
  d.waitforponder();
  EXPECT_EQ(d.driver.finish(), 0) << d.context();
  d.expectline("exiting...");
}

// Two copies of the program play each other through the test, the way an
// interface runs a match between two engines: each program's move is sent
// to the other as the opponent's move. Returns the number of plies played;
// the game ends at mate or stalemate, at the first draw line (where the
// interface ends it with result), or after the given number of moves.
int playmatch(int moves) {
  XboardDialogue white({"-xboard", "-nobk"});
  XboardDialogue black({"-xboard", "-nobk"});
  EXPECT_TRUE(white.driver.started() && black.driver.started());
  for (XboardDialogue* d : {&white, &black}) {
    d->expectbanner();
    d->send("xboard");
    d->expectline("Error (unknown command): xboard");
    d->newgame();
    d->send("level 0 0 0");
    for (int i = 0; i < 3; i++) d->expectline("");
    d->setpost(true);
    d->ownFirstDepth = 2;
    d->ownLastDepth = 3;
  }
  white.send("go");
  white.programSide = talvik::white;
  std::string move = white.expectprogrammove();
  XboardDialogue* next = &black;
  XboardDialogue* other = &white;
  while (!move.empty() && !::testing::Test::HasFailure() && next->referee.plies() < 2 * moves) {
    if (!other->referee.results().empty()) {
      for (XboardDialogue* d : {&white, &black}) {
        d->send("result 1/2-1/2 {drawn by rule}");
        d->programSide = 0;
      }
      break;
    }
    move = next->playmove(move, 30000);
    std::swap(next, other);
  }
  const int plies = white.referee.plies();
  white.quit();
  black.quit();
  return plies;
}

TEST(XboardDialogue, TwoProgramsPlayEachOther) {
  // Each program plays at least its first moves before any draw by rule.
  EXPECT_GE(playmatch(20), 10);
}

// Whole games against a mover that picks moves by rotation through the
// legal list, until the game ends by mate or stalemate; at a draw line the
// interface ends the game itself with result, as an interface does.
TEST(XboardDialogue, WholeGamesUntilTheEnd) {
  XboardDialogue d({"-xboard", "-nobk"});
  ASSERT_TRUE(d.driver.started());
  d.expectbanner();
  d.send("xboard");
  d.expectline("Error (unknown command): xboard");
  for (int game = 0; game < 3; game++) {
    d.newgame();
    d.send("level 0 0 0");
    for (int i = 0; i < 3; i++) d.expectline("");
    d.setpost(game != 1);
    if (game == 2) {
      d.send("go");
      d.programSide = white;
      d.expectprogrammove();
    }
    for (int move = 0; move < 150 && d.programSide != 0; move++) {
      if (!d.referee.results().empty()) {
        d.send("result 1/2-1/2 {drawn}");
        d.programSide = 0;
        break;
      }
      d.playmove(d.somemove(move + game), 30000);
    }
  }
  d.quit();
}

// A whole match of up to 200 moves a side: four to seven seconds, a slow
// test. Most of its games end in a mate, so a search of a lost position
// cut short by the clock or by the opponent's move now and then reports a
// bound a little beyond the mate scores (such as "4 -50086 0 3480 d6d7"),
// which the dialogue accepts only from the last iteration of a search.
TEST(XboardDialogueLong, TwoProgramsPlayAWholeGame) { EXPECT_GT(playmatch(200), 0); }

}  // namespace
}  // namespace talvik::test
