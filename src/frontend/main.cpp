// Start-up in its fixed order, the command loop, and the exit.
#include <cstdio>

#include "frontend/frontend.h"
#include "frontend/input.h"
#include "frontend/loop.h"
#include "frontend/options.h"
#include "frontend/record.h"
#include "frontend/uci/uci.h"
#include "platform/platform.h"

namespace talvik {

namespace {

constexpr i32 exitFailure = -1;

// The program's clock after a new game: the total time less the reserve.
constexpr i32 startClock = 3595;

// protocolOnly: UCI mode has run, and prints nothing but protocol lines.
i32 leave(bool protocolOnly = false) {
  if (!protocolOnly) std::printf("exiting...\n");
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
  startprogram(&settings);
  installinterrupthandler(onsigint);
  // A write past the file-size limit fails and is reported as any other.
  ignorefilesizesignal();
  resetinput(0);
  inputTest.readerBuffered = inputbuffered;
  scanoptions(&settings, argc, argv);
  finishoptions(&settings);
  allocatesearchtables(&settings);
  startsearchthreads(&settings);
  if (settings.loopAction >= loopQuit) return leave();
  settings.clockStart = startClock;
  if (settings.uciMode != 0) {
    settings.loopAction = runuci(false);
    return leave(true);
  }
  newgame();
  if (commandloop() != loopUci) return leave();
  settings.loopAction = runuci(true);
  return leave(true);
}

}  // namespace talvik

int main(int argc, char** argv) { return talvik::run(argc, argv); }
