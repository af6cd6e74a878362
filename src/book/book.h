// Opening book: compiling "openings.txt" into "openings.dat" and choosing a
// book move for the search driver. Both files are named relative to the
// working directory; only when it has no "openings.dat" does the probe read
// the copy installed with the program.
#pragma once

#include <cstdio>

#include "position/position.h"

namespace talvik {

// The compiled book installed with the program, its path fixed when the
// program is built from the install prefix ("" for none). One instance;
// tests point it elsewhere.
struct BookLocation {
  const char* installedBook;
};

extern BookLocation bookLocation;

// "openings.dat" of the working folder opened for reading, or else the
// installed copy; null when neither opens as a regular file (a folder, a
// device or a named pipe of that name is passed over as a missing file).
std::FILE* openbookforreading();

// Replays every line of "openings.txt" from the start position and writes
// one record per move into "openings.dat" (replacing it): key high word, key
// low word, value from White's view (1, 0, -1) and the five move numbers.
// Prints its progress and rejected words on standard output. A source that
// is no regular file, or too long, and a book that cannot be written whole
// leave the old "openings.dat" as it was.
void createbook();

// The longest "openings.txt" createbook reads. No real book comes near it:
// the probe reads the whole compiled book before every search, and a
// compiled record is several times longer than the move word it comes
// from. A longer source (or one that grows past it while it is read) is
// refused whole, as one that cannot be opened.
constexpr long bookSourceLimit = 4L << 20;

// The book probe, run by mtdriver before it searches. Reads the whole of
// "openings.dat" and looks for records of the position with the given key
// (as setposition built it). Among them it prefers the highest value seen
// from side, never plays a record whose line is good for the opponent, and
// chooses at random (nextrandom) among the records of the best value.
// moves/lastIndex are the root's legal list, order the driver's order array
// (positions 0..lastIndex).
//
// Result: the index in moves of the book move, or bookNoMove when the book
// has none for the position. When neither "openings.dat" nor the installed
// copy can be opened the probe prints
// "Error (fopen(\"openings.dat\", \"rt\")): mtdriver" and also answers
// bookNoMove, so that the driver searches as usual.
constexpr i32 bookNoMove = -1;

i32 probebook(const HashKey* key, i32 side, const MoveList* moves, i32 lastIndex,
              const i32* order);

}  // namespace talvik
