// The program at the console: start-up, the help screens, the command chain
// and its toggles, whole games to every kind of end, and moving through the
// record. Each test runs the real binary and compares all it prints.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "expected_text.h"
#include "frontend/run_program.h"

namespace talvik::test {
namespace {

// Sends a fixed script to the program in one piece and hands back its output and the way it ended;
// nearly all the tests below go through it. They build the expected text from the shared pieces of
// expected_text.h, normally the banner, the answers to the commands in order, and the exiting
// line, and compare it whole. Where the search decides part of the output, only the fixed parts
// are compared, and -mvnw with more input waiting keeps that search short. Each run is a new
// process, so tests share no game or settings.
ProgramRun console(const std::string& input, std::vector<std::string> arguments = {}) {
  return runprogram(std::move(arguments), input);
}

TEST(StartUp, BannerThenQuit) {
  const ProgramRun run = console("quit\n");
  EXPECT_EQ(run.output, bannertext() + exiting);
  EXPECT_EQ(run.exitStatus, 0);
}

// The input ends at awkward places: at once, after blank lines, right behind a command without a
// newline, and behind rem, which still wants a number. In each case the program must leave
// normally rather than wait or read forever.
TEST(StartUp, EndOfInputEndsLikeQuit) {
  for (const std::string input : {"", "   \n\n", "st", "rem"}) {
    const ProgramRun run = console(input);
    EXPECT_EQ(run.exitStatus, 0) << input;
    EXPECT_FALSE(run.timedOut) << input;
    EXPECT_TRUE(run.output.starts_with(bannertext())) << input;
    EXPECT_TRUE(run.output.ends_with(exiting)) << input;
  }
}

// The same end of input, but with a regular file in place of the usual input. The last word has no
// newline behind it, and the move e4 must still be played before the program leaves.
TEST(StartUp, EndOfInputFromFileEndsToo) {
  ProgramOptions options;
  options.input = "st\ne4";
  options.inputFromFile = true;
  const ProgramRun run = runprogram(options);
  EXPECT_EQ(run.output, bannertext() + stopMessage + "  1. e2e4 \n" + exiting);
  EXPECT_EQ(run.exitStatus, 0);
}

// The help screen stands in place of the banner and no game begins, so the quit in the input is
// not needed. Spellings such as -helpme count too.
TEST(StartUp, OptionHelpScreenEndsTheProgram) {
  for (const std::string option : {"-?", "/?", "-help", "/help", "-helpme", "--help"}) {
    const ProgramRun run = console("quit\n", {option});
    EXPECT_EQ(run.output, optionhelpscreen() + exiting) << option;
    EXPECT_EQ(run.exitStatus, 0) << option;
  }
}

// --version is one line and the end, wherever it stands; other long options
// are ignored as every unknown option is.
TEST(StartUp, VersionLineEndsTheProgram) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--version"}, {"-nobk", "--version"}, {"--version", "-?"}}) {
    const ProgramRun run = console("quit\n", arguments);
    EXPECT_EQ(run.output, "Talvik Version 4.14\n") << arguments[0];
    EXPECT_EQ(run.exitStatus, 0) << arguments[0];
  }
  // Words that only resemble the option must not trigger it: one letter more, one dash fewer, or
  // another word with the same beginning. They start a normal game.
  for (const std::string option : {"--versions", "-version", "--verbose"}) {
    const ProgramRun run = console("quit\n", {option});
    EXPECT_EQ(run.output, bannertext() + exiting) << option;
    EXPECT_EQ(run.exitStatus, 0) << option;
  }
}

// The help option does not cut the reading of options short. The book is still attempted after the
// screen is printed, and the error shows that, because the run has no openings.txt.
TEST(StartUp, OptionsBehindTheHelpScreenAreStillRead) {
  const ProgramRun run = console("", {"-?", "-crbk"});
  EXPECT_EQ(run.output, optionhelpscreen() +
                            "Error (fopen(\"openings.txt\", \"rt\")): createbook\n" + exiting);
  EXPECT_EQ(run.exitStatus, 0);
}

