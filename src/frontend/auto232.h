// Auto232: playing another program through two files in the working
// folder. Every move played is written to "mymove.txt"; the opponent's words
// are taken from "hismove.txt", which is deleted once read.
#pragma once

#include <cstdio>

#include "frontend/frontend.h"

namespace talvik {

// The file every move played is written to, replaced each time.
inline constexpr const char* auto232OutputFile = "mymove.txt";

// The pause between two looks for the opponent's file, and before each
// move is written: a fifth of a second, slept rather than spun.
constexpr long auto232PauseNanoseconds = 200000000L;

// One move's line: a tab when the ply index is odd (Black's move in a game
// begun with White to move), from and to squares with a hyphen ("e2-e4"),
// "/Q" (the letter in upper case) for a promotion, "\r\n". moveText is the
// five-character coordinate text. Returns 1 when written without error.
i32 writemoveline(std::FILE* out, const char* moveText, i32 ply);

// Sleeps for the pause; wakes early when Auto232 mode is switched off.
void auto232pause();

}  // namespace talvik
