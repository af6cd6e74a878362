// The Auto232 flag, written by the interrupt handler as well as by the
// front end, and the handler itself.
#include "frontend/frontend.h"

#include "search/search.h"

namespace talvik {

volatile std::sig_atomic_t auto232Mode = 0;

void onsigint(int signalNumber) {
  (void)signalNumber;
  searchRunning = 0;
  auto232Mode = 0;
}

}  // namespace talvik