// A missing source file is reported, but it is no reason to stop: the banner follows and the game
// starts.
TEST(StartUp, CreateBookWithoutSourceThenStartsNormally) {
  const ProgramRun run = console("quit\n", {"-crbk"});
  EXPECT_EQ(run.output,
            "Error (fopen(\"openings.txt\", \"rt\")): createbook\n" + bannertext() + exiting);
}

// All of these end the same way, before the banner: one error line, then the exiting line. The
// sizes fail for different reasons, so the rows guard the conversion of the number and the
// arithmetic as well as the allocation.
TEST(StartUp, TableSizesThatCannotBeHadEndWithStatusMinusOne) {
  // 0 and negative numbers give no index; 40 and 1000 exceed the memory or
  // the size arithmetic; the last overflows the number itself.
  for (const std::string option :
       {"-hash0", "-hash-1", "-hash40", "-hash1000", "-hash33", "/hash99999999999999999999"}) {
    const ProgramRun run = console("quit\n", {option});
    EXPECT_EQ(run.output, "Error (not enough memory for hashtables): initialisation\n" + exiting)
        << option;
    // A process status keeps only the low eight bits, so -1 arrives as 255. The signal number must
    // be 0 as well, which tells this orderly end from a crash.
    EXPECT_EQ(run.exitStatus, 255) << option;
    EXPECT_EQ(run.signalNumber, 0) << option;
  }
}

TEST(StartUp, TablesLargerThanTheMachineAreRefused) {
  // 2^32 entries of 24 bytes, twice: 192 GiB.
  const ProgramRun run = console("quit\n", {"-hash32"});
  EXPECT_EQ(run.output, "Error (not enough memory for hashtables): initialisation\n" + exiting);
  EXPECT_EQ(run.exitStatus, 255);
}

// Hash options without a number, such as -hash and -hashX, do not end in the error of the tests
// above, and a bare dash or slash is passed over like an unknown word.
TEST(StartUp, UsableAndIgnoredOptionsStartAGame) {
  for (const std::string option :
       {"-hash", "-hashX", "-hash10", "-nobk", "/nobk", "-unknown", "plain", "-", "/"}) {
    const ProgramRun run = console("quit\n", {option});
    EXPECT_EQ(run.output, bannertext() + exiting) << option;
    EXPECT_EQ(run.exitStatus, 0) << option;
  }
}

// A game on four threads: the program's replies are legal moves and the
// program ends as always.
TEST(StartUp, FourThreadsPlayLegalMoves) {
  // With le 0 0 0 the clock is off and se 4 6 sets the depths, so the search ends by depth and not
  // by time. The option -easy keeps the program from thinking on the opponent's time.
  const ProgramRun run =
      console("le 0 0 0\nse 4 6\ne4\nd4\nqu\n", {"-easy", "-nobk", "-threads", "4"});
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  EXPECT_FALSE(run.timedOut);
  std::istringstream lines(run.output);
  int replies = 0;
  for (std::string l; std::getline(lines, l);) {
    // The text ". ... " marks a move line of Black, so the count is the number of replies. There
    // must be two, one to e4 and one to d4.
    if (l.find(". ... ") != std::string::npos) ++replies;
  }
  EXPECT_EQ(replies, 2) << run.output;
  EXPECT_EQ(run.output.find("Illegal"), std::string::npos) << run.output;
}

TEST(HelpScreen, ShowsTheStartValues) {
  const ProgramRun run = console("hel\n");
  EXPECT_EQ(run.output, bannertext() + helpscreen() + exiting);
}

// The commands all run before the help, and only the fields they change are set in the expected
// values. The wb comes last because in xboard mode the messages of the other commands would be
// dropped.
TEST(HelpScreen, ShowsChangedValues) {
  HelpValues values;
  values.flip = 1;
  values.pv = 1;
  values.xboard = 1;
  values.ponder = 1;
  const ProgramRun run = console("st in pv hard wb help\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + flipView + pvOn + hardOn + wbOn +
                            helpscreen(values) + exiting);
}

TEST(HelpScreen, ShowsSuspendedPondering) {
  // After white the pondering mode of -hard waits for the opponent's move.
  HelpValues values;
  // Besides 0 and 1 the help screen has a third state, -1, for pondering that is switched on but
  // suspended.
  values.ponder = -1;
  const ProgramRun run = console("white\nhelp\n", {"-hard"});
  EXPECT_EQ(run.output, bannertext() + helpscreen(values) + exiting);
}

