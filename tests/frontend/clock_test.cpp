// Time shares, hard limits and the time-control dialogues.
#include "frontend/clock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

#include "frontend/input.h"
#include "frontend/run_program.h"
#include "frontend/session.h"

namespace talvik::test {
namespace {

// The settings a run starts with, as far as the clock reads them.
Settings defaultclock() {
  // Starting from an empty struct keeps the settings that are not named here at zero, xboardMode
  // among them, so a test sees the console form of a dialogue unless it sets that mode itself.
  Settings s = {};
  s.totalTime = 3600;
  s.movesPerSession = 0;
  s.bonusTime = 0;
  // The clock stands 5 seconds below the total, 3600 - 5 = 3595. The level tests below expect the
  // same margin, for example 295 for a session of 300.
  s.clockStart = 3595;
  s.clockLeft = 3595;
  s.timeSurplus = 0;
  // Depths are held in eighths of a half-move: 24 and 48 are the 3 and 6 that the prompts of
  // setdialogue show as current.
  s.depthSetting = 24;
  s.quiescenceDepth = 48;
  return s;
}

// One row of the table. The fields up to gamePlies are copied into the settings or passed to
// planmovetime; share, budget, hardLimit and depth are what must come out. Times are whole
// seconds. A row fits the others by simple sums: 3600 / 60 = 60 a move, less 5 on the first move,
// gives the 55 of the first row, and 60 - 62 = -2 the row behind the share.
struct TimeCase {
  const char* name;
  i32 totalTime;
  i32 movesPerSession;
  i32 bonusTime;
  i32 clockLeft;
  i32 timeSurplus;
  i32 gamePlies;
  i32 share;
  i32 budget;
  i32 hardLimit;
  i32 depth;  // depthSetting of the search (the setting is 24)
};

// Move number n = (gamePlies + 2) / 2.
constexpr TimeCase timeCases[] = {
    {"default first move, White", 3600, 0, 0, 3595, 0, 0, 55, 55, 27, 24},
    {"default first move, Black", 3600, 0, 0, 3595, 0, 1, 55, 55, 27, 24},
    {"default second move", 3600, 0, 0, 3590, 0, 2, 60, 60, 30, 24},
    {"move 49 still plans 60 moves", 3600, 0, 0, 900, -20, 96, 40, 40, 20, 24},
    {"move 50 spends a tenth of the clock", 3600, 0, 0, 1200, -20, 98, 120, 120, 30, 24},
    {"move 50 with a short clock", 3600, 0, 0, 15, -20, 98, 1, 1, 0, 16},
    {"move 50 on an empty clock", 3600, 0, 0, 3, 0, 98, 0, 1, 0, 8},
    {"behind the share", 3600, 0, 0, 1000, -62, 10, -2, 1, 0, 24},
    {"far behind the share", 3600, 0, 0, 1000, -65, 10, -5, 1, 0, 16},
    {"no time control", 0, 0, 0, 3595, 0, 10, 0, -1000, -500, 24},
    {"40 moves in 5 minutes, first move", 300, 40, 0, 295, 0, 0, 2, 2, 3, 24},
    {"40 moves in 5 minutes, later", 300, 40, 0, 250, 4, 30, 11, 11, 3, 24},
    {"40 moves in 5 minutes, short clock", 300, 40, 0, 15, 0, 30, 7, 7, 3, 24},
    {"bonus only, first move", 1, 0, 12, -4, 0, 0, -5, 1, 0, 16},
    {"bonus only, carried surplus", 1, 0, 12, 8, 7, 2, 7, 7, 0, 24},
    {"bonus, moves 50 to 60 plan 60 moves", 1800, 0, 12, 400, 3, 110, 33, 33, 15, 24},
    {"bonus, beyond move 60 lives on the surplus", 1800, 0, 12, 400, 9, 122, 9, 9, 4, 24},
    {"small bonus, move 55", 1800, 0, 2, 400, 9, 108, 40, 40, 15, 24},
};

// GoogleTest finds this overload by the argument's namespace and prints the row's name in a
// failure message instead of the raw bytes of the struct.
void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.name; }

class TimeShare : public ::testing::TestWithParam<TimeCase> {};

// Runs one row through planmovetime. The call answers in two places: share, hardLimit and depth
// come back in the MoveTime, while the budget is written into the settings. A share below one
// second still leaves a budget of 1, as in the row with share -2.
TEST_P(TimeShare, BudgetLimitAndDepth) {
  const TimeCase& c = GetParam();
  Settings s = defaultclock();
  s.totalTime = c.totalTime;
  s.movesPerSession = c.movesPerSession;
  s.bonusTime = c.bonusTime;
  s.clockLeft = c.clockLeft;
  s.timeSurplus = c.timeSurplus;
  const MoveTime plan = planmovetime(&s, c.gamePlies);
  // Without time control the share has no meaning, so the 0 in that row only fills the column and
  // is not compared. The budget of -1000 and the limit of -500 still are.
  if (c.totalTime != 0) {
    EXPECT_EQ(plan.share, c.share);
  }
  EXPECT_EQ(s.moveTimeBudget, c.budget);
  EXPECT_EQ(plan.hardLimit, c.hardLimit);
  EXPECT_EQ(plan.depth, c.depth);
  // A reduced depth such as 16 or 8 belongs to this one search. The setting itself must survive,
  // or one short move would leave later searches shallower too.
  EXPECT_EQ(s.depthSetting, 24);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and wants each name
// once. The lambda drops the rest, so "move 49 still plans 60 moves" becomes
// move49stillplans60moves. Two rows that differ only in spaces or punctuation would therefore
// clash.
INSTANTIATE_TEST_SUITE_P(Rules, TimeShare, ::testing::ValuesIn(timeCases),
                         [](const ::testing::TestParamInfo<TimeCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != 0; p++) {
                             // The cast matters where char is signed: isalnum is undefined for a
                             // negative value other than EOF.
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           }
                           return name;
                         });

// Follows one move through both calls: the plan is made first, then the same plan is handed to
// chargemovetime with the seconds used. The clock drops to 3595 - 20 = 3575, and the 35 seconds
// saved are added to the next share, 60 + 35 = 95.
TEST(Clock, ChargesElapsedAndCarriesSurplus) {
  Settings s = defaultclock();
  const MoveTime plan = planmovetime(&s, 0);
  chargemovetime(&s, plan, 20);
  EXPECT_EQ(s.clockLeft, 3575);
  EXPECT_EQ(s.timeSurplus, 35);  // 55 - 20
  const MoveTime next = planmovetime(&s, 2);
  EXPECT_EQ(next.share, 95);
}

// With a surplus of -70 the share is 60 - 70 = -10, and two seconds used make it -12. Charging
// from the budget of 1 would give -1 and forgive most of the debt.
TEST(Clock, BehindTheShareChargesTheTrueShareAndKeepsTheDepthSetting) {
  Settings s = defaultclock();
  s.timeSurplus = -70;
  const MoveTime plan = planmovetime(&s, 10);
  // These three stop the test when they fail, because the charge checked below only makes sense
  // for this plan.
  ASSERT_EQ(plan.share, -10);
  ASSERT_EQ(plan.depth, 16);
  ASSERT_EQ(s.depthSetting, 24);
  chargemovetime(&s, plan, 2);
  EXPECT_EQ(s.timeSurplus, -12);  // from t, not from the one-second budget
  EXPECT_EQ(s.clockLeft, 3593);
  EXPECT_EQ(s.depthSetting, 24);
}

// A level with a bonus but no base time gets a total of 1 second, which keeps time control on, and
// so a clock of 1 - 5 = -4. The first move has share -5 and uses nothing; the bonus of 12 lifts
// the surplus to 7 and the clock to 8. The second has share 7 and uses 3: 7 - 3 + 12 = 16 and 8 -
// 3 + 12 = 17.
TEST(Clock, BonusFeedsTheClock) {
  Settings s = defaultclock();
  setlevel(&s, 0, 0, 12);
  ASSERT_EQ(s.totalTime, 1);
  ASSERT_EQ(s.clockStart, -4);
  MoveTime plan = planmovetime(&s, 0);
  chargemovetime(&s, plan, 0);
  EXPECT_EQ(s.timeSurplus, 7);
  EXPECT_EQ(s.clockLeft, 8);
  plan = planmovetime(&s, 2);
  EXPECT_EQ(plan.share, 7);
  chargemovetime(&s, plan, 3);
  EXPECT_EQ(s.timeSurplus, 16);
  EXPECT_EQ(s.clockLeft, 17);
  EXPECT_EQ(s.depthSetting, 24);
}

// A total of 0 switches time control off. The clock still gets the usual margin, 0 - 5 = -5, and
// must stay there although 30 seconds are charged.
TEST(Clock, WithoutTimeControlNothingIsCharged) {
  Settings s = defaultclock();
  setlevel(&s, 0, 0, 0);
  ASSERT_EQ(s.totalTime, 0);
  const MoveTime plan = planmovetime(&s, 40);
  chargemovetime(&s, plan, 30);
  EXPECT_EQ(s.clockLeft, -5);
  EXPECT_EQ(s.timeSurplus, 0);
  EXPECT_EQ(s.depthSetting, 24);
}

// Minutes become seconds, 5 * 60 = 300, and the clock restarts at 295. The surplus of 17 from the
// earlier level has to go, or it would be spent in the new session. The last call checks the
// rounding: 0.999 * 60 = 59.94 gives 59.
TEST(Clock, LevelSetsTheSession) {
  Settings s = defaultclock();
  s.timeSurplus = 17;
  setlevel(&s, 40, 5, 0);
  EXPECT_EQ(s.movesPerSession, 40);
  EXPECT_EQ(s.totalTime, 300);
  EXPECT_EQ(s.bonusTime, 0);
  EXPECT_EQ(s.clockStart, 295);
  EXPECT_EQ(s.clockLeft, 295);
  EXPECT_EQ(s.timeSurplus, 0);
  setlevel(&s, 0, 2.5, 3);
  EXPECT_EQ(s.totalTime, 150);
  setlevel(&s, 0, 0.999, 3);
  EXPECT_EQ(s.totalTime, 59);  // fractions of a minute, truncated
}

// Each of the three entries is judged by itself, and a refused one leaves the old value in place.
// The first call sets values that differ from the defaults, so a reset to the defaults would show
// up as a failure.
TEST(Clock, LevelKeepsRejectedEntries) {
  Settings s = defaultclock();
  setlevel(&s, 40, 5, 7);
  setlevel(&s, -1, -2, -3);
  EXPECT_EQ(s.movesPerSession, 40);
  EXPECT_EQ(s.totalTime, 300);
  EXPECT_EQ(s.bonusTime, 7);
  // Values the clock cannot hold are rejected like negative ones.
  setlevel(&s, 0, 1e300, 4000000000L);
  EXPECT_EQ(s.totalTime, 300);
  EXPECT_EQ(s.bonusTime, 7);
  // NaN compares false with every bound, so a test that only looks for values too small or too
  // large would let it through.
  setlevel(&s, 0, std::nan(""), 0);
  EXPECT_EQ(s.totalTime, 300);
}

// A valid bonus without a base time sets the total to 1, as the 12 seconds above do. A refused
// bonus must not have that effect, so the total stays 0.
TEST(Clock, RejectedBonusDoesNotTurnOnTimeControl) {
  Settings s = defaultclock();
  setlevel(&s, 0, 0, -12);
  EXPECT_EQ(s.totalTime, 0);
}

// The first four fields go into setclock, the last two are the clock and surplus it must leave in
// the settings.
struct ClockCase {
  i32 totalTime;
  i32 movesPerSession;
  i32 gamePlies;
  long centiseconds;
  i32 clockLeft;
  i32 timeSurplus;
};

// The clock is centiseconds / 100 - 5, so 950 gives 9 - 5 = 4 and -250 gives -2 - 5 = -7. The
// surplus is that clock less the time planned for the moves still to go, with m = (gamePlies + 1)
// / 2 moves already made. At ply 20 m is 10, 50 moves remain at 60 seconds each, and the surplus
// is 4 - 3000.
constexpr ClockCase clockCases[] = {
    {3600, 0, 0, 950, 4, 4 - 3600},        // m = 0: 60 moves to go
    {3600, 0, 20, 950, 4, 4 - 3000},       // m = 10
    {3600, 0, 120, 30000, 295, 295},       // m = 60: none to go
    {3600, 0, 122, 30000, 295, 295},       // m = 61: beyond the plan
    {300, 40, 20, 950, 4, 4 - 225},        // 30 of 40 moves to go
    {300, 40, 80, 950, 4, 4 - 300},        // m = 40: a new session
    {300, 40, 81, 29000, 285, 285 - 292},  // m = 41: 39 to go, 11700 / 40
    {3600, 0, 0, -250, -7, -7 - 3600},     // the flag has fallen
};

TEST(Clock, TimeCommandTable) {
  for (const ClockCase& c : clockCases) {
    Settings s = defaultclock();
    s.totalTime = c.totalTime;
    s.movesPerSession = c.movesPerSession;
    setclock(&s, c.centiseconds, c.gamePlies);
    EXPECT_EQ(s.clockLeft, c.clockLeft) << c.centiseconds << " at ply " << c.gamePlies;
    EXPECT_EQ(s.timeSurplus, c.timeSurplus) << c.centiseconds << " at ply " << c.gamePlies;
  }
}

// Extreme but accepted numbers go through all three clock functions. The moves times the total,
// 2000000000 * 1000000000, needs 64 bits, and the negative elapsed time would push the clock up
// past the i32 range. Only the sign is checked, since a wrapped value could come out negative.
TEST(Clock, HugeClocksDoNotOverflow) {
  Settings s = defaultclock();
  s.movesPerSession = 2000000000;
  s.totalTime = 1000000000;
  setclock(&s, 9223372036854775807L, 400);
  EXPECT_GT(s.clockLeft, 0);
  const MoveTime plan = planmovetime(&s, 400);
  chargemovetime(&s, plan, -2000000000L);
  EXPECT_GT(s.clockLeft, 0);
}

// The dialogues read their numbers through the word reader, here from a pipe
// holding the script.
class Dialogue : public ::testing::Test {
 protected:
  // The dialogues work on the global settings, so the fixture keeps a copy and puts it back
  // afterwards. The ply count is set to 0 because the time command plans by the moves already
  // played.
  void SetUp() override {
    saved = settings;
    settings = defaultclock();
    game.gamePlies = 0;
  }
  void TearDown() override {
    settings = saved;
    // The word reader goes back to standard input before the pipe is closed, so that it is not
    // left with a closed descriptor.
    resetinput(0);
    if (reader >= 0) close(reader);
  }
  // Replaces the input of the word reader with a script and can be called several times in a test.
  // The whole script is written before anything reads it, so it must fit into the pipe's buffer,
  // or the write would block for good. A failed assertion here leaves only this function, not the
  // test that called it.
  void feed(const char* script) {
    if (reader >= 0) close(reader);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], script, std::strlen(script)),
              static_cast<ssize_t>(std::strlen(script)));
    // Without closing the write end the reader would wait for more at the end of the script
    // instead of seeing the end of input.
    close(ends[1]);
    resetinput(ends[0]);
    reader = ends[0];
  }
  // Shows what a dialogue left unread. At the end of input it returns "<end>", so a comparison
  // with an expected word fails with a readable text.
  std::string nextword() {
    char word[inputWordSize];
    return readword(word) ? std::string(word) : std::string("<end>");
  }
  Settings saved;
  int reader = -1;
};

