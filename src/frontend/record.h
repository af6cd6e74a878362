// The game record, the key history, the end-of-game rules and the commands
// that move through the record.
#pragma once

#include "frontend/frontend.h"

namespace talvik {

// The game is abandoned when it reaches this many plies.
constexpr i32 gamePliesLimit = maxGamePlies;

// The record's entry after its last move has this fromFile.
constexpr i32 recordEndMark = -1;

// Marks the end of a game's record after its gamePlies moves.
void markrecordend(Game* g);

// Records a move of a game and plays it on the game's position (as
// playonboard), the record's end marked behind it.
void appendtorecord(Game* g, const Move& move);

// Starts a new game: banner, empty tables, start position, empty record.
void newgame();

// Records currentMove, plays it on the game position and gives the turn to
// the other side. Sets loopAction to 2 when the record is full.
void recordmove();

// True when the program plays the side to move of the game.
bool programtomove();

// Prints "stop computer playing (human-human game type)" in console mode.
void printstopcomputer();

// The examine step: the legal list of the side to move, then the end-of-game
// rules, which may print a result, set lastIndex to -1 and stop the program
// from playing.
void examineposition();

// The end-of-game rules on the current legal list and key history.
void checkgameend();

// The result the end-of-game rules give the game as it stands, as PGN
// writes it: "1-0" or "0-1" after mate, "1/2-1/2" after stalemate or a draw
// by rule, "*" while the game goes on.
const char* gameresult(const Game* g);

// Puts the position the game began from back on the board (the edited or
// loaded start when editedStart has a side to move, else the standard
// start), with the key history and the half-move clock started afresh. The
// record is left alone: gotoply replays it from here.
void returntogamestart();

// Rebuilds everything derived from a game's position (lists, map, key,
// material) after it was replaced wholesale, and starts the key history and
// half-move clock there. The record and the edited start are left alone.
void rebuildgamestate(Game* g);

// Plays a move on a game's position without recording it: key history,
// half-move clock, the move and the change of side.
void playonboard(Game* g, const Move& move);

// Sets up the start of the game again and replays the record up to target
// plies (to the start when target is outside 1..405, and no further than the
// first move that cannot be replayed).
void gotoply(long target);

void commandremove();
void commandreplay();
void commandnext();
void commandprevious();  // p and undo

}  // namespace talvik
