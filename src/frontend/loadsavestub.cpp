// Stand-ins for lo(ad) and sa(ve) until the game files are written: they
// read the file name the commands take, so that it is not mistaken for a
// command, and report that the file could not be used.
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

}  // namespace talvik