// The current values are shown in the units of the question: 3600 seconds as 60 minutes, later 300
// as 5. The second question already uses the first answer, "for 40 moves" after 40 and "for all
// moves" after 0.
TEST_F(Dialogue, LevelConsolePrompts) {
  feed("40 5 0\n");
  ::testing::internal::CaptureStdout();
  leveldialogue();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "(after each session, the total time is added again to the player's clocks;\n"
            "enter 0 if ALL moves must be played into the total time)\n"
            "#moves per session (current=0): \n"
            "(total time can be set to 0 to disable time control)\n"
            "total time (for 40 moves) in minutes (current=60): \n"
            "bonus time (for each played move) in seconds (current=0): \n");
  EXPECT_EQ(settings.clockStart, 295);
  feed("0 10 2\n");
  ::testing::internal::CaptureStdout();
  leveldialogue();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("#moves per session (current=40): "), std::string::npos);
  EXPECT_NE(out.find("total time (for all moves) in minutes (current=5): "), std::string::npos);
  EXPECT_EQ(settings.totalTime, 600);
  EXPECT_EQ(settings.bonusTime, 2);
}

// In this mode each of the three questions shrinks to its newline. Half a minute gives 30 seconds
// and a clock of 25, and the command behind the numbers must still be there for the command chain.
TEST_F(Dialogue, LevelInXboardModeReadsSilently) {
  settings.xboardMode = 1;
  feed("40 0.5 3 go\n");
  ::testing::internal::CaptureStdout();
  leveldialogue();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n\n\n");
  EXPECT_EQ(settings.movesPerSession, 40);
  EXPECT_EQ(settings.totalTime, 30);
  EXPECT_EQ(settings.bonusTime, 3);
  EXPECT_EQ(settings.clockLeft, 25);
  EXPECT_EQ(nextword(), "go");
}