// The two commands print nothing, so the help screen after each one is the only sign that they
// worked. Both the long words and the short forms po and no are tried.
TEST(HelpScreen, PostAndNopostAreSilent) {
  HelpValues on;
  on.pv = 1;
  const ProgramRun run = console("post help nopost help po help no help\n");
  EXPECT_EQ(run.output, bannertext() + helpscreen(on) + helpscreen() + helpscreen(on) +
                            helpscreen() + exiting);
}

// One row is a run of its own: the options and the input, then the exact text expected between
// banner and end. A row whose text is empty claims that the commands are silent.
struct ToggleCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* input;
  std::string output;  // between the banner and "exiting..."
  // Files in the scratch folder: the Auto232 opponent's move file.
  std::vector<std::pair<std::string, std::string>> files = {};
};

class Toggle : public ::testing::TestWithParam<ToggleCase> {};

// Compares the whole output, so a row also fails when a command prints something extra.
TEST_P(Toggle, PrintsItsMessages) {
  const ToggleCase& c = GetParam();
  ProgramOptions options;
  options.arguments = c.arguments;
  options.input = c.input;
  options.files = c.files;
  options.timeoutSeconds = 30;
  const ProgramRun run = runprogram(options);
  EXPECT_EQ(run.output, bannertext() + c.output + exiting);
}

// Both auto232 rows expect this text. In the quiet row it remains while the messages for switching
// the mode on and off are gone.
const std::string autoWait = autoWaiting + "ok\n";

// Most rows give a command twice, often in its short and long form, so the second call must undo
// or repeat the first. With -hard or -easy the pondering mode is fixed and both commands are
// silent; -xboard does the same for wb. In the result row the words in braces are skipped, as they
// would otherwise be reported as unknown commands. The word quack counts as quit, so the help
// behind it is never shown.
INSTANTIATE_TEST_SUITE_P(
    Console, Toggle,
    ::testing::Values(
        ToggleCase{"inverse", {}, "in inverse\n", flipView + flipView},
        ToggleCase{"pv", {}, "pv pv\n", pvOn + pvOff},
        ToggleCase{"wboard", {}, "wb wboard\n", wbOn + wbOff},
        ToggleCase{"hardeasy", {}, "hard easy\n", hardOn + easyOn},
        ToggleCase{"flush", {}, "fl flush\n", tablesCleared + tablesCleared},
        ToggleCase{"stopforce", {}, "st force\n", stopMessage + stopMessage},
        ToggleCase{"result", {}, "result 1-0 {quit here}\nquit\n", ""},
        ToggleCase{"otim", {}, "otim 1234 quit\n", ""},
        ToggleCase{"fixedhard", {"-hard"}, "hard easy\n", ""},
        ToggleCase{"fixedeasy", {"-easy"}, "hard easy\n", ""},
        ToggleCase{"xboardfixed", {"-xboard"}, "wb wb\n", ""},
        ToggleCase{
            "quietxboard", {"-xboard", "-easy"}, "in pv hard easy fl st force result x\n", ""},
        // Once on, the mode reads its next word from the opponent's file.
        ToggleCase{
            "auto232", {}, "au\nquit\n", autoOn + autoWait + autoOff, {{"hismove.txt", "au\n"}}},
        ToggleCase{"quietauto232",
                   {"-xboard", "-easy"},
                   "au\nquit\n",
                   autoWait,
                   {{"hismove.txt", "au\n"}}},
        ToggleCase{"quietafterwb", {}, "wb in pv hard easy fl st force wb\n", wbOn + wbOff},
        ToggleCase{"quack", {}, "quack\nhelp\n", ""}),
    [](const ::testing::TestParamInfo<ToggleCase>& info) { return std::string(info.param.name); });

