// Reading PGN as other programs write it: tag pairs, the main line's moves
// and the result, and beside them the annotations (comments, variations,
// NAGs and annotation glyphs) in a form ready to be written back; move
// numbers and escape lines are skipped. Any number of games in one text.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace talvik::tools {

// One annotation as PGN writes it: a NAG ("$5"; an annotation glyph such
// as "!?", alone or after its move, becomes its NAG), a comment ("{text}",
// a rest-of-line comment becomes one too) or a variation ("(...)", whose
// moves, numbers, NAGs, comments and inner variations are kept as written).
// The text of comments has its blanks and line ends run together into
// single blanks; an empty comment is dropped.
using PgnNote = std::string;

struct PgnGame {
  std::vector<std::pair<std::string, std::string>> tags;  // in the order read
  // The main line's move words, as written but for annotation glyphs at
  // their end, which are moved into the move's notes.
  std::vector<std::string> moves;
  std::string result;                       // "1-0", "0-1", "1/2-1/2" or "*"
  int firstLine;                            // where the game begins, for messages
  std::vector<PgnNote> opening;             // the annotations before the first move
  std::vector<std::vector<PgnNote>> notes;  // notes[i]: those after moves[i]
};

// Splits the text into games. Never fails: text that is no PGN at all gives
// no game or games without moves; an unterminated comment or variation
// runs to the end of the text.
std::vector<PgnGame> readpgntext(const std::string& text);

// The value of a tag, or "" when the game has none of that name.
std::string tagvalue(const PgnGame& game, const char* name);

// The NAG of an annotation glyph ("!" is "$1" ... "?!" is "$6"), "" for
// any other text.
std::string glyphnag(const std::string& glyph);

}  // namespace talvik::tools
