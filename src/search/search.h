// Search: transposition tables, node search, stored-move validation, move
// ordering and history, the search driver and its output.
#pragma once

#include <csignal>

#include "position/position.h"

namespace talvik {

struct SearchControl;

// The search's own counter: nodes left until the next call of the poll
// routine. The node count itself is the evaluation's `nodeCounter`.
struct SearchCounters {
  i32 pollCountdown;
};

// The search calls the poll routine once every this many nodes.
constexpr i32 pollInterval = 1000;

extern constinit thread_local SearchCounters searchCounters;

// Cleared by the interrupt handler to stop a running search. Each search
// thread has its own; the interrupt reaches only the main thread's.
extern constinit thread_local volatile std::sig_atomic_t searchRunning;

}  // namespace talvik

namespace talvik {

// Depths count in eighths of a ply: one ply is this many.
constexpr i32 onePly = 8;

// The deepest depth and quiescence depth a user can set, and the deepest
// root iteration: 31 plies, 248 eighths of a ply.
constexpr i32 maxDepthPlies = 31;
constexpr i32 maxDepthEighths = maxDepthPlies * onePly;

// The deepest path of a search in plies below the root: bounds every per-ply
// array of the search and the room the key history keeps behind the game.
// A move's depth never exceeds 496 eighths, and the capture search goes on
// at most the quiescence depth (31 plies, 248 eighths) beyond it, so no node
// lies deeper than (496 + 248) / 8 = 93 plies.
constexpr i32 maxSearchPly = 93;

}  // namespace talvik