// e5, e2e5 and Ke2 look like moves but are not legal for White at the start, so they end up as
// unknown commands just as xyz does. The word next is not taken for n. The final b4 is played,
// which shows that the errors did not disturb the game.
TEST(Commands, UnknownWordsAndMistypedMoves) {
  // Every word is offered to the move parser first: b4 is a move.
  const ProgramRun run = console("st xyz e5 e2e5 Ke2 next xboard ? b4 quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + unknowncommand("xyz") + unknowncommand("e5") +
                            unknowncommand("e2e5") + unknowncommand("Ke2") +
                            unknowncommand("next") + unknowncommand("xboard") +
                            unknowncommand("?") + "  1. b2b4 \n" + exiting);
}

// A word keeps its first 49 characters and the other 11 are dropped. They must not come back as a
// word of their own, so the st behind them is the next thing read.
TEST(Commands, LongWordsAreCut) {
  const std::string word(60, 'x');
  const ProgramRun run = console(word + " st\n");
  EXPECT_EQ(run.output,
            bannertext() + unknowncommand(std::string(49, 'x')) + stopMessage + exiting);
}

// After Nf3 it is Black's turn in move 2, so the switch carries number 2 and the program's own
// move appears as "  2. ... ". Which move it picks is left open, so only these fragments are
// compared.
TEST(Commands, SwitchPrintsTheMoveNumberThenTheProgramMoves) {
  // 'Move now' with the next word already waiting keeps the search short.
  const ProgramRun run = console("st e4 e5 Nf3 sw\nquit\n", {"-mvnw"});
  EXPECT_NE(run.output.find("  2. g1f3 \n  2. switch\n"), std::string::npos);
  EXPECT_NE(run.output.find("\n  2. ... "), std::string::npos);
  EXPECT_TRUE(run.output.ends_with(exiting));
}

// The move lines of a run, without the search's own output.
std::string movelinesof(const std::string& output) {
  std::istringstream lines(output);
  std::string text;
  for (std::string line; std::getline(lines, line);) {
    // A move line has its number right-aligned in three columns, then a dot and a space: in "  1.
    // e2e4 " the digit is at index 2, the dot at 3 and the space at 4. The size is tested first,
    // so the indexes exist and there is something behind the space.
    if (line.size() > 5 && line[3] == '.' && line[4] == ' ' && line[2] >= '0' && line[2] <= '9') {
      text += line + "\n";
    }
  }
  return text;
}

TEST(Commands, GoAgainTakesOverTheSideToMove) {
  // The first go plays White's move; the second, with Black to move, makes
  // the program move for Black; e4 after that is a move of the opponent,
  // who now plays White, and the program answers it.
  const ProgramRun run = console("go go\nNc3\nquit\n", {"-mvnw"});
  const std::string moves = movelinesof(run.output);
  std::istringstream lines(moves);
  std::string first, second, third, fourth;
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  std::getline(lines, fourth);
  // If the line is missing, starts_with is false and substr is not called, which would throw on an
  // empty string. White's move must not have the dots that mark a move of Black.
  EXPECT_TRUE(first.starts_with("  1. ") && first.substr(5, 4) != "... ") << moves;
  EXPECT_TRUE(second.starts_with("  1. ... ")) << moves;
  EXPECT_EQ(third, "  2. b1c3 ") << moves;
  EXPECT_TRUE(fourth.starts_with("  2. ... ")) << moves;
  // Nothing may follow the fourth line: the program has answered once and now waits for the
  // opponent.
  EXPECT_TRUE(lines.peek() == EOF) << moves;
  EXPECT_TRUE(run.output.ends_with(exiting));
}

// The game is over after Qh4, so e4 is no longer a legal move and is reported as an unknown word.
// The go starts no search and only prints the result again.
TEST(Game, FoolsMate) {
  const ProgramRun run = console("st f3 e5 g4 Qh4 e4 go quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines("f2f3 e7e5 g2g4 d8h4") +
                            "0-1 {Black mates}\n" + unknowncommand("e4") + "0-1 {Black mates}\n" +
                            exiting);
}

TEST(Game, MateByWhite) {
  const ProgramRun run = console("st e4 e5 Bc4 Nc6 Qh5 Nf6 Qxf7 quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage +
                            movelines("e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7") +
                            "1-0 {White mates}\n" + exiting);
}

