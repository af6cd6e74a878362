// The board diagram and the ev(al) display.
#pragma once

#include "frontend/frontend.h"

namespace talvik {

// View 1 draws White at the bottom, -1 Black.
void showboard(const Position* pos, i32 view);

// The view the in(verse) toggle asks for: 1 or -1.
i32 boardview();

// "%3ld. [... ]%s is the last move" when a ply has been played, then the
// side to move.
void printlastmove();

void commandeval();

}  // namespace talvik