// The word x5 is no number, so the total stays and the word is not consumed. The bonus question
// then meets x5 again and also keeps its value, which is why the 0 behind it is still unread.
TEST_F(Dialogue, EntryThatIsNotANumberStaysInTheInput) {
  settings.xboardMode = 1;
  feed("40 x5 0\n");
  ::testing::internal::CaptureStdout();
  leveldialogue();
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(settings.movesPerSession, 40);
  EXPECT_EQ(settings.totalTime, 3600);
  EXPECT_EQ(settings.bonusTime, 0);
  EXPECT_EQ(nextword(), "x5");
  EXPECT_EQ(nextword(), "0");
}

// A colon adds seconds to the minutes, 2 * 60 + 30 = 150. In "2: 30" the 30 still counts as the
// seconds, so the bonus question finds only go. In "2:x 3" the minutes stand alone at 120, and the
// x blocks the bonus question before it can reach the 3.
TEST_F(Dialogue, BaseTimeInMinutesAndSeconds) {
  settings.xboardMode = 1;
  struct BaseCase {
    const char* script;
    i32 totalTime;
    i32 bonusTime;
  };
  constexpr BaseCase cases[] = {
      {"0 2:30 1 go", 150, 1}, {"0 1:01 0 go", 61, 0}, {"0 0:45 0 go", 45, 0},
      {"0 2: 30 go", 150, 0},  {"0 2:x 3 go", 120, 0},
  };
  for (const BaseCase& c : cases) {
    // The first row leaves a bonus of 1. The rows whose bonus entry is not read expect the old
    // value to stay, so that value must be 0 each time.
    settings.bonusTime = 0;
    feed(c.script);
    ::testing::internal::CaptureStdout();
    leveldialogue();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings.totalTime, c.totalTime) << c.script;
    EXPECT_EQ(settings.bonusTime, c.bonusTime) << c.script;
  }
}

