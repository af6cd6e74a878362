// Start-up in its fixed order, the command loop, and the exit.
#include <cstdio>

#include "eval/eval.h"
#include "frontend/frontend.h"
#include "frontend/input.h"
#include "frontend/loop.h"
#include "frontend/options.h"
#include "frontend/platform.h"
#include "frontend/poll.h"
#include "frontend/record.h"
#include "frontend/uci.h"

namespace talvik {

namespace {

constexpr i32 exitFailure = -1;

// The program's clock after a new game: the total time less the reserve.
constexpr i32 startClock = 3595;

i32 leave() {
  // UCI mode prints nothing but protocol lines.
  if (settings.uciMode == 0) std::printf("exiting...\n");
  std::fflush(stdout);
  releasesearchtables();
  return settings.loopAction == loopFail ? exitFailure : 0;
}

}  // namespace

i32 run(int argc, const char* const* argv) {
  if (versionrequested(argc, argv)) {
    printversionline();
    return 0;
  }
  initkeys();
  fillmaterialtable();
  searchControl.poll = pollinput;
  startsettings(&settings);
  installinterrupthandler();
  resetinput(0);
  inputTest.readerBuffered = inputbuffered;
  scanoptions(&settings, argc, argv);
  finishoptions(&settings);
  allocatesearchtables(&settings);
  if (settings.loopAction >= loopQuit) return leave();
  settings.clockStart = startClock;
  if (settings.uciMode != 0) {
    settings.loopAction = runuci(false);
    return leave();
  }
  newgame();
  if (commandloop() == loopUci) settings.loopAction = runuci(true);
  return leave();
}

}  // namespace talvik

int main(int argc, char** argv) { return talvik::run(argc, argv); }
