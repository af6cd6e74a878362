// The command chain word by word: which command a word names, and every
// setting that command changes (or must leave alone), including the ones the
// console output cannot show (the ponder credit, the input interruption, the
// side the program plays).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "expected_text.h"
#include "frontend/commands.h"
#include "frontend/record.h"

namespace talvik::test {
namespace {

// An "after" field with this value expects the setting unchanged.
constexpr i32 same = 1000;
// The ponder credit every case starts with: a command that clears it shows.
constexpr i32 startCredit = 7;

// A row lists only what differs from the defaults: settings start at 0, "after" fields expect no
// change, and the loop is expected to go on reading. A command with an unlisted side effect
// therefore fails its row. Designated initialisers must follow the declaration order, so a new
// field has to go where the existing rows still compile.
struct CommandCase {
  const char* name;
  // A word need not be spelled in full or exactly: "goto" acts as "go", "hardy" as "hard" and
  // "quack" as "qu". Case does matter, as "Go" is unknown.
  const char* word;
  // Before the word; Black is to move after three plies.
  i32 xboardMode = 0, xboardFixed = 0, ponderMode = 0, ponderFixed = 0, inputInterrupts = 0,
      opponentSide = 0, showPv = 0;
  // After the word.
  i32 opponentAfter = same, creditAfter = same, ponderAfter = same, interruptsAfter = same,
      loopAfter = loopRead, showPvAfter = same, flipAfter = same, xboardAfter = same;
  // This is compared as a whole, so the empty default means the command must print nothing. That
  // is how the xboard rows check that messages such as hardOn are held back.
  std::string output = "";
};

// Failure messages show the typed word in quotes instead of the bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << "\"" << c.word << "\""; }

// Each row gets a freshly built game and settings, runs one word through runcommand, and is
// compared field by field. The state lives in globals, so SetUp must rebuild all of it for the
// rows to be independent of their order.
class CommandWord : public ::testing::TestWithParam<CommandCase> {
 protected:
  void SetUp() override {
    game = Game{};
    settings = Settings{};
    ::testing::internal::CaptureStdout();
    // The output of newgame is captured and dropped, so it neither clutters the test log nor mixes
    // with the command's own output, which is captured separately.
    newgame();
    ::testing::internal::GetCapturedStdout();
    const CommandCase& c = GetParam();
    // The position and the row's settings are written after newgame, so that nothing newgame sets
    // can replace them. Three plies make Black's move number 2, which is the number in the
    // expected "  2. switch".
    game.gamePlies = 3;
    game.sideToMove = black;
    settings.xboardMode = c.xboardMode;
    settings.xboardFixed = c.xboardFixed;
    settings.ponderMode = c.ponderMode;
    settings.ponderFixed = c.ponderFixed;
    settings.inputInterrupts = c.inputInterrupts;
    settings.opponentSide = c.opponentSide;
    settings.showPv = c.showPv;
    settings.ponderCredit = startCredit;
  }
  // This global is neither part of game nor of settings, so SetUp does not reset it and a value
  // left by one command would reach the next test.
  void TearDown() override { auto232Mode = 0; }
};

// This turns an "after" field into the value to compare with: same stands for the value before the
// command, and anything else is taken literally. For "easy" with interrupts at -1 the field is
// same, so -1 is expected again. The marker must stay outside the values a setting can take, since
// 0 and -1 are real results here.
i32 expected(i32 after, i32 before) { return after == same ? before : after; }

TEST_P(CommandWord, ChangesExactlyItsSettings) {
  const CommandCase& c = GetParam();
  ::testing::internal::CaptureStdout();
  // The word is handed over directly, without the input reader, so a row tests only how the word
  // is recognised and what it changes.
  runcommand(c.word);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
  // The field names the side the program does not play, and 0 means it plays neither. With Black
  // to move, "go" makes it white because the program moves for Black. Both "white" and "black"
  // make it black: the side to move decides, not the colour in the word.
  EXPECT_EQ(settings.opponentSide, expected(c.opponentAfter, c.opponentSide));
  EXPECT_EQ(settings.ponderCredit, expected(c.creditAfter, startCredit));
  // Pondering has three states: 0 is off, 1 is on and -1 is suspended. Choosing a side turns 1
  // into -1 but leaves 0 and -1 as they are, while "hard" brings both 0 and -1 to 1.
  EXPECT_EQ(settings.ponderMode, expected(c.ponderAfter, c.ponderMode));
  // "hard" raises 0 to 1 and "easy" lowers 1 to 0, but -1 belongs to the move-now mode and must
  // survive both.
  EXPECT_EQ(settings.inputInterrupts, expected(c.interruptsAfter, c.inputInterrupts));
  // Unlike the other results this one has no same marker: a row names the exact action, and
  // loopRead is the default even for unknown words.
  EXPECT_EQ(settings.loopAction, c.loopAfter);
  EXPECT_EQ(settings.showPv, expected(c.showPvAfter, c.showPv));
  // No row sets a starting view, so the value before the command is the 0 from SetUp.
  EXPECT_EQ(settings.flipView, expected(c.flipAfter, 0));
  // "wb" toggles the mode, 0 to 1 and 1 to 0, unless xboardFixed is set. Then the mode stays 1 and
  // nothing is printed.
  EXPECT_EQ(settings.xboardMode, expected(c.xboardAfter, c.xboardMode));
  // No command in the table touches the position itself. Even "new" leaves Black to move after
  // three plies, as it only sets loopNewGame and the new game is started later by whoever acts on
  // it.
  EXPECT_EQ(game.sideToMove, black);
  EXPECT_EQ(game.gamePlies, 3);
}

// The rows are grouped by command, each with variants for the settings that alter its effect. The
// fixed rows are the least obvious: with ponderFixed set, "hard" does nothing when pondering is
// off, not even clearing the credit of 7, yet it still resumes suspended pondering from -1 to 1.
// "easy" does nothing in either state when fixed. A new command needs a row for each mode in which
// it behaves differently, including one for its silent xboard form.
INSTANTIATE_TEST_SUITE_P(
    Chain, CommandWord,
    ::testing::Values(
        // The program moves now for the side to move.
        CommandCase{.name = "go",
                    .word = "go",
                    .opponentAfter = white,
                    .creditAfter = 0,
                    .loopAfter = loopMove},
        CommandCase{.name = "goto",
                    .word = "goto",
                    .opponentAfter = white,
                    .creditAfter = 0,
                    .loopAfter = loopMove},
        CommandCase{.name = "switch",
                    .word = "sw",
                    .opponentAfter = white,
                    .creditAfter = 0,
                    .loopAfter = loopMove,
                    .output = "  2. switch\n"},
        CommandCase{.name = "switchxboard",
                    .word = "switch",
                    .xboardMode = 1,
                    .opponentAfter = white,
                    .creditAfter = 0,
                    .loopAfter = loopMove,
                    .output = "  2. switch\n"},
        // The program takes the side that is not to move; pondering waits.
        CommandCase{.name = "whitehard",
                    .word = "white",
                    .ponderMode = 1,
                    .opponentAfter = black,
                    .creditAfter = 0,
                    .ponderAfter = -1},
        CommandCase{.name = "whiteeasy",
                    .word = "wh",
                    .opponentSide = white,
                    .opponentAfter = black,
                    .creditAfter = 0},
        CommandCase{.name = "blacksuspended",
                    .word = "bl",
                    .ponderMode = -1,
                    .opponentAfter = black,
                    .creditAfter = 0},
        CommandCase{.name = "blackhard",
                    .word = "black",
                    .ponderMode = 1,
                    .opponentSide = white,
                    .opponentAfter = black,
                    .creditAfter = 0,
                    .ponderAfter = -1},
        CommandCase{.name = "newgame", .word = "new", .loopAfter = loopNewGame},
        CommandCase{.name = "quit", .word = "qu", .loopAfter = loopQuit},
        CommandCase{.name = "quack", .word = "quack", .loopAfter = loopQuit},
        // The program plays neither side.
        CommandCase{.name = "stop",
                    .word = "st",
                    .opponentSide = white,
                    .opponentAfter = 0,
                    .creditAfter = 0,
                    .output = stopMessage},
        CommandCase{.name = "force",
                    .word = "force",
                    .opponentSide = black,
                    .opponentAfter = 0,
                    .creditAfter = 0,
                    .output = stopMessage},
        CommandCase{.name = "forcexboard",
                    .word = "fo",
                    .xboardMode = 1,
                    .opponentSide = black,
                    .opponentAfter = 0,
                    .creditAfter = 0},
        CommandCase{.name = "flush", .word = "fl", .creditAfter = 0, .output = tablesCleared},
        CommandCase{.name = "flushxboard", .word = "flush", .xboardMode = 1, .creditAfter = 0},
        // hard: on unless fixed, and the program takes the side not to move.
        CommandCase{.name = "hard",
                    .word = "hard",
                    .opponentAfter = black,
                    .creditAfter = 0,
                    .ponderAfter = 1,
                    .interruptsAfter = 1,
                    .output = hardOn},
        CommandCase{.name = "hardxboard",
                    .word = "hardy",
                    .xboardMode = 1,
                    .opponentSide = white,
                    .opponentAfter = black,
                    .creditAfter = 0,
                    .ponderAfter = 1,
                    .interruptsAfter = 1},
        CommandCase{.name = "hardmovenow",
                    .word = "hard",
                    .inputInterrupts = -1,
                    .opponentAfter = black,
                    .creditAfter = 0,
                    .ponderAfter = 1,
                    .output = hardOn},
        CommandCase{.name = "hardfixed", .word = "hard", .ponderFixed = 1},
        CommandCase{.name = "hardfixedafterpondering",
                    .word = "hard",
                    .ponderMode = -1,
                    .ponderFixed = 1,
                    .inputInterrupts = 1,
                    .opponentAfter = black,
                    .creditAfter = 0,
                    .ponderAfter = 1,
                    .output = hardOn},
        // easy: off unless fixed; the sides stay.
        CommandCase{.name = "easy",
                    .word = "easy",
                    .ponderMode = 1,
                    .inputInterrupts = 1,
                    .opponentSide = white,
                    .creditAfter = 0,
                    .ponderAfter = 0,
                    .interruptsAfter = 0,
                    .output = easyOn},
        CommandCase{.name = "easysuspended",
                    .word = "easy",
                    .ponderMode = -1,
                    .inputInterrupts = 1,
                    .creditAfter = 0,
                    .ponderAfter = 0,
                    .interruptsAfter = 0,
                    .output = easyOn},
        CommandCase{.name = "easymovenow",
                    .word = "easy",
                    .ponderMode = 1,
                    .inputInterrupts = -1,
                    .creditAfter = 0,
                    .ponderAfter = 0,
                    .output = easyOn},
        CommandCase{.name = "easyxboard",
                    .word = "easy",
                    .xboardMode = 1,
                    .ponderMode = 1,
                    .inputInterrupts = 1,
                    .creditAfter = 0,
                    .ponderAfter = 0,
                    .interruptsAfter = 0},
        CommandCase{.name = "easyfixed",
                    .word = "easy",
                    .ponderMode = 1,
                    .ponderFixed = 1,
                    .inputInterrupts = 1},
        CommandCase{.name = "easyfixedafterpondering",
                    .word = "easy",
                    .ponderMode = -1,
                    .ponderFixed = 1,
                    .inputInterrupts = 1},
        // Principal variations.
        CommandCase{.name = "post", .word = "post", .showPvAfter = 1},
        CommandCase{.name = "po", .word = "po", .showPvAfter = 1},
        CommandCase{.name = "nopost", .word = "nopost", .showPv = 1, .showPvAfter = 0},
        CommandCase{.name = "no", .word = "no", .showPv = 1, .showPvAfter = 0},
        CommandCase{.name = "pv", .word = "pv", .showPvAfter = 1, .output = pvOn},
        CommandCase{.name = "pvxboard", .word = "pv", .xboardMode = 1},
        // The views and modes.
        CommandCase{.name = "inverse", .word = "in", .flipAfter = 1, .output = flipView},
        CommandCase{.name = "inversexboard", .word = "inverse", .xboardMode = 1, .flipAfter = 1},
        CommandCase{.name = "wboard", .word = "wb", .xboardAfter = 1, .output = wbOn},
        CommandCase{.name = "wboardoff",
                    .word = "wboard",
                    .xboardMode = 1,
                    .xboardAfter = 0,
                    .output = wbOff},
        CommandCase{.name = "wboardfixed", .word = "wb", .xboardMode = 1, .xboardFixed = 1},
        // n and p must be the whole word; a lone r, e or s names nothing.
        CommandCase{.name = "next", .word = "next", .output = unknowncommand("next")},
        CommandCase{.name = "ne", .word = "ne", .output = unknowncommand("ne")},
        CommandCase{.name = "r", .word = "r", .output = unknowncommand("r")},
        CommandCase{.name = "re", .word = "re", .output = unknowncommand("re")},
        CommandCase{.name = "ed", .word = "ed", .output = unknowncommand("ed")},
        CommandCase{.name = "s", .word = "s", .output = unknowncommand("s")},
        CommandCase{.name = "xboard", .word = "xboard", .output = unknowncommand("xboard")},
        CommandCase{.name = "capitals", .word = "Go", .output = unknowncommand("Go")}),
    [](const ::testing::TestParamInfo<CommandCase>& info) {
      // The name is used unchanged, so it must be unique and hold only letters and digits. That is
      // why it is kept apart from the word, which several rows share.
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace talvik::test
