// The records the front end shares with the search: the settings, the game
// and the control record. The front end writes them; the search reads the
// settings, extends the game's key history along its path and polls through
// the control record.
#pragma once

#include <ctime>

#include "position/position.h"
#include "search/search.h"

namespace talvik {

// The front end's settings and clocks. The search reads xboardMode,
// uciMode, depthSetting, quiescenceDepth, bookEnabled and moveTimeBudget (which it
// clears while it refines a listed move's range, and then restores); every
// other member is the front end's alone.
struct Settings {
  i32 xboardMode;       // 1: quiet console, protocol output
  i32 xboardFixed;      // 1: -xboard given, wb(oard) ignored
  i32 ponderMode;       // 1 hard, 0 easy, -1 pondered this turn
  i32 ponderFixed;      // 1: -easy or -hard given
  i32 inputInterrupts;  // nonzero: input stops a search; -1 'move now'
  i32 bookEnabled;
  i32 hashBits;
  i32 depthSetting;     // eighths of a ply
  i32 quiescenceDepth;  // eighths of a ply
  i32 showPv;
  i32 flipView;
  i32 opponentSide;  // +1 / -1 side of the opponent, 0 program plays neither
  i32 totalTime;     // seconds per session, 0 no time control
  i32 movesPerSession;
  i32 bonusTime;
  i32 clockStart;
  i32 clockLeft;
  i32 timeSurplus;
  i32 ponderCredit;
  i32 moveTimeBudget;  // seconds; milliseconds in UCI mode
  i32 loopAction;
  i32 uciMode;  // 1: UCI protocol, every time quantity in milliseconds
};

extern Settings settings;

// Handed to mtdriver and on to searchnode.
struct SearchControl {
  i32 stop;                   // set to 1 by the poll routine
  std::time_t moveStartTime;  // clock reading at the start of the search
  void (*poll)(SearchControl* control);
  // The clock moveStartTime and every elapsed time are read from: null for
  // the calendar clock in seconds; UCI mode's monotonic milliseconds.
  std::time_t (*clock)();
};

constexpr i32 gameRecordCapacity = 500;
constexpr i32 maxGamePlies = 406;
// The game uses at most maxGamePlies + 1 key entries; the search pushes the
// keys of its path behind them.
constexpr i32 keyHistoryCapacity = maxGamePlies + 1 + maxSearchPly;

// The game the front end plays: the current position and everything derived
// from it, the legal list, and the record of the game so far.
struct Game {
  Position position;
  PieceList lists;
  SquareIndexMap map;
  HashKey key;
  Material material;
  i32 sideToMove;
  MoveList legal;
  i32 lastIndex;
  Move currentMove;
  char moveText[6];

  Move gameRecord[gameRecordCapacity];  // from file -1 marks the end
  i32 gamePlies;
  HashKey keyHistory[keyHistoryCapacity];
  i32 keyHistoryCount;
  i32 halfmoveClock;
  Position editedStart;  // slot 71 is 0 for a game from the standard start
  char inputWord[50];    // the word last read; cleared before every read
};

extern Game game;

// The one control record every search of the program gets.
extern SearchControl searchControl;

}  // namespace talvik
