// The command loop: examine the position, read a word or let the program move, record and play.
#include "frontend/loop.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "frontend/clock.h"
#include "frontend/commands.h"
#include "frontend/input.h"
#include "frontend/ponder.h"
#include "frontend/record.h"

namespace talvik {

namespace {

// Words read from standard input so far.
i32 wordsRead = 0;

void takemove(i32 index) {
  assert(index >= 0 && index <= game.lastIndex);
  game.currentMove = game.legal[index];
  const Move& m = game.currentMove;
  movetext(m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion, game.moveText);
}

long movenumber() { return (game.gamePlies + 2) / 2; }

void printconsolemove() {
  std::printf("%3ld. ", movenumber());
  if (game.gamePlies % 2 == 1) std::printf("... ");
  std::printf("%s\n", game.moveText);
}

// The read step: the next word, from the Auto232 file or standard input. At
// the end of standard input the program ends as if qu(it) had been typed.
bool readnextword() {
  std::fflush(stdout);
  std::memset(game.inputWord, 0, sizeof game.inputWord);
  if (settings.ponderMode == 1) ponderbeforeread(&searchControl);
  if (auto232Mode) {
    auto232readword(game.inputWord);
    return true;
  }
  if (!readword(game.inputWord)) return false;
  wordsRead++;
  return true;
}

// UCI mode: interfaces start the program without options and send uci
// first; as the first word of console mode it hands over to that mode.
bool ucigreeting() {
  return wordsRead == 1 && settings.xboardMode == 0 && std::strcmp(game.inputWord, "uci") == 0;
}

// Steps C to E for one word: a move of the opponent or a command.
void interpretword() {
  settings.loopAction = loopRead;
  // An interrupted Auto232 wait hands over no word at all: nothing to report.
  if (game.inputWord[0] == '\0') return;
  if (ucigreeting()) {
    settings.loopAction = loopUci;
    return;
  }
  if (game.lastIndex != -1) {
    const i32 index =
        parsemove(game.inputWord, game.sideToMove, &game.position, &game.legal, game.lastIndex);
    if (index >= 0) {
      acceptopponentmove(index);
      return;
    }
  }
  runcommand(game.inputWord);
}

// The move step: the program's move when it is its turn, then whichever move
// is current is recorded and played.
void playturn() {
  if (game.lastIndex == -1) return;
  if (programtomove()) announceprogrammove(searchownmove(&searchControl));
  recordmove();
}

}  // namespace

void acceptopponentmove(i32 index) {
  settings.loopAction = loopMove;
  settleponder(&settings, index);
  takemove(index);
  if (settings.xboardMode) {
    std::printf("%3ld. %s\n", movenumber(), game.moveText);
  } else {
    printconsolemove();
  }
  if (auto232Mode) auto232writemove();
}

void announceprogrammove(i32 index) {
  takemove(index);
  if (settings.xboardMode) {
    std::printf("%3ld. ... %s\n", movenumber(), game.moveText);
    std::printf("My move is: %s\n", game.moveText);
  } else {
    printconsolemove();
  }
  if (auto232Mode) auto232writemove();
}

i32 commandloop() {
  for (;;) {
    examineposition();
    if (!programtomove()) {
      do {
        if (readnextword()) {
          interpretword();
        } else {
          settings.loopAction = loopQuit;
        }
      } while (settings.loopAction == loopRead);
      switch (settings.loopAction) {
        case loopQuit:
        case loopFail:
        case loopUci:
          return settings.loopAction;
        case loopNewGame:
          newgame();
          continue;
        case loopExamine:
          continue;
        default:
          break;
      }
    }
    playturn();
    if (settings.loopAction == loopNewGame) newgame();
  }
}

}  // namespace talvik
