// Reading PGN as other programs write it: tag pairs, the main line's moves,
// and the result, with comments, variations, NAGs, move numbers, escape
// lines and annotation glyphs skipped; any number of games in one text.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace talvik::tools {

struct PgnGame {
  std::vector<std::pair<std::string, std::string>> tags;  // in the order read
  std::vector<std::string> moves;                         // the main line's move words, as written
  std::string result;                                     // "1-0", "0-1", "1/2-1/2" or "*"
  int firstLine;                                          // where the game begins, for messages
};

// Splits the text into games. Never fails: text that is no PGN at all gives
// no game or games without moves; an unterminated comment or variation
// runs to the end of the text.
std::vector<PgnGame> readpgntext(const std::string& text);

// The value of a tag, or "" when the game has none of that name.
std::string tagvalue(const PgnGame& game, const char* name);

}  // namespace talvik::tools
