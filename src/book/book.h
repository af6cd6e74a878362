// Opening book: compiling "openings.txt" into "openings.dat" and choosing a
// book move for the search driver. Both files are named relative to the
// working directory.
#pragma once

#include "position/position.h"

namespace talvik {

// Replays every line of "openings.txt" from the start position and writes
// one record per move into "openings.dat" (replacing it): key high word, key
// low word, value from White's view (1, 0, -1) and the five move numbers.
// Prints its progress and rejected words on standard output.
void createbook();

// The book probe, run by mtdriver before it searches. Reads the whole of
// "openings.dat" and looks for records of the position with the given key
// (as setposition built it). Among them it prefers the highest value seen
// from side, never plays a record whose line is good for the opponent, and
// chooses at random (nextrandom) among the records of the best value.
// moves/lastIndex are the root's legal list, order the driver's order array
// (positions 0..lastIndex).
//
// Result: the index in moves of the book move, or bookNoMove when the book
// has none for the position. When "openings.dat" cannot be opened the probe
// prints "Error (fopen(\"openings.dat\", \"rt\")): mtdriver" and also answers
// bookNoMove, so that the driver searches as usual.
constexpr i32 bookNoMove = -1;

i32 probebook(const HashKey* key, i32 side, const MoveList* moves, i32 lastIndex,
              const i32* order);

}  // namespace talvik
