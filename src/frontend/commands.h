// The command chain: every word that is not a move is matched here, by its
// first letters, in a fixed order.
#pragma once

#include "frontend/frontend.h"

namespace talvik {

// Runs the command the word names, or reports it as unknown. Commands say
// how the loop goes on through settings.loopAction.
void runcommand(const char* word);

void printhelpscreen();

// Game files, the position editor and the Auto232 exchange (defined in
// filecommands.cpp and auto232.cpp). Each command reads its own arguments from the word reader and
// sets loopAction as it needs (-1 after a position was set up, 4 after an invalid one).
void commandload();     // lo(ad)
void commandsave();     // sa(ve)
void commandedit();     // edi(t)
void commandauto232();  // au(to232): the toggle and its messages
// The read step in Auto232 mode: waits until "hismove.txt" holds a word and
// takes its first word into word (inputWordSize bytes), or an empty word
// when the wait was interrupted. A file that cannot be removed ends the mode,
// so that its word is not read again.
void auto232readword(char* word);
// After a move of either side has been shown while Auto232 mode is on:
// writes currentMove to "mymove.txt".
void auto232writemove();

}  // namespace talvik
