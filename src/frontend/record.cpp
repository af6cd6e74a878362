// The game record, the key history, the end-of-game rules and the take-back and replay commands.
#include "frontend/record.h"

#include <cstdio>

#include "frontend/display.h"
#include "frontend/input.h"
#include "position/drawrules.h"
#include "search/tables.h"

namespace talvik {

namespace {

// rem(ove) without a number takes back one move of each side.
constexpr long defaultTakeBack = 2;
// Numbers typed for rem(ove) and rep(lay) are kept within this bound: any
// target beyond it lands at the start, as the true number would.
constexpr long targetBound = 1000000000L;

void replayrecord() {
  const i32 target = game.gamePlies;
  for (i32 ply = 0; ply < target; ply++) {
    const Move move = game.gameRecord[ply];
    const i32 lastIndex = legalmoves(game.sideToMove, &game.legal, &game.position, 0);
    if (move.fromFile == recordEndMark || findmove(&game.legal, lastIndex, move) < 0) {
      game.gamePlies = ply;
      return;
    }
    playonboard(&game, move);
  }
}

}  // namespace

bool programtomove() {
  return settings.opponentSide != 0 && game.sideToMove == -settings.opponentSide;
}

void printstopcomputer() {
  if (!settings.xboardMode) std::printf("stop computer playing (human-human game type)\n");
}

namespace {

// Prints a draw; in console mode the game stops and true tells the caller
// to skip the remaining rules.
bool declaredraw(const char* line) {
  std::printf("%s\n", line);
  if (settings.xboardMode) return false;
  game.lastIndex = -1;
  settings.opponentSide = 0;
  return true;
}

// Reads the number of rem(ove) or rep(lay), or gives the default.
long readtarget(long fallback) {
  long value = 0;
  if (!readlong(&value)) value = fallback;
  if (value > targetBound) value = targetBound;
  if (value < -targetBound) value = -targetBound;
  std::printf("\n");
  return value;
}

}  // namespace

// Steps of recording that replaying repeats: key history, half-move clock,
// the move itself and the change of side.
void playonboard(Game* g, const Move& move) {
  Position& pos = g->position;
  g->history.keyHistory[g->history.keyHistoryCount + 1] =
      g->history.keyHistory[g->history.keyHistoryCount];
  g->history.keyHistoryCount++;
  g->history.halfmoveClock = clockaftermove(&pos, g->sideToMove, &move, g->history.halfmoveClock);
  i32 capturedEntry = 0;
  makemove(&g->history.keyHistory[g->history.keyHistoryCount], g->sideToMove, &pos, &g->lists,
           &g->map, move.fromFile, move.fromRank, move.toFile, move.toRank, move.promotion,
           &g->material, &capturedEntry);
  g->key = g->history.keyHistory[g->history.keyHistoryCount];
  g->sideToMove = -g->sideToMove;
}

void rebuildgamestate(Game* g) {
  setposition(&g->key, &g->position, &g->lists, &g->map, &g->material);
  g->history.keyHistoryCount = 0;
  g->history.halfmoveClock = 0;
  g->history.keyHistory[0] = g->key;
}

void returntogamestart() {
  if (game.editedStart.sidetomove() != 0) {
    game.position = game.editedStart;
    game.sideToMove = game.editedStart.sidetomove();
  } else {
    initboard(&game.position);
    game.sideToMove = white;
  }
  rebuildgamestate(&game);
}

void newgame() {
  std::printf("%s %s\nnew game\n", programName, versionString);
  flushtables();
  initboard(&game.position);
  game.editedStart.sidetomove() = 0;
  settings.opponentSide = white;
  game.sideToMove = white;
  game.gamePlies = 0;
  markrecordend(&game);
  rebuildgamestate(&game);
  auto232Mode = 0;
  settings.timeSurplus = 0;
  settings.ponderCredit = 0;
  settings.loopAction = loopRead;
  settings.clockLeft = settings.clockStart;
}

void markrecordend(Game* g) { g->gameRecord[g->gamePlies].fromFile = recordEndMark; }

void appendtorecord(Game* g, const Move& move) {
  g->gameRecord[g->gamePlies] = move;
  playonboard(g, move);
  g->gamePlies++;
  markrecordend(g);
}

void recordmove() {
  appendtorecord(&game, game.currentMove);
  if (game.gamePlies == gamePliesLimit) {
    std::printf("%ld plies played, memory overflow!\n", static_cast<long>(gamePliesLimit));
    settings.loopAction = loopNewGame;
  }
}

namespace {

// The rules by which a game ends, each on the game as it stands; the
// announcements and the saved result both read them.
bool sidetomoveincheck(const Game& g) { return safesquare(&g.position, g.sideToMove, -1, 0) == 0; }

bool drawnbyrepetition(const Game& g) {
  return recordrepetitions(g.history.keyHistory, g.history.keyHistoryCount,
                           g.history.halfmoveClock) >= 2;
}

bool drawnbymaterial(const Game& g) { return lacksmatingmaterial(&g.material, &g.lists); }

bool drawnbyfiftymoves(const Game& g) { return g.history.halfmoveClock > fiftyMoveLimit; }

}  // namespace

void checkgameend() {
  if (game.lastIndex == -1) {
    if (sidetomoveincheck(game)) {
      std::printf("%s\n", game.sideToMove == white ? "0-1 {Black mates}" : "1-0 {White mates}");
    } else {
      std::printf("1/2-1/2 {Stalemate}\n");
    }
    settings.opponentSide = 0;
    return;
  }
  if (drawnbyrepetition(game) && declaredraw("1/2-1/2 {Draw by repetition}")) return;
  if (drawnbymaterial(game) && declaredraw("1/2-1/2 {Neither player has mating material}")) return;
  if (drawnbyfiftymoves(game)) declaredraw("1/2-1/2 {Rule of 50 moves}");
}

const char* gameresult(const Game* g) {
  Position position = g->position;
  MoveList legal;
  if (legalmoves(g->sideToMove, &legal, &position, 0) == -1) {
    if (!sidetomoveincheck(*g)) return "1/2-1/2";
    return g->sideToMove == white ? "0-1" : "1-0";
  }
  if (drawnbyrepetition(*g) || drawnbymaterial(*g) || drawnbyfiftymoves(*g)) return "1/2-1/2";
  return "*";
}

void examineposition() {
  game.lastIndex = legalmoves(game.sideToMove, &game.legal, &game.position, 0);
  checkgameend();
}

void gotoply(long target) {
  game.gamePlies = target >= 1 && target < gamePliesLimit ? static_cast<i32>(target) : 0;
  returntogamestart();
  replayrecord();
  if (!settings.xboardMode) {
    showboard(&game.position, boardview());
    printlastmove();
  }
  if (settings.opponentSide != 0 && game.sideToMove == -settings.opponentSide) {
    settings.opponentSide = 0;
    printstopcomputer();
  }
  settings.ponderCredit = 0;
  settings.timeSurplus = 0;
  settings.clockLeft = settings.clockStart;
  settings.loopAction = loopExamine;
}

void commandremove() {
  if (!settings.xboardMode) std::printf("\n#plies to take back: ");
  const long plies = readtarget(defaultTakeBack);
  gotoply(game.gamePlies - plies);
}

void commandreplay() {
  if (!settings.xboardMode) std::printf("\ngo to #move: ");
  const long moves = readtarget(0);
  gotoply(2 * moves);
}

void commandnext() { gotoply(game.gamePlies + 1L); }

void commandprevious() { gotoply(game.gamePlies - 1L); }

}  // namespace talvik
