// The search driver and its output: the static order, the early returns,
// the iteration and end lines in every mode, the stop rules and the age.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "expected_text.h"
#include "frontend/poll.h"
#include "search/output.h"
#include "scratchfolder.h"
#include "search_fixture.h"

namespace talvik::test {

namespace {

// Pieces of the printed lines.
const std::string value = "[ 0-9-]{6}[0-9]";
const std::string staticEntry = movePattern + "=" + value;
const std::string rangeLine = movePattern + "=\\[" + value + "[ ?]\\.\\." + value + "[ ?]\\]";
const std::string endLine = "total time: [0-9]+ sec - #nodes: [0-9]+\n\n";

class DriverTest : public SearchFixture {
 protected:
  // Runs the driver with its output captured.
  // The driver tests read the X-/WinBoard thinking line unless they ask for
  // the console's lines.
  void SetUp() override {
    SearchFixture::SetUp();
    request.output = SearchOutput::xboard;
  }

  std::string run(i32 plies, i32 showPv = 0, i32 ponderCredit = 0, i32 hardLimit = noHardLimit) {
    request.depthSetting = onePly * plies;
    ::testing::internal::CaptureStdout();
    chosen = mtdriver(&control, side, &legal, lastIndex, &pos, showPv, ponderCredit, hardLimit);
    return ::testing::internal::GetCapturedStdout();
  }

  i32 chosen = -1;
};

bool matches(const std::string& text, const std::string& pattern) {
  return std::regex_match(text, std::regex(pattern));
}

std::string staticlistpattern(i32 entries, const std::string& budget) {
  std::string pattern = "current best-first move list with respective evaluation:\n";
  for (i32 i = 0; i < entries; ++i) {
    pattern += staticEntry + ((i % 4 == 3 || i == entries - 1) ? "\n" : "\t");
  }
  return pattern + "\n- time for this move: " + budget + " sec -\n\n";
}

TEST(OddMidpoint, IsOddAndRoundsTowardTheMiddle) {
  struct Case {
    i32 lower;
    i32 upper;
    i32 expected;
  };
  const Case cases[] = {
      {2, 8, 5},
      {2, 6, 3},
      {0, 0, -1},
      {-4, 0, -1},
      {-10, -2, -5},
      {-1800, 1800, -1},
      {-8, -4, -5},
      {-998000, 1000000, 999},
      {-1000000, -999990, -999995},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(oddmid(c.lower, c.upper), c.expected) << c.lower << ".." << c.upper;
  }
}

TEST_F(DriverTest, ConsoleDepthTwoFromTheStart) {
  request.output = SearchOutput::console;
  setup(startFen);
  const std::string out = run(2);
  std::string pattern = staticlistpattern(20, "\\?") + "new iteration with depth 2\n" +
                        "current best-first move list with respective value range:\n";
  for (i32 i = 0; i < 8; ++i) pattern += rangeLine + "\n";
  for (i32 i = 8; i < 20; ++i) pattern += movePattern + ((i == 15 || i == 19) ? "\n" : "\t");
  pattern += "iteration finished - " + endLine;
  EXPECT_TRUE(matches(out, pattern)) << out;

  // The decided iteration: the best move's lower bound and every other
  // listed move's upper bound are proven.
  const std::regex line("(" + movePattern + ")=\\[" + value + "([ ?])\\.\\." + value +
                        "([ ?])\\]\n");
  i32 listed = 0;
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it, ++listed) {
    if (listed == 0) {
      EXPECT_EQ((*it)[2].str(), " ");
    } else {
      EXPECT_EQ((*it)[3].str(), " ") << (*it)[0].str();
    }
  }
  EXPECT_EQ(listed, 8);
  EXPECT_EQ(rootState.order[0], chosen);
}

TEST_F(DriverTest, StaticListIsInDescendingOrder) {
  request.output = SearchOutput::console;
  setup("r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3 0 3");
  const std::string out = run(1);
  const std::regex entry(movePattern + "=(" + value + ")");
  long previous = 1L << 40;
  i32 count = 0;
  for (std::sregex_iterator it(out.begin(), out.end(), entry), end; it != end; ++it, ++count) {
    const long v = std::stol((*it)[1].str());
    EXPECT_LE(v, previous);
    previous = v;
  }
  EXPECT_EQ(count, lastIndex + 1);
  // One-ply play without a clock takes the static order's first move.
  EXPECT_EQ(chosen, rootState.order[0]);
  EXPECT_EQ(out.find("new iteration"), std::string::npos);
}

TEST_F(DriverTest, OneLegalMoveIsPlayedWithoutASearch) {
  request.output = SearchOutput::console;
  setup("7k/8/8/8/8/8/r7/K1r5 w - - 0 1");  // in check: only Kxa2
  ASSERT_EQ(lastIndex, 0);
  const std::string out = run(3);
  EXPECT_EQ(chosen, 0);
  EXPECT_TRUE(matches(out, staticlistpattern(1, "\\?"))) << out;
}

// Castling that mates and an en-passant capture that discovers check: the
// threat analysis sees neither check, but the replies must be searched as
// replies to check, so the mate is found and played.
TEST_F(DriverTest, ChecksByCastlingAndEnPassantReachTheReplies) {
  struct Case {
    const char* fen;
    const char* move;
  };
  const Case cases[] = {
      {"4rkr1/4p1p1/8/8/8/8/8/4K2R w K - 0 1", "e1g1 "},
      {"6k1/8/8/3pP3/8/8/B7/K7 w - d6 0 1", "e5d6 "},
  };
  for (const Case& c : cases) {
    setup(c.fen);
    char text[6];
    i32 index = -1;
    for (i32 m = 0; m <= lastIndex; ++m) {
      const Move& move = legal[m];
      movetext(move.fromFile, move.fromRank, move.toFile, move.toRank, move.promotion, text);
      if (std::string(text) == c.move) index = m;
    }
    ASSERT_GE(index, 0) << c.fen;
    run(2);
    EXPECT_EQ(rootState.entry[index].check, 2) << c.fen;
  }
  setup(cases[0].fen);
  run(2);
  char text[6];
  const Move& move = legal[chosen];
  movetext(move.fromFile, move.fromRank, move.toFile, move.toRank, move.promotion, text);
  EXPECT_STREQ(text, "e1g1 ");
}

TEST_F(DriverTest, PrincipalVariationsFollowTheRefinedRanges) {
  request.output = SearchOutput::console;
  setup(startFen);
  const std::string out = run(2, 1);
  const std::regex line(movePattern + "=\\[" + value + "([ ?])\\.\\." + value +
                        "([ ?])\\] PV:((-" + movePattern + ")*)\\.\n");
  i32 listed = 0;
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it, ++listed) {
    EXPECT_EQ((*it)[1].str() + (*it)[2].str(), "  ") << (*it)[0].str();
  }
  EXPECT_EQ(listed, 8) << out;
}

