// The records one search changes, each with its one instance: the driver's
// root records, the node search's working state and its poll countdown;
// and the flag the interrupt handler clears.
#include "search/driver.h"
#include "search/node.h"
#include "search/search.h"

namespace talvik {

constinit thread_local RootState rootState{};
constinit thread_local SearchState searchState{};
constinit thread_local SearchCounters searchCounters{};
volatile std::sig_atomic_t searchRunning = 0;

}  // namespace talvik
