// Writing PGN as the export format has it: tag pairs, then the movetext
// with the notes pgnreader.h keeps, wrapped at the line width; and the
// comment of a game written back with its commands in front.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "pgnreader.h"

namespace talvik::tools {

constexpr int pgnLineWidth = 79;

// One move of the movetext: its number ("12." or "12...", or none), its
// text and the notes after it.
struct PgnMoveText {
  std::string number;
  std::string move;
  std::vector<PgnNote> notes;
};

// The tag pairs with their values escaped, and the blank line after them.
void writepgntags(std::FILE* out, const std::vector<std::pair<std::string, std::string>>& tags);

// The notes before the first move, the moves with their notes and the
// result, wrapped at pgnLineWidth (a move's number stays on its line),
// and the blank line after the game.
void writemovetext(std::FILE* out, const std::vector<PgnNote>& opening,
                   const std::vector<PgnMoveText>& moves, const std::string& result);

// A comment note as it is written back: its commands ("[%clk 0:03:00]")
// first and glued together, so that no word of the comment begins with
// '[' (a reader that takes words for moves ends a game at one), without
// those named dropped ("eval", which a new analysis replaces), then its
// text. "" when nothing is left; any other note is returned as it is.
PgnNote commentwithout(const PgnNote& note, const char* dropped);

}  // namespace talvik::tools
