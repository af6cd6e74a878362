// The program's own move at the console, end to end: scripted input, the
// whole standard output compared with the expected text (elapsed seconds
// masked).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "expected_text.h"
#include "frontend/run_program.h"

namespace talvik::test {

namespace {

// Without time control, at the given minimum depth (plies) and the default
// quiescence depth of 6 plies.
std::string nolimitsat(int plies) {
  // The three zeros answer the level prompts: moves per session, total time and bonus, where a
  // total time of 0 turns time control off. The two numbers after set answer its depth prompts.
  // Answers are read in order, so a new prompt in either dialogue would shift all later input.
  return "level\n0\n0\n0\nset\n" + std::to_string(plies) + "\n6\n";
}

// These are the prompts of level and then set, one after another because the piped answers are not
// echoed. The current values are those before the change, so they also pin the defaults: 60
// minutes, 3 and 6 plies.
const std::string dialogues =
    "(after each session, the total time is added again to the player's clocks;\n"
    "enter 0 if ALL moves must be played into the total time)\n"
    "#moves per session (current=0): \n"
    "(total time can be set to 0 to disable time control)\n"
    "total time (for all moves) in minutes (current=60): \n"
    "bonus time (for each played move) in seconds (current=0): \n"
    "#half-moves minimum for full-width search (current=3): \n"
    "#half-moves for quiescence (current=6): \n";

// All 20 first moves in descending static value, four to a line. The budget is "?" because the
// scripts that use this list turn time control off.
const std::string startStaticList =
    "current best-first move list with respective evaluation:\n"
    "b1c3 =    525\tg1f3 =    520\te2e3 =    449\te2e4 =    418\n"
    "d2d3 =    406\td2d4 =    405\tg1h3 =    395\tb1a3 =    367\n"
    "c2c3 =     56\tb2b3 =     -6\tg2g3 =     -7\tf2f3 =    -28\n"
    "h2h3 =    -41\ta2a3 =    -41\tc2c4 =    -76\tf2f4 =   -161\n"
    "a2a4 =   -194\th2h4 =   -195\tg2g4 =   -400\tb2b4 =   -401\n"
    "\n"
    "- time for this move: ? sec -\n"
    "\n";

std::string maskseconds(const std::string& out) {
  // Only the seconds are masked. Node counts stay in the comparison, so a change in search
  // behaviour shows up here even when the move played is the same.
  return std::regex_replace(out, std::regex("total time: [0-9]+ sec"), "total time: ? sec");
}

std::string runscript(const std::string& input) {
  const ProgramRun run = runprogram({"-nobk"}, input);
  // A bad status is noted but does not stop the test, so the output is still compared and shows
  // how far the session got.
  EXPECT_EQ(run.exitStatus, 0);
  return maskseconds(run.output);
}

TEST(GoAtTheConsole, DepthTwoFromTheStartWithoutTimeControl) {
  // A "?" marks a bound that is not proven. Each other listed move has a proven upper bound of at
  // most 0, the proven lower bound of b1c3, and that settles the choice without exact values. Most
  // unproven lower bounds are just 900 below the upper one, as in -41 - 900 = -941. Moves after
  // the eighth are listed by name only.
  const std::string expected = bannertext() + dialogues + startStaticList +
                               "new iteration with depth 2\n"
                               "current best-first move list with respective value range:\n"
                               "b1c3 =[      0 ..     51 ]\n"
                               "e2e3 =[     -1?..      0 ]\n"
                               "g1f3 =[   -900?..      0 ]\n"
                               "e2e4 =[   -941?..    -41 ]\n"
                               "d2d3 =[   -953?..    -53 ]\n"
                               "d2d4 =[   -954?..    -54 ]\n"
                               "g1h3 =[   -984?..    -84 ]\n"
                               "b1a3 =[   -997?..    -97 ]\n"
                               "c2c3 \tg2g3 \tf2f3 \ta2a3 \tb2b3 \th2h3 \tc2c4 \tf2f4 \n"
                               "h2h4 \ta2a4 \tb2b4 \tg2g4 \n"
                               "iteration finished - total time: ? sec - #nodes: 107\n"
                               "\n"
                               "  1. b1c3 \n" +
                               exiting;
  EXPECT_EQ(runscript(nolimitsat(2) + "go\nquit\n"), expected);
}

TEST(GoAtTheConsole, DepthTwoWithPrincipalVariations) {
  // With variations on, each listed range is narrowed to one value, which takes 312 nodes where
  // the plain run needs 107. The values fit the bounds of that run: e2e4 was at most -41 and is
  // now -147. The lines are not sorted by these values: g1h3 with -130 comes after d2d4 with -155.
  const std::string expected = bannertext() + pvOn + dialogues + startStaticList +
                               "new iteration with depth 2\n"
                               "current best-first move list with respective value range:\n"
                               "b1c3 =[      0 ..      0 ] PV:-b8c6 .\n"
                               "e2e3 =[    -81 ..    -81 ] PV:-g8f6 .\n"
                               "g1f3 =[     -5 ..     -5 ] PV:-b8c6 .\n"
                               "e2e4 =[   -147 ..   -147 ] PV:-b8c6 .\n"
                               "d2d3 =[   -154 ..   -154 ] PV:-b8c6 .\n"
                               "d2d4 =[   -155 ..   -155 ] PV:-g8f6 .\n"
                               "g1h3 =[   -130 ..   -130 ] PV:-b8c6 .\n"
                               "b1a3 =[   -158 ..   -158 ] PV:-b8c6 .\n"
                               "c2c3 \tg2g3 \tf2f3 \ta2a3 \tb2b3 \th2h3 \tc2c4 \tf2f4 \n"
                               "h2h4 \ta2a4 \tb2b4 \tg2g4 \n"
                               "iteration finished - total time: ? sec - #nodes: 312\n"
                               "\n"
                               "  1. b1c3 \n" +
                               exiting;
  // The pv command comes first, so its reply is expected ahead of the level and set prompts.
  EXPECT_EQ(runscript("pv\n" + nolimitsat(2) + "go\nquit\n"), expected);
}

TEST(GoAtTheConsole, OneLegalMoveIsPlayedWithoutASearch) {
  // After 1. e4 f5 2. Qh5+ only g6 parries the check.
  const std::string expected = bannertext() + stopMessage +
                               "  1. e2e4 \n"
                               "  1. ... f7f5 \n"
                               "  2. d1h5 \n"
                               "current best-first move list with respective evaluation:\n"
                               "g7g6 =   -309\n"
                               "\n"
                               "- time for this move: 60 sec -\n"
                               "\n"
                               "  2. ... g7g6 \n" +
                               exiting;
  EXPECT_EQ(runscript("force\ne4\nf5\nQh5\ngo\nquit\n"), expected);
}

TEST(GoAtTheConsole, OnePlyWithoutTimeControlTakesTheStaticChoice) {
  // The first move of the static list, b1c3 with 525, is played at once, so no iteration or total
  // time line stands between the list and the move.
  const std::string expected =
      bannertext() + dialogues + startStaticList + "  1. b1c3 \n" + exiting;
  EXPECT_EQ(runscript(nolimitsat(1) + "go\nquit\n"), expected);
}

}  // namespace

}  // namespace talvik::test
