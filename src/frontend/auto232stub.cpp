// Stand-ins for the Auto232 exchange until it is written: the toggle and
// its messages work; without the files the mode ends at the first read and
// the console is read instead.
#include <cstdio>

#include "frontend/commands.h"
#include "frontend/input.h"

namespace talvik {

void commandauto232() {
  auto232Mode = !auto232Mode;
  if (settings.xboardMode) return;
  if (auto232Mode) {
    std::printf("Auto232 Mode is on\n");
    std::printf("Talvik's output goes into \"mymove.txt\" and input in \"hismove.txt\"\n");
  } else {
    std::printf("Auto232 Mode is off\n");
  }
}

void auto232readword(char* word) {
  auto232Mode = 0;
  readword(word);
}

void auto232writemove() {}

}  // namespace talvik