// The board can still be shown after the game has ended. The evaluation lines are taken from the
// run itself, so they are not checked here, only that they exist: without "- White" in the output
// find gives npos and substr throws, which fails the test.
TEST(Game, Stalemate) {
  const std::string line =
      "e2e3 a7a5 d1h5 a8a6 h5a5 h7h5 h2h4 a6h6 a5c7 f7f6 c7d7 e8f7 d7b7 d8d3 b7b8 d3h7 b8c8 "
      "f7g6 c8e6";
  const ProgramRun run = console("st " + line + " ev quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines(line) + "1/2-1/2 {Stalemate}\n" +
                            diagram({"-----bnr", "----p-pq", "----Qpkr", "-------p", "-------P",
                                     "----P---", "PPPP-PP-", "RNB-KBNR"}) +
                            " 10. c8e6  is the last move\n" + "Black to move\n" +
                            run.output.substr(run.output.find("- White")));
}

TEST(Game, ThreefoldRepetition) {
  // The start position stands on the board for the third time after eight
  // plies; the positions in between have the other side to move.
  const std::string line = "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8";
  const ProgramRun run = console("st " + line + " e4 quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines(line) +
                            "1/2-1/2 {Draw by repetition}\n" + unknowncommand("e4") + exiting);
}

