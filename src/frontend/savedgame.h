// Saving and loading the game: the game saved as PGN in the program's own
// small dialect (with a comment holding the start position of a game that
// did not begin from the standard start), and games or positions loaded from
// PGN and FEN files.
#pragma once

#include <cstdio>

#include "frontend/frontend.h"
#include "position/gamefile.h"

namespace talvik {

// Outcomes of reading a game file.
constexpr i32 loadNotOpened = 0;
constexpr i32 loadDone = 1;
constexpr i32 loadInvalid = -1;  // the position failed the admission test
constexpr i32 loadStopped = -2;  // a move of the game could not be played

// The most plies a loaded game keeps: one short of the count at which the
// front end abandons a game, so that its own limit still acts on the next
// move played and nothing is ever written past the record.
constexpr i32 loadPliesLimit = maxGamePlies - 1;

// The most a load reads of its file. No real game comes near it (a whole
// record of moves with long comments is a few dozen kilobytes); a game that
// is not complete within it is refused as a file that cannot be opened, and
// a longer file whose game ends in time (the first game of a collection)
// loads as usual.
constexpr i32 gameFileLimit = 1 << 20;

// The game begins afresh from *start: it becomes the edited start and the
// current position, the record is empty and the key history holds its key.
// *start must have passed the admission test.
void newgamefrom(Game* g, const Position* start);

// The saved text of the game: tag line, start-position comment (when the
// game has an edited start), numbered move lines, end line (the result the
// end-of-game rules announce, "*" while the game goes on). Returns 1 when
// every byte was handed to the stream without error.
i32 writegame(std::FILE* out, const Game* g);

// Where a PGN game could not be read whole: the ply of the move section's
// first word that has the form of a move but names no legal move there, and
// that word as the file writes it.
struct PgnStop {
  i32 ply;
  char word[fileWordSize];
};

// Reads a PGN game into *g: loadDone; loadInvalid when a start-position
// comment is unreadable or fails the admission test; loadStopped when a
// word in the form of a move names no legal move (then *stop, when given,
// says where). With either failure *g is not to be used. Move numbers glued
// to their moves and the marks behind a move are read as PGN writes them;
// comments, variations and annotations are no moves. *cut is set to 1 when
// moves beyond loadPliesLimit were left out.
i32 readpgn(std::FILE* in, Game* g, i32* cut, PgnStop* stop = nullptr);

// Reads the first line of FEN text (blank lines before it are skipped) and
// starts the game from it: loadDone or loadInvalid.
i32 readfenfile(std::FILE* in, Game* g);

// Opens the named file and reads it as FEN or PGN by its name, printing the
// program's error lines for a file that cannot be opened (also one that is
// no regular file, or whose game goes on past gameFileLimit), an invalid
// position, a move that cannot be played (with its number and text), or a
// game cut at the ply limit. Returns the outcome; *g changes only with
// loadDone.
i32 loadgame(const char* name, Game* g);

// Writes the game to the named file, printing the error line when the file
// cannot be opened or not be written completely, and (unless quiet) the
// note about games that start from an edited position. Returns 1 when saved.
// A regular file is replaced only by the whole new game (written beside it,
// then renamed over it), a failed save leaves it as it was; a device or a
// named pipe is written in place, a pipe without a reader is refused.
i32 savegame(const char* name, const Game* g, i32 quiet);

}  // namespace talvik
