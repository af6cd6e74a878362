// Console front end: the program's name and version, the settings, the
// game, the control record every search gets, the command loop's actions
// and the Auto232 flag.
#pragma once

#include <csignal>

#include "position/position.h"
#include "search/request.h"

namespace talvik {

// The settings and clocks. A search is given depthSetting,
// quiescenceDepth, bookEnabled and moveTimeBudget in its request; every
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
  i32 threads;  // search threads, the main one included: 1..maxSearchThreads
};

extern Settings settings;

constexpr i32 gameRecordCapacity = 500;

// The game being played: the current position and everything derived from
// it, the legal list, and the record of the game so far with its history.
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
  GameHistory history;   // the keys so far and the half-move clock
  Position editedStart;  // slot 71 is 0 for a game from the standard start
  char inputWord[50];    // the word last read; cleared before every read
};

extern Game game;

// The one control record every search of the program gets.
extern SearchControl searchControl;

inline constexpr const char* programName = "Talvik";
inline constexpr const char* versionString = "Version 4.14";

// Values of loopAction: how the command loop goes on after a command.
constexpr i32 loopRead = 0;      // read the next word
constexpr i32 loopMove = 1;      // play currentMove, or let the program move
constexpr i32 loopExamine = -1;  // the position was replaced: examine it again
constexpr i32 loopNewGame = 2;
constexpr i32 loopQuit = 3;  // leave with status 0
constexpr i32 loopFail = 4;  // leave with status -1
constexpr i32 loopUci = 5;   // uci was the first word: the UCI loop takes over

// Written by the interrupt handler as well as by the front end.
extern volatile std::sig_atomic_t auto232Mode;

// The interrupt handler, which main installs: Ctrl-C stops a running search
// and the Auto232 wait, never the program. It writes searchRunning and
// auto232Mode, nothing else.
void onsigint(int signalNumber);

}  // namespace talvik
