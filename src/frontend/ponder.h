// Pondering: while the opponent thinks, the program searches the opponent's
// position until input arrives, and keeps the seconds spent as a credit for
// its reply when the opponent plays the move it predicted.
#pragma once

#include "frontend/frontend.h"

namespace talvik {

// What the last ponder search predicted.
struct PonderState {
  i32 predicted;  // index in the legal list of the game position, -1 none
};

extern PonderState ponderState;

// Whether the command loop ponders before it reads the next word: pondering
// is on, the game has begun, the program plays a side (so the opponent is to
// move when a word is read) and the position has a legal move.
bool ponderwanted(const Settings& s, const Game& g);

// Called by the command loop before it reads a word: ponders when
// ponderwanted, until input arrives or the search ends by itself. Then
// ponderMode is -1 and ponderCredit holds the seconds spent.
void ponderbeforeread(SearchControl* control);

// Called when the opponent's move with the given index in the legal list has
// been accepted: after pondering, the credit stays only for the predicted
// move, and pondering resumes.
void settleponder(Settings* s, i32 acceptedIndex);

}  // namespace talvik
