// The commands lo(ad), sa(ve) and edi(t): their prompts and file names, and
// what the front end resets after a new start position.
#include <cstdio>

#include "frontend/commands.h"
#include "frontend/display.h"
#include "frontend/input.h"
#include "frontend/record.h"
#include "frontend/editdialogue.h"
#include "frontend/savedgame.h"

namespace talvik {

namespace {

// The file name is one word; a longer name is cut to the word buffer, and
// the messages show the name as it was used.
bool readfilename(const char* prompt, char* name) {
  if (!settings.xboardMode) std::printf("%s", prompt);
  const bool got = readword(name);
  std::printf("\n");
  return got;
}

// After a load or an edit nobody is played by the program until the user
// says so, and the clocks start again.
void resetplayafterload() {
  settings.opponentSide = 0;
  settings.ponderCredit = 0;
  settings.timeSurplus = 0;
  settings.clockLeft = settings.clockStart;
  settings.loopAction = loopExamine;
}

}  // namespace

void commandload() {
  char name[inputWordSize];
  if (!readfilename("open file: ", name)) return;
  // A file that cannot be read as a game leaves the game in progress as it
  // was: loadgame has said why.
  if (loadgame(name, &game) != loadDone) return;
  if (!settings.xboardMode) {
    showboard(&game.position, boardview());
    printlastmove();
  }
  std::printf("game \"%s\" loaded\n", name);
  resetplayafterload();
}

void commandsave() {
  char name[inputWordSize];
  if (!readfilename("save to file: ", name)) return;
  if (savegame(name, &game, settings.xboardMode)) std::printf("game \"%s\" saved\n", name);
}

void commandedit() {
  Position work = game.position;
  work.sidetomove() = game.sideToMove;
  if (settings.xboardMode) {
    editxboard(&work);
  } else {
    editconsole(&work, boardview());
  }
  // A refused position leaves the game as it was, to be edited again.
  if (!finishedit(&work, &game)) {
    std::printf("Error (invalid position): edit\n");
    return;
  }
  if (!settings.xboardMode) {
    std::printf("done\n");
    if (programtomove()) printstopcomputer();
  }
  resetplayafterload();
}

}  // namespace talvik
