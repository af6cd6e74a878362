// Stand-ins for the game files, the position editor and the Auto232
// exchange until those are written: they read the arguments the commands
// take, so that the words behind them are not mistaken for commands.
#include <cstdio>

#include "frontend/commands.h"
#include "frontend/input.h"

namespace talvik {

namespace {

void readfilename(const char* prompt, const char* failure) {
  if (!settings.xboardMode) std::printf("%s", prompt);
  char name[inputWordSize];
  const bool got = readword(name);
  std::printf("\n");
  if (got) std::printf(failure, name);
}

}  // namespace

void commandload() { readfilename("open file: ", "Error (fopen(\"%s\", \"rt\")): load\n"); }

void commandsave() { readfilename("save to file: ", "Error (fopen(\"%s\", \"wt\")): save\n"); }

void commandedit() {}

void commandauto232() {
  auto232Mode = !auto232Mode;
  if (settings.xboardMode) return;
  if (auto232Mode) {
    std::printf("Auto232 Mode is on\nTalvik's output goes into \"mymove.txt\" and input in \"hismove.txt\"\n");
  } else {
    std::printf("Auto232 Mode is off\n");
  }
}

void auto232readword(char* word) {
  // Without the exchange the mode ends at once and the console is read.
  auto232Mode = 0;
  readword(word);
}

void auto232writemove() {}

}  // namespace talvik
