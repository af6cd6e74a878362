// Opening book: compiling "openings.txt" into "openings.dat" and choosing a
// book move for the search driver. Both files are named relative to the
// working directory; only when it has no "openings.dat" does the probe read
// the copy installed with the program.
#pragma once

#include <cstdio>

#include "position/position.h"

namespace talvik {

// The longest path of the installed book found beside the program.
constexpr long bookPathSize = 4096;

// The compiled book installed with the program: where it lies from the
// program's own folder wherever the installed tree was put ("" until
// locatebookbesideprogram found it), and the path fixed when the program is
// built from the configured install prefix ("" for none). One instance;
// tests point it elsewhere.
struct BookLocation {
  char besideProgram[bookPathSize];
  const char* installedBook;
};

extern BookLocation bookLocation;

// The book's path from the program's own path, as the install lays them out
// (programs in games, the book in share/talvik, or wherever the configured
// folders put them): the program's folder joined to the book's path from
// there. "" when it does not fit.
void bookfromprogram(const char* programPath, char* bookPath, long size);

// Fills bookLocation.besideProgram from the running program's path; run
// once at start-up.
void locatebookbesideprogram();

// "openings.dat" of the working folder opened for reading, or else the
// installed copy beside the program, or else the one at the configured
// path; null when none opens as a regular file (a folder, a device or a
// named pipe of that name is passed over as a missing file).
std::FILE* openbookforreading();

// Brings the book in memory up to date with the file openbookforreading
// opens: the file is read whole (at most bookDataLimit bytes) the first
// time, whenever it has changed since (it is another file, or its size or
// times differ), and while its last change is so recent that a change in
// the same tick of the file system's clock would not show. False when there
// is no book to read (nothing opens, the file is too long, or memory for it
// is short); the book in memory is empty then. The probe calls it; the
// front end calls it before a search too, so that the file is read before
// the search starts.
bool refreshbook();

// Replays every line of "openings.txt" from the start position and writes
// one record per move into "openings.dat" (replacing it): key high word, key
// low word, value from White's view (1, 0, -1) and the five move numbers.
// Prints its progress and rejected words on standard output. A source that
// is no regular file, or too long, and a book that cannot be written whole
// leave the old "openings.dat" as it was.
void createbook();

// The longest "openings.txt" createbook reads. No real book comes near it:
// the probe holds the whole compiled book in memory, and a compiled record
// is several times longer than the move word it comes from. A longer source
// (or one that grows past it while it is read) is refused whole, as one
// that cannot be opened.
constexpr long bookSourceLimit = 4L << 20;

// The longest "openings.dat" the probe reads; a longer file counts as no
// book. It holds the compiled book of the longest source: a record line of
// at most 36 bytes for each move word of it, which takes 3 bytes at least.
constexpr long long bookDataLimit = 64LL << 20;
static_assert(bookDataLimit >= bookSourceLimit / 3 * 36);

// The book probe, run by mtdriver before it searches. Brings the book in
// memory up to date (refreshbook) and looks, in the order of the file, for
// records of the position with the given key (as setposition built it).
// Among them it prefers the highest value seen from side, never plays a
// record whose line is good for the opponent, and chooses at random
// (nextrandom) among the records of the best value.
// moves/lastIndex are the root's legal list, order the driver's order array
// (positions 0..lastIndex).
//
// Result: the index in moves of the book move, or bookNoMove when the book
// has none for the position. When refreshbook finds no book the probe prints
// "Error (fopen(\"openings.dat\", \"rt\")): mtdriver" and also answers
// bookNoMove, so that the driver searches as usual.
constexpr i32 bookNoMove = -1;

i32 probebook(const HashKey* key, i32 side, const MoveList* moves, i32 lastIndex,
              const i32* order);

}  // namespace talvik
