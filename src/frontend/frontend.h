// Console front end: the program's name and version, the command loop's
// actions and the Auto232 flag; the settings, the game and the control
// record it shares with the search are in search/shared.h.
#pragma once

#include <csignal>

#include "search/shared.h"

namespace talvik {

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