TEST_F(DriverTest, ThinkingLinesInXboardMode) {
  setup(startFen);
  const std::string out = run(3, 1);
  const std::string line = " -?[0-9]+ (0|[0-9]*00) [0-9]+ " + movePattern + "\n";
  EXPECT_TRUE(matches(out, "2" + line + "3" + line)) << out;
  EXPECT_EQ(run(3, 0), "");
}

i32 pollsLeft = 0;
void stopafter(SearchControl* sc) {
  if (--pollsLeft <= 0) sc->stop = 1;
}

TEST_F(DriverTest, PonderingPrintsItsBestMoveAndKeepsTheAge) {
  request.output = SearchOutput::console;
  request.moveTimeBudget = 0;
  setup("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  transpositionTables.searchAge = 0;
  control.poll = stopafter;
  pollsLeft = 40;
  const std::string out = run(31, 0, -1, -1);
  EXPECT_EQ(transpositionTables.searchAge, 0);
  const std::string iteration = "new iteration with depth [0-9]+\nbest move: " + movePattern +
                                "=\\[" + value + " \\.\\. \\?\\]\n";
  EXPECT_TRUE(matches(out, "(" + iteration + "iteration finished - " + endLine + ")*" + iteration +
                               "iteration interrupted - " + endLine))
      << out;

  request.moveTimeBudget = noTimeBudget;
  run(2);
  EXPECT_EQ(transpositionTables.searchAge, 1);
}

// White loses to a mate whatever it plays. Every root move fails low with
// a mate score and keeps a lower bound the fail margin (1800) below it;
// a finished iteration reports a proven bound, but the iteration the first
// poll cuts short reports the best move's bound as it stands, beyond the
// mate scores: the thinking line of a lost game stopped by the clock or by
// input.
TEST_F(DriverTest, AnIterationCutShortReportsTheBoundAsItStands) {
  setup("8/8/8/p6K/P1q5/P3k3/5p2/8 w - - 0 99");
  std::fill(std::begin(historyTable.counter), std::end(historyTable.counter), 0);
  control.poll = stopafter;
  pollsLeft = 1;
  const std::string out = run(31, 1);
  const std::regex line("([0-9]+) (-?[0-9]+) [0-9]+ [0-9]+ " + movePattern + "\n");
  std::vector<long> values;
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
    values.push_back(std::stol((*it)[2].str()));
  }
  ASSERT_GE(values.size(), 2u) << out;
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    EXPECT_GE(values[i], -mateScore / 20) << out;
  }
  const RootEntry& best = rootState.entry[rootState.order[0]];
  EXPECT_EQ(searchRunning, 0);
  EXPECT_EQ(best.lowerProven, 0);
  EXPECT_EQ(best.upperProven, 1);
  EXPECT_EQ(ismatescore(best.upper), 1) << best.upper;
  EXPECT_EQ(best.lower, best.upper - 1800);
  EXPECT_EQ(values.back(), best.lower / 20) << out;
  EXPECT_LT(values.back(), -mateScore / 20) << out;
}

