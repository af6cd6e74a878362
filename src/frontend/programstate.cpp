// The front end's records: the settings, the game, the control record and
// the Auto232 flag (written by the interrupt handler as well), and the
// handler itself.
#include "frontend/frontend.h"

#include "search/search.h"

namespace talvik {

Settings settings;
Game game;
SearchControl searchControl;
volatile std::sig_atomic_t auto232Mode = 0;

void onsigint(int signalNumber) {
  (void)signalNumber;
  searchRunning = 0;
  auto232Mode = 0;
}

}  // namespace talvik