// An entry is multiplied by 8, so 5 gives 40 and 31, the largest accepted, gives 248. A 0 is
// refused for the full-width depth but allowed for quiescence. Refused entries and words keep the
// 24 and 48 that are set again before each row.
TEST_F(Dialogue, SetTakesOnlyDepthsInRange) {
  struct SetCase {
    const char* script;
    i32 depth;
    i32 quiescence;
  };
  constexpr SetCase cases[] = {
      {"5 4", 40, 32},   {"0 0", 24, 0},    {"31 31", 248, 248},
      {"32 32", 24, 48}, {"-1 -1", 24, 48}, {"1 x", 8, 48},
  };
  for (const SetCase& c : cases) {
    settings.depthSetting = 24;
    settings.quiescenceDepth = 48;
    feed(c.script);
    ::testing::internal::CaptureStdout();
    setdialogue();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings.depthSetting, c.depth) << c.script;
    EXPECT_EQ(settings.quiescenceDepth, c.quiescence) << c.script;
  }
}

TEST_F(Dialogue, SetConsolePrompts) {
  feed("4 5\n");
  ::testing::internal::CaptureStdout();
  setdialogue();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "#half-moves minimum for full-width search (current=3): \n"
            "#half-moves for quiescence (current=6): \n");
  settings.xboardMode = 1;
  feed("4 5\n");
  ::testing::internal::CaptureStdout();
  setdialogue();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n\n");
}

