// The time share and hard limit of each move, the program's clock, and the time-control dialogues.
#include "frontend/clock.h"

#include <cmath>
#include <cstdio>

#include "frontend/input.h"
#include "frontend/searchrun.h"
#include "platform/platform.h"
#include "search/driver.h"

namespace talvik {

// The first move of a game leaves time for the opponent's set-up.
constexpr i32 firstMoveAllowance = -5;
// Without moves per session, the game is planned as this many moves ...
constexpr i32 plannedMoves = 60;
// ... and from this move on (without a useful bonus) a tenth of the clock
// is spent per move.
constexpr i32 lateMove = 50;
constexpr i32 lateMoveClockDivisor = 10;
// A bonus above this many seconds feeds the clock enough to live on it.
constexpr i32 usefulBonus = 2;
// The hard limit of a whole-game control: total time / this.
constexpr i32 hardLimitDivisor = 120;
// When behind the share, one second is allowed, and far behind (by this
// much) the minimum depth drops to lowDepth.
constexpr i32 farBehind = -5;
constexpr i32 behindBudget = 1;
// Depths in eighths of a ply the clock lowers the minimum to.
constexpr i32 lowDepth = 2 * onePly;
constexpr i32 lowestDepth = onePly;
// A clock of at most this many seconds plays at lowestDepth, of at most
// shortClock (whole-game control only) at lowDepth.
constexpr i32 emptyClock = 3;
constexpr i32 shortClock = 20;
constexpr i32 secondsPerMinute = 60;
// Clock values are kept within this many seconds (about 31 years), so that
// no sum the clock forms over a game can overflow.
constexpr long long maxClockSeconds = 1000000000;

static i32 clampseconds(long long seconds) {
  if (seconds > maxClockSeconds) return static_cast<i32>(maxClockSeconds);
  if (seconds < -maxClockSeconds) return static_cast<i32>(-maxClockSeconds);
  return static_cast<i32>(seconds);
}

// The share t of move number n, before the one-second floor.
static i32 timeshare(const Settings& s, i32 n) {
  const long long first = n == 1 ? firstMoveAllowance : 0;
  const long long surplus = s.timeSurplus;
  if (s.movesPerSession > 0)
    return clampseconds(surplus + s.totalTime / s.movesPerSession + first);
  const bool bonusLives = s.bonusTime > usefulBonus;
  if (n < lateMove || (n <= plannedMoves && bonusLives)) {
    return clampseconds(s.totalTime / plannedMoves + surplus + first);
  }
  if (n > plannedMoves && bonusLives) return clampseconds(surplus + first);
  return clampseconds(s.clockLeft / lateMoveClockDivisor + first);
}

// Behind the share the search still runs, shorter and, far behind or on an
// almost empty clock, shallower.
static void shortenforclock(Settings* s, MoveTime* plan) {
  if (plan->share <= 0) {
    if (plan->depth > lowDepth && plan->share <= farBehind) plan->depth = lowDepth;
    s->moveTimeBudget = behindBudget;
  }
  if (s->bonusTime <= usefulBonus) {
    if (s->clockLeft <= emptyClock) {
      plan->depth = lowestDepth;
    } else if (s->clockLeft <= shortClock && s->movesPerSession == 0) {
      plan->depth = lowDepth;
    }
  }
}

static i32 hardlimit(const Settings& s) {
  if (s.movesPerSession > 0) return s.totalTime / s.movesPerSession / 2;
  const i32 wholeGame = s.totalTime / hardLimitDivisor;
  const i32 halfShare = s.moveTimeBudget / 2;
  return wholeGame < halfShare ? wholeGame : halfShare;
}

MoveTime planmovetime(Settings* s, i32 gamePlies) {
  MoveTime plan = {0, 0, s->depthSetting};
  if (s->totalTime == 0) {
    s->moveTimeBudget = noTimeBudget;
  } else {
    plan.share = timeshare(*s, (gamePlies + 2) / 2);
    s->moveTimeBudget = plan.share;
    shortenforclock(s, &plan);
  }
  plan.hardLimit = hardlimit(*s);
  return plan;
}

void chargemovetime(Settings* s, const MoveTime& plan, long elapsed) {
  if (s->totalTime == 0) return;
  s->clockLeft = clampseconds(static_cast<long long>(s->clockLeft) + s->bonusTime - elapsed);
  s->timeSurplus = clampseconds(static_cast<long long>(s->bonusTime) + plan.share - elapsed);
}

void setclock(Settings* s, long centiseconds, i32 gamePlies) {
  s->clockLeft = clampseconds(centiseconds / centisecondsPerSecond - clockReserve);
  const long long m = (gamePlies + 1) / 2;
  const long long left = s->clockLeft;
  const long long total = s->totalTime;
  if (s->movesPerSession > 0) {
    const long long session = s->movesPerSession;
    s->timeSurplus = clampseconds(left - (session - m % session) * total / session);
  } else if (m <= plannedMoves) {
    s->timeSurplus = clampseconds(left - (plannedMoves - m) * total / plannedMoves);
  } else {
    s->timeSurplus = s->clockLeft;
  }
}

i32 searchownmove(SearchControl* control) {
  const MoveTime plan = planmovetime(&settings, game.gamePlies);
  SearchRequest request = settingsrequest(settings, game, plan.hardLimit);
  request.depthSetting = plan.depth;
  const SearchResult result = runsearch(control, &request, gameroot(&game));
  chargemovetime(&settings, plan, static_cast<long>(calendarseconds() - control->moveStartTime));
  return result.index;
}

// The three steps of le(vel); each keeps its setting for a negative entry
// and for one the clock cannot hold.
static void setsessionmoves(Settings* s, long moves) {
  if (moves >= 0 && moves <= maxClockSeconds) s->movesPerSession = static_cast<i32>(moves);
}

static void settotaltime(Settings* s, double minutes, long extraSeconds) {
  if (!std::isfinite(minutes) || minutes < 0 || extraSeconds < 0) return;
  const double seconds =
      std::trunc(minutes * secondsPerMinute) + static_cast<double>(extraSeconds);
  if (seconds > static_cast<double>(maxClockSeconds)) return;
  s->totalTime = static_cast<i32>(seconds);
}

// A graphical interface may give the base time as minutes:seconds. The word
// reader keeps the character behind a number in its buffer, so a colon
// there belongs to the number just read.
static bool takecolon() {
  InputReader& in = inputReader;
  if (in.start >= in.end || in.buffer[in.start] != ':') return false;
  in.start++;
  return true;
}

static void readtotaltime(Settings* s) {
  double minutes = 0;
  if (!readdouble(&minutes)) return;
  long seconds = 0;
  if (takecolon() && !readlong(&seconds)) seconds = 0;
  settotaltime(s, minutes, seconds);
}

// A bonus keeps time control on even when the total time is 0.
static void setbonus(Settings* s, long bonus) {
  if (bonus < 0 || bonus > maxClockSeconds) return;
  s->bonusTime = static_cast<i32>(bonus);
  if (bonus != 0 && s->totalTime == 0) s->totalTime = 1;
}

// The clock of a new time control: no surplus, the whole session ahead.
static void startclockfromlevel(Settings* s) {
  s->timeSurplus = 0;
  s->clockStart = s->totalTime - clockReserve;
  s->clockLeft = s->clockStart;
}

void setlevel(Settings* s, long moves, double minutes, long bonus) {
  setsessionmoves(s, moves);
  settotaltime(s, minutes, 0);
  setbonus(s, bonus);
  startclockfromlevel(s);
}

// An entry that is not a number counts as a rejected one (it stays in the
// input and is read as the next word).
static long readentry() {
  long value = 0;
  return readlong(&value) ? value : -1;
}

static bool console() { return settings.xboardMode == 0; }

void leveldialogue() {
  Settings* s = &settings;
  if (console()) {
    std::printf("(after each session, the total time is added again to the player's clocks;\n");
    std::printf("enter 0 if ALL moves must be played into the total time)\n");
    std::printf("#moves per session (current=%ld): ", static_cast<long>(s->movesPerSession));
  }
  setsessionmoves(s, readentry());
  std::printf("\n");
  if (console()) {
    std::printf("(total time can be set to 0 to disable time control)\n");
    std::printf("total time (for ");
    if (s->movesPerSession == 0) {
      std::printf("all");
    } else {
      std::printf("%ld", static_cast<long>(s->movesPerSession));
    }
    std::printf(" moves) in minutes (current=%ld): ",
                static_cast<long>(s->totalTime / secondsPerMinute));
  }
  readtotaltime(s);
  std::printf("\n");
  if (console()) {
    std::printf("bonus time (for each played move) in seconds (current=%ld): ",
                static_cast<long>(s->bonusTime));
  }
  setbonus(s, readentry());
  std::printf("\n");
  startclockfromlevel(s);
}

void setdialogue() {
  Settings* s = &settings;
  if (console()) {
    std::printf("#half-moves minimum for full-width search (current=%ld): ",
                static_cast<long>(s->depthSetting / onePly));
  }
  const long depth = readentry();
  std::printf("\n");
  if (depth >= 1 && depth <= maxDepthPlies) s->depthSetting = static_cast<i32>(depth) * onePly;
  if (console()) {
    std::printf("#half-moves for quiescence (current=%ld): ",
                static_cast<long>(s->quiescenceDepth / onePly));
  }
  const long quiescence = readentry();
  std::printf("\n");
  if (quiescence >= 0 && quiescence <= maxDepthPlies) {
    s->quiescenceDepth = static_cast<i32>(quiescence) * onePly;
  }
}

void timecommand() {
  long centiseconds = 0;
  if (readlong(&centiseconds)) setclock(&settings, centiseconds, game.gamePlies);
}

void otimcommand() {
  long ignored = 0;
  readlong(&ignored);
}

}  // namespace talvik