// The start position stands on the board twice, then e3 and e6 are played, and the position after
// e6 also comes up twice. No position occurs three times, so no draw may be announced; counting
// returns to earlier squares across the pawn moves would be wrong.
TEST(Game, RepetitionCountsOnlySinceTheLastPawnMove) {
  const std::string line = "g1f3 g8f6 f3g1 f6g8 e2e3 e7e6 g1f3 g8f6 f3g1 f6g8";
  const ProgramRun run = console("st " + line + " quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines(line) + exiting);
}

// The draw ends the game, so the move behind it is refused as an unknown word, as it is after a
// mate.
TEST(Game, BareKings) {
  const ProgramRun run = console(std::string("st ") + bareKingsLine + " e4 quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines(bareKingsLine) +
                            "1/2-1/2 {Neither player has mating material}\n" +
                            unknowncommand("e4") + exiting);
}

// The counterpart to the test above: a king with three pawns left must not bring up any result
// line.
TEST(Game, KingAndThreePawnsIsNoDraw) {
  const ProgramRun run = console(std::string("st ") + threePawnsLine + " quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines(threePawnsLine) + exiting);
}

// The first check covers the draw at the end of the line. Then p takes back one ply, and the
// output must end with the position and no second draw message.
TEST(Game, FiftyMoveRule) {
  const ProgramRun run = console(std::string("st ") + fiftyMoveLine + " p quit\n");
  const std::string moves = movelines(fiftyMoveLine);
  ASSERT_TRUE(run.output.starts_with(bannertext() + stopMessage + moves + fiftyMovesDraw));
  // One ply back the clock stands at 99: no draw.
  EXPECT_TRUE(run.output.ends_with(" 53. a1b1  is the last move\nBlack to move\n" + exiting));
}

// When the record is full, the program reports the 406 plies and goes straight on with a new game,
// shown by the second banner. The ev behind it must find the start position with White to move and
// nothing left of the old game.
TEST(Game, RecordOverflowStartsANewGame) {
  const ProgramRun run = console(std::string("st ") + fullRecordLine + " ev quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines(fullRecordLine) +
                            "406 plies played, memory overflow!\n" + bannertext() +
                            diagram(startRanks) + "White to move\n" +
                            "- White: position=2642 material=39000 / Black: position=2642 "
                            "material=39000\n" +
                            "- global evaluation for White: 0\n" + exiting);
}

// At the start both sides have the same pieces on mirrored squares, so their numbers must agree
// and the global evaluation is 0. A change to the piece or position values moves the 2642 or 39000
// here and in the overflow test.
TEST(Display, EvalAtTheStart) {
  const ProgramRun run = console("ev quit\n");
  EXPECT_EQ(run.output, bannertext() + diagram(startRanks) + "White to move\n" +
                            "- White: position=2642 material=39000 / Black: position=2642 "
                            "material=39000\n" +
                            "- global evaluation for White: 0\n" + exiting);
}

// The text is written out by hand instead of coming from diagram(), which the other tests use for
// the expected board. A dot marks a dark square: b8 has one and a8 has none.
TEST(Display, StartDiagramAsDrawn) {
  const ProgramRun run = console("ev quit\n");
  EXPECT_NE(run.output.find("\n"
                            "     a   b   c   d   e   f   g   h\n"
                            "   +---+---+---+---+---+---+---+---+\n"
                            " 8 | r |.n | b |.q | k |.b | n |.r | 8\n"
                            "   +---+---+---+---+---+---+---+---+\n"
                            " 7 |.* | * |.* | * |.* | * |.* | * | 7\n"
                            "   +---+---+---+---+---+---+---+---+\n"
                            " 6 |   | . |   | . |   | . |   | . | 6\n"),
            std::string::npos);
}

// The -1 asks diagram() for the board turned round, as the in command shows it. Position values
// change with the move, so only the texts around them are compared; the material is still 39000
// for both, and the evaluation is given for Black, who is to move.
TEST(Display, EvalInverseAfterAMove) {
  const ProgramRun run = console("st e4 in ev quit\n");
  const std::vector<std::string> ranks = {"rnbqkbnr", "pppppppp", "--------", "--------",
                                          "----P---", "--------", "PPPP-PPP", "RNBQKBNR"};
  const std::string head = bannertext() + stopMessage + "  1. e2e4 \n" + flipView +
                           diagram(ranks, -1) + "  1. e2e4  is the last move\n" +
                           "Black to move\n";
  ASSERT_TRUE(run.output.starts_with(head));
  const std::string rest = run.output.substr(head.size());
  EXPECT_TRUE(rest.starts_with("- White: position="));
  EXPECT_NE(rest.find(" material=39000 / Black: position="), std::string::npos);
  EXPECT_NE(rest.find(" material=39000\n- global evaluation for Black: "), std::string::npos);
  EXPECT_TRUE(rest.ends_with(exiting));
}

// In this mode a move of Black is printed as "  1. e7e5 ", without the dots, but the line under
// the diagram keeps them. The evaluation lines are left out altogether.
TEST(Display, EvalInXboardModeShowsNoEvaluation) {
  const ProgramRun run = console("force\ne4\ne5\nev\nquit\n", {"-xboard", "-easy"});
  const std::vector<std::string> ranks = {"rnbqkbnr", "pppp-ppp", "--------", "----p---",
                                          "----P---", "--------", "PPPP-PPP", "RNBQKBNR"};
  EXPECT_EQ(run.output, bannertext() + "  1. e2e4 \n" + "  1. e7e5 \n" + diagram(ranks) +
                            "  1. ... e7e5  is the last move\n" + "White to move\n" + exiting);
}

// ---- moving through the record ----

const std::string foolsMoves = "f2f3 e7e5 g2g4 d8h4";

// Five plies less three leaves e4 and e5. The number stands on its own line, and the prompt is
// printed before it is read.
TEST(Record, RemoveWithPromptAndNumber) {
  const ProgramRun run = console("st e4 e5 Nf3 Nc6 Bb5 rem\n3\nquit\n");
  const std::vector<std::string> ranks = {"rnbqkbnr", "pppp-ppp", "--------", "----p---",
                                          "----P---", "--------", "PPPP-PPP", "RNBQKBNR"};
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines("e2e4 e7e5 g1f3 b8c6 f1b5") +
                            "\n#plies to take back: \n" + diagram(ranks) +
                            "  1. ... e7e5  is the last move\n" + "White to move\n" + exiting);
}

// The word hel is no number, so the default of two plies applies and 3 - 2 = 1 remains. The word
// is not lost: it runs as the next command and brings up the help screen.
TEST(Record, RemoveWithoutNumberTakesTwoAndReadsTheWordNext) {
  const ProgramRun run = console("st e4 e5 Nf3 rem\nhel\n");
  const std::vector<std::string> ranks = {"rnbqkbnr", "pppppppp", "--------", "--------",
                                          "----P---", "--------", "PPPP-PPP", "RNBQKBNR"};
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines("e2e4 e7e5 g1f3") +
                            "\n#plies to take back: \n" + diagram(ranks) +
                            "  1. e2e4  is the last move\n" + "Black to move\n" +
                            helpscreen(HelpValues{.stop = 1}) + exiting);
}

