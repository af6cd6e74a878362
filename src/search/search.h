// Search: transposition tables, node search, stored-move validation, move
// ordering and history, the search driver and its output.
#pragma once

#include <csignal>

#include "position/position.h"

namespace talvik {

struct SearchControl;

// Counters the search shares with the evaluation (every evaluate call counts
// as a node) and with the driver.
struct SearchCounters {
  i32 nodeCount;
  i32 pollCountdown;
};

extern SearchCounters searchCounters;

// Cleared by the interrupt handler to stop a running search.
extern volatile std::sig_atomic_t searchRunning;

}  // namespace talvik

namespace talvik {

// The deepest path of a search in plies below the root: bounds every per-ply
// array of the search and the room the key history keeps behind the game.
constexpr i32 maxSearchPly = 128;

}  // namespace talvik