TEST_F(DriverTest, TheTimeShareStopsTheSearch) {
  request.output = SearchOutput::console;
  request.moveTimeBudget = 1;
  settings.inputInterrupts = 0;
  auto232Mode = 0;
  control.poll = pollinput;
  setup("r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7");
  const std::string out = run(31, 0, 0, 100);
  EXPECT_TRUE(matches(out, "[\\s\\S]*time over\niteration interrupted - " + endLine)) << out;
}

i32 countof(const std::string& text, const std::string& part) {
  i32 count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Beyond the minimum depth a sound choice leaves only a quarter of the time
// (credit included) for further iterations; a choice clearly below the
// root's static score keeps the whole time. With 100 seconds of credit and
// 100 of budget, the quarter (50) is used up at once and the whole (200) is
// not.
TEST_F(DriverTest, BeyondTheMinimumDepthASoundChoiceGetsAQuarterOfTheTime) {
  request.output = SearchOutput::console;
  request.moveTimeBudget = 100;
  control.poll = stopafter;
  pollsLeft = 30;
  setup(startFen);
  std::string out = run(2, 0, 100, 1000);
  EXPECT_EQ(countof(out, "new iteration"), 1) << out;
  EXPECT_NE(out.find("iteration finished - "), std::string::npos) << out;

  // The knight forks king and queen: every move loses the queen, far below
  // the static score of the position.
  pollsLeft = 30;
  searchRunning = 1;
  setup("4k3/7p/8/3Q4/8/2n5/8/1K6 w - - 0 1");
  out = run(2, 0, 100, 1000);
  EXPECT_GE(countof(out, "new iteration"), 2) << out;
  EXPECT_LT(rootState.choiceValue, rootState.rootStatic - 1500);
}

TEST_F(DriverTest, AStableChoiceEndsTheSearchAtTheHardLimit) {
  request.output = SearchOutput::console;
  request.moveTimeBudget = 100;
  setup("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
  const std::string out = run(1, 0, 0, 0);
  EXPECT_EQ(text(legal[chosen]), "e4d5");
  const std::string pattern =
      staticlistpattern(lastIndex + 1, "100") +
      "new iteration with depth 2\n[\\s\\S]*iteration finished - " + endLine +
      "new iteration with depth 3\n[\\s\\S]*iteration interrupted - " + endLine;
  EXPECT_TRUE(matches(out, pattern)) << out;
}

TEST_F(DriverTest, AMissingBookIsReportedAndTheDriverSearches) {
  request.output = SearchOutput::console;
  request.bookEnabled = 1;
  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path scratch = makescratchfolder("nobook");
  ASSERT_FALSE(scratch.empty());
  std::filesystem::current_path(scratch);
  setup(startFen);
  const std::string out = run(2);
  std::filesystem::current_path(home);
  std::filesystem::remove_all(scratch);
  EXPECT_TRUE(matches(out, staticlistpattern(20, "\\?") +
                               "Error \\(fopen\\(\"openings.dat\", \"rt\"\\)\\): mtdriver\n"
                               "new iteration with depth 2\n[\\s\\S]*"))
      << out;
}

TEST_F(DriverTest, PvWalkStopsAtTheFirstMissingEntry) {
  setup(startFen);
  char text[pvTextSize] = "";
  pvwalk(&key, &pos, &lists, &map, side, 8, 248, text);
  EXPECT_STREQ(text, ".");
  run(3);
  // The driver walks the reply's variation after making a root move.
  const Position before = pos;
  const Move best = legal[chosen];
  HashKey childKey = rootState.key;
  Material child = rootState.material;
  MoveUndo undo;
  playmove(&best, side, &childKey, &child, &pos, &rootState.lists, &rootState.map, &undo);
  text[0] = '\0';
  pvwalk(&childKey, &pos, &rootState.lists, &rootState.map, -side, 8, 248, text);
  takeback(&best, side, &pos, &rootState.lists, &rootState.map, &undo);
  EXPECT_EQ(pos, before);
  EXPECT_TRUE(matches(text, "(-" + movePattern + ")+\\.")) << text;
}

}  // namespace

}  // namespace talvik::test