// Asking for 20 plies when only two were played stops at the start position without an error.
TEST(Record, RemoveBeyondTheStart) {
  const ProgramRun run = console("st e4 e5 rem 20 quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines("e2e4 e7e5") +
                            "\n#plies to take back: \n" + diagram(startRanks) + "White to move\n" +
                            exiting);
}

// The number counts full moves, so rep 1 leaves two plies on the board. Going back keeps the later
// moves in the record: rep 100 reaches the mate again and repeats its result. The 300 is expected
// at the start, not at the end like the 100.
TEST(Record, ReplayGoesToAMove) {
  const ProgramRun run = console("st " + foolsMoves + " rep\n1\nrep 100 rep 300 quit\n");
  const std::vector<std::string> afterOne = {"rnbqkbnr", "pppp-ppp", "--------", "----p---",
                                             "--------", "-----P--", "PPPPP-PP", "RNBQKBNR"};
  const std::vector<std::string> mate = {"rnb-kbnr", "pppp-ppp", "--------", "----p---",
                                         "------Pq", "-----P--", "PPPPP--P", "RNBQKBNR"};
  EXPECT_EQ(run.output,
            bannertext() + stopMessage + movelines(foolsMoves) + "0-1 {Black mates}\n" +
                "\ngo to #move: \n" + diagram(afterOne) + "  1. ... e7e5  is the last move\n" +
                "White to move\n" + "\ngo to #move: \n" + diagram(mate) +
                "  2. ... d8h4  is the last move\n" + "White to move\n" + "0-1 {Black mates}\n" +
                "\ngo to #move: \n" + diagram(startRanks) + "White to move\n" + exiting);
}

// The word quit is no number, so the replay goes to move 0, the start position, and the word is
// then carried out as a command.
TEST(Record, ReplayWithoutNumberGoesToTheStart) {
  const ProgramRun run = console("st e4 rep quit\n");
  EXPECT_EQ(run.output, bannertext() + stopMessage + "  1. e2e4 \n" + "\ngo to #move: \n" +
                            diagram(startRanks) + "White to move\n" + exiting);
}

// Walks over both ends of the record. The second n has nothing left to play and shows the position
// after e5 once more; undo at the start does the same with the start position.
TEST(Record, PreviousAndNext) {
  const ProgramRun run = console("st e4 e5 p n n p p undo quit\n");
  const std::vector<std::string> afterE4 = {"rnbqkbnr", "pppppppp", "--------", "--------",
                                            "----P---", "--------", "PPPP-PPP", "RNBQKBNR"};
  const std::vector<std::string> afterE5 = {"rnbqkbnr", "pppp-ppp", "--------", "----p---",
                                            "----P---", "--------", "PPPP-PPP", "RNBQKBNR"};
  const std::string e4Shown = diagram(afterE4) + "  1. e2e4  is the last move\nBlack to move\n";
  const std::string e5Shown =
      diagram(afterE5) + "  1. ... e7e5  is the last move\nWhite to move\n";
  const std::string startShown = diagram(startRanks) + "White to move\n";
  EXPECT_EQ(run.output, bannertext() + stopMessage + movelines("e2e4 e7e5") + e4Shown + e5Shown +
                            e5Shown + e4Shown + startShown + startShown + exiting);
}

TEST(Record, TakingBackIntoTheProgramsTurnStopsIt) {
  // The program plays Black: after p it would be Black's turn.
  const ProgramRun run = console("e4\nquit\n", {"-mvnw"});
  // The first run is only there to learn which move the program answers with. The 14 characters
  // are the 9 of "  1. ... ", the four of the move and the space behind it.
  const std::string reply = run.output.substr(run.output.find("  1. ... "), 14);
  const ProgramRun back = console("e4\np\nquit\n", {"-mvnw"});
  ASSERT_NE(back.output.find(reply), std::string::npos);
  // The stop message after the diagram is the point of the test. Without stopping, the program
  // would at once play the move again that was just taken back.
  EXPECT_TRUE(back.output.ends_with(reply + "\n" +
                                    diagram({"rnbqkbnr", "pppppppp", "--------", "--------",
                                             "----P---", "--------", "PPPP-PPP", "RNBQKBNR"}) +
                                    "  1. e2e4  is the last move\nBlack to move\n" + stopMessage +
                                    exiting));
}

