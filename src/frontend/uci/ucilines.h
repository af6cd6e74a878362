// UCI mode's input: whole lines from standard input, through a buffer of
// its own. While a search runs the poll routine reads whatever is waiting,
// acts on the lines that cannot wait and keeps the others, in order, for
// the command loop after the search; the reading never stops, however much
// waits.
#pragma once

#include "position/position.h"

namespace talvik {

// The longest line kept: a position command with a whole game and a long
// FEN fits many times over. A longer line is dropped whole and leaves
// uciDroppedLine in its place.
constexpr i32 uciLineCapacity = 65536;
inline constexpr const char* uciDroppedLine = "\x01";
// Room for the lines kept behind a search and the line being read: far
// more than any interface sends while it waits for a bestmove. The kept
// lines may take all of it but two lines' room, so that a read always
// finds space; a line that would take more is dropped and counted.
constexpr i32 uciInputCapacity = 1 << 22;
constexpr i32 uciKeptLimit = uciInputCapacity - 2 * uciLineCapacity;

struct UciLines {
  char buffer[uciInputCapacity];
  i32 begin;     // the first byte not yet handed out
  i32 used;      // the end of the bytes read
  i32 kept;      // bytes [begin, kept) are whole lines left for later
  i32 dropping;  // 1 while the rest of an overlong line is dropped
  i32 ended;     // 1 once the input has ended or failed
  i32 descriptor;
  i32 droppedLines;  // lines that found no room behind a search, not yet reported
};

extern UciLines uciLines;

// Starts reading lines from the descriptor, beginning with whatever the word
// reader has read but not yet handed out.
void startucilines(i32 descriptor);

// The next line, without its line end, into line (uciLineCapacity + 1
// bytes), waiting for it; a last line without a line end counts. False at
// the end of the input.
bool readuciline(char* line);

// Reads what is waiting on the input, without waiting for more.
void takewaitinginput();

// Waits until more input has arrived (or the input ends).
void waitformoreinput();

// Offers every whole line behind the kept ones to act, in order: a line it
// acts on (true) is removed, any other is kept for the command loop (or
// dropped and counted in droppedLines when the kept lines fill their room).
void scanwaitinglines(bool (*act)(const char* line));

// The next scan starts again at the first waiting line.
void rescanwaitinglines();

}  // namespace talvik
