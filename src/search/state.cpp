// The search's poll countdown and the flag the interrupt handler clears.
#include "search/search.h"

namespace talvik {

SearchCounters searchCounters;
volatile std::sig_atomic_t searchRunning = 0;

}  // namespace talvik