// Undo takes back one ply and remove two, so the three plies are gone and the start position is
// left. Apart from a single newline neither command prints anything, not even a diagram.
TEST(Record, XboardUndoAndRemoveAreQuiet) {
  const ProgramRun run =
      console("force\ne4\ne5\nNf3\nundo\nremove\nev\nquit\n", {"-xboard", "-easy"});
  EXPECT_EQ(run.output, bannertext() + "  1. e2e4 \n" + "  1. e7e5 \n" + "  2. g1f3 \n" + "\n" +
                            diagram(startRanks) + "White to move\n" + exiting);
}

// Gives the output from the last place where the marker stands. A missing marker gives an empty
// string, so the comparison fails with a message where substr would have thrown.
std::string lastmovetail(const std::string& output, const std::string& marker) {
  const size_t at = output.rfind(marker);
  return at == std::string::npos ? std::string() : output.substr(at);
}

// Replays to move 5 and then far beyond the end. The first result is searched only in the output
// before the second prompt, found by looking for the prompt again behind the first "#move";
// otherwise text of the second replay could be picked up. Five moves are ten plies, so a move of
// Black is the last one.
TEST(Record, ReplayCountsMovesNotPlies) {
  const ProgramRun run =
      runprogram({}, std::string("st ") + fiftyMoveLine + " rep 5 rep 100 quit\n");
  const std::string afterFive = lastmovetail(
      run.output.substr(0, run.output.find("\ngo to #move: ", run.output.find("#move") + 1)),
      "  5. ... ");
  EXPECT_EQ(afterFive, "  5. ... c6a7  is the last move\nWhite to move\n");
  // Beyond the recorded moves the replay stops at the end of the record,
  // where the draw is found again.
  EXPECT_EQ(
      lastmovetail(run.output, " 53. "),
      " 53. ... b8a8  is the last move\nWhite to move\n1/2-1/2 {Rule of 50 moves}\n" + exiting);
}

// At the console a move after a draw is refused. In xboard mode it is played, and the result line
// is printed again after each further move for as long as the rule applies.
TEST(XboardGameEndOfFifty, TheDrawIsRepeatedWhilePlayGoesOn) {
  std::string input = "force\n";
  input += fiftyMoveLine;
  input += "\nb1a1\nquit\n";
  const ProgramRun run = runprogram({"-xboard", "-easy"}, input);
  EXPECT_TRUE(
      run.output.ends_with(" 53. b8a8 \n1/2-1/2 {Rule of 50 moves}\n 54. b1a1 \n"
                           "1/2-1/2 {Rule of 50 moves}\nexiting...\n"))
      << lastmovetail(run.output, " 52. ");
}

// Every move behind the line repeats the fifty-move draw. The last one also completes a
// repetition, and then both results are printed for one move, the repetition first.
TEST(XboardGameEndOfFifty, TwoDrawsInOnePass) {
  // Behind the fifty-move line the rooks shuffle: the position after 52...
  // g8h8 comes back after 54... a8b8 and 56... a8b8.
  std::string input = "force\n";
  input += fiftyMoveLine;
  input += "\nb1a1 a8b8 a1b1 b8a8 b1a1 a8b8\nquit\n";
  const ProgramRun run = runprogram({"-xboard", "-easy"}, input);
  const std::string& fifty = fiftyMovesDraw;
  EXPECT_TRUE(run.output.ends_with(" 53. b8a8 \n" + fifty + " 54. b1a1 \n" + fifty +
                                   " 54. a8b8 \n" + fifty + " 55. a1b1 \n" + fifty +
                                   " 55. b8a8 \n" + fifty + " 56. b1a1 \n" + fifty +
                                   " 56. a8b8 \n1/2-1/2 {Draw by repetition}\n" + fifty + exiting))
      << run.output.substr(run.output.size() > 600 ? run.output.size() - 600 : 0);
}

}  // namespace
}  // namespace talvik::test
