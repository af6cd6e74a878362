// UCI mode: the protocol of today's engine interfaces and match runners,
// line by line, with a millisecond clock. Reached by the option -uci or by
// uci as the first word read in console mode.
#pragma once

#include <cstdint>

#include "frontend/frontend.h"

namespace talvik {

// The words of one command line, taken one at a time.
struct UciWords {
  const char* next;  // the rest of the line
};

// One word of a line: where it starts and how long it is.
struct UciWord {
  const char* text;
  i32 length;
};

// The mode's own state, beside the game and the settings it shares with
// the other modes.
struct UciState {
  i32 stopRequested;  // stop arrived during the search
  i32 quitQueued;     // quit waits behind lines that came first; searches end at once
  i32 goKept;         // a go is among the lines kept during this search
  i32 pondering;      // go ponder, until ponderhit
  i32 infinite;       // go infinite: bestmove only after stop
  i32 unbounded;      // the go has no limit of its own (no clock, depth or nodes)
  // What ponderhit turns the ponder search into.
  i32 plannedBudget;
  i32 plannedDepth;
  i32 plannedStatic;  // the clock left no time for a search
  // The longest time between two polls (or from go to the first poll) of
  // the last search that polled, and of the running search so far.
  std::int64_t pollGap;
  std::int64_t searchPollGap;
  std::int64_t lastPoll;
  i32 ponderOption;   // the interface's Ponder check box
  i32 moveOverhead;   // Move Overhead: milliseconds kept back on every move
  i32 multiPv;        // MultiPV: the best lines each iteration shows
  i32 limitStrength;  // UCI_LimitStrength: play at the strength of UCI_Elo
  i32 elo;            // UCI_Elo
  i32 mateMoves;      // go mate: the search ends once a mate in this many moves is proven
  long lastInfoTime;  // when the last info line of the running search came
  i32 bookNoted;      // a missing book has been reported once
};

extern UciState uciState;

// Runs the mode until quit or the end of input and returns the loop action
// that ends the program. greeted: the uci command has already been read.
i32 runuci(bool greeted);

// Words of a line.
UciWord nextuciword(UciWords* words);
bool wordis(const UciWord& word, const char* text);
// The word as a signed decimal number; false when it is none. A number
// beyond 64 bits saturates at the end of the range on its side and sets
// *overflowed.
bool wordnumber(const UciWord& word, std::int64_t* value, bool* overflowed);

// An "info string ..." line, the mode's only way to say anything else.
void ucinote(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The commands (uciposition.cpp, ucisearch.cpp, ucioptions.cpp).
void newucigame();
void ucicommandposition(UciWords* words);
void ucicommandgo(UciWords* words);
void ucipoll(SearchControl* control);
// The info line of the root move whose search begins (after the first
// second).
void ucirootmove(SearchControl* control, const Move* move, i32 number);
// The info line of an iteration (ucireport.cpp).
void ucireport(SearchControl* control, const IterationReport* report);
// The progress line: nodes, speed, use of the tables and time.
void uciprogress(long long nodes, long long time);
void printucioptions();
void ucicommandsetoption(UciWords* words);

// The index of the legal move of a list that the coordinate word names
// (e2e4, e1g1, e7e8q), or -1.
i32 findcoordinatemove(const UciWord& word, const MoveList* moves, i32 lastIndex);

}  // namespace talvik