// The time command turns 950 into a clock of 4 and leaves the next command in the input. The
// opponent's time is read and dropped: the clock stays at 4, and new comes next. Neither command
// prints anything.
TEST_F(Dialogue, TimeAndOtim) {
  feed("950 otim 12345 new");
  ::testing::internal::CaptureStdout();
  timecommand();
  EXPECT_EQ(nextword(), "otim");
  otimcommand();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(settings.clockLeft, 4);
  EXPECT_EQ(nextword(), "new");
}

// The commands as the command chain runs them: the share the program then
// announces for its first move. With 'move now' the quit behind the go ends
// the search at its first poll.
TEST(ClockCommands, ShareAnnouncedForTheFirstMove) {
  // Each row is a script and the seconds announced for the first move. The level of 40 moves in 5
  // minutes gives 300 / 40 = 7, less 5 for the first move, which is 2; 90 minutes give 5400 / 60 -
  // 5 = 85. A share below 1 is announced as 1, as after ti 950, and new brings the default 55
  // back.
  struct CommandCase {
    const char* script;
    const char* share;
  };
  constexpr CommandCase cases[] = {
      {"go\n", "55"},
      {"ti 950\ngo\n", "1"},
      {"ti 950\nnew\ngo\n", "55"},
      {"le 40 5 0\ngo\n", "2"},
      {"le 40 5 0\nti 950\ngo\n", "1"},
      {"le 0 2:30 0\ngo\n", "1"},
      {"le 0 0 12\ngo\n", "1"},
      {"le 0 0 0\ngo\n", "?"},
      {"le 0 90 0\notim 5\ngo\n", "85"},
  };
  for (const CommandCase& c : cases) {
    const talvik::test::ProgramRun run =
        talvik::test::runprogram({"-mvnw", "-nobk"}, std::string(c.script) + "quit\n");
    ASSERT_EQ(run.exitStatus, 0) << c.script;
    const std::string expected = std::string("\n- time for this move: ") + c.share + " sec -\n";
    EXPECT_NE(run.output.find(expected), std::string::npos) << c.script << run.output;
  }
}

