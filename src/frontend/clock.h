// Time control: the time share and hard limit of each of the program's
// moves, the program's clock, and the dialogues that change the time control
// and the depth settings.
#pragma once

#include "frontend/frontend.h"

namespace talvik {

// moveTimeBudget without time control: no limit for the poll routine; and
// the hard limit the clock gives a search then (half the budget).
constexpr i32 noTimeBudget = -1000;
constexpr i32 noHardLimit = noTimeBudget / 2;

// The program's own clock keeps this many seconds in reserve.
constexpr i32 clockReserve = 5;

// What the clock decided for one search of the program's own move.
struct MoveTime {
  i32 share;      // seconds this move may take (may be 0 or negative)
  i32 hardLimit;  // seconds after which a stable choice ends the search
  i32 depth;      // the search's depthSetting: the setting, or lower on a short clock
};

// Before the search of the program's move in a game of gamePlies plies:
// sets moveTimeBudget and gives the depth setting of the search.
MoveTime planmovetime(Settings* s, i32 gamePlies);

// After that search: charges the elapsed seconds to the clock, carries the
// surplus. Nothing happens without time control.
void chargemovetime(Settings* s, const MoveTime& plan, long elapsed);

// The program's own move: plans the time, runs the search of the game
// position with the given control record, charges the clock and returns the
// index of the chosen move in the legal list.
i32 searchownmove(SearchControl* control);

// The command dialogues; their numbers come from the word reader.
void setdialogue();    // se(t): the two depth settings
void leveldialogue();  // le(vel): moves per session, minutes, bonus
void timecommand();    // ti(me): the program's clock in centiseconds
void otimcommand();    // otim: the opponent's clock, read and ignored

// The value of ti(me) for a clock of the given centiseconds in a game of
// gamePlies plies.
void setclock(Settings* s, long centiseconds, i32 gamePlies);

// The value of le(vel) once its three numbers are known; negative entries
// (and ones the clock cannot hold) keep their setting.
void setlevel(Settings* s, long moves, double minutes, long bonus);

}  // namespace talvik