// The console dialogue of le(vel) typed line by line: each question is on
// the screen before its answer is typed, the last one too.
TEST(ClockCommands, LevelAsksEachQuestionBeforeItsAnswer) {
  // Far more than the program needs to print a prompt, even in a slow build.
  constexpr double patience = 30;
  // A running session is needed here: with the whole input sent in advance, a prompt that appears
  // too late would go unnoticed.
  Session session({"-nobk"});
  ASSERT_TRUE(session.started());
  struct Step {
    const char* answer;  // typed once the prompt is seen
    const char* prompt;
  };
  constexpr Step steps[] = {
      {"level\n", "#moves per session (current=0): "},
      {"0\n", "total time (for all moves) in minutes (current=60): "},
      {"5\n", "bonus time (for each played move) in seconds (current=0): "},
      {"3\n", "\n"},
      {"level\n", "#moves per session (current=0): "},
      {"0\n", "total time (for all moves) in minutes (current=5): "},
      {"5\n", "bonus time (for each played move) in seconds (current=3): "},
  };
  for (const Step& step : steps) {
    session.send(step.answer);
    // The wait ends as soon as the prompt is seen, so the long patience costs time only in a
    // failing run. The next answer is not sent before that.
    ASSERT_TRUE(session.waitfor(step.prompt, patience))
        << "no \"" << step.prompt << "\" after " << step.answer << session.transcript();
  }
  // The answer to the last question goes out after the loop, since no prompt follows it, together
  // with the quit that lets the session finish with status 0.
  session.send("3\nquit\n");
  EXPECT_EQ(session.finish(patience), 0);
}

}  // namespace
}  // namespace talvik::test
