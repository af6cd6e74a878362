/*
 * Checks a parsed game by playing it through: the start comes from the FEN tag or the initial
 * position, then each move word is looked up in the current legal list, noted in standard notation
 * and played. The replay runs on the front end's one game record, so whatever game stood there is
 * replaced, even when the check fails later.
 */
#include "pgngame.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "frontend/record.h"
#include "frontend/savedgame.h"
#include "position/fen.h"
#include "toolboard.h"
#include "toolsearch.h"

namespace talvik::tools {

long long fullmovenumber(const std::string& fen) {
  std::istringstream fields(fen);
  std::string field;
  for (int i = 0; i < 6 && fields >> field; ++i) {
    if (i < 5) continue;
    if (field.find_first_not_of("0123456789") != std::string::npos) return 1;
    // Leading zeros do not count: "0007" has one digit, and "000" has none and ends as 1.
    const size_t digits = field.size() - std::min(field.find_first_not_of('0'), field.size());
    // Overlong numbers are turned away before the conversion, since atoll has no defined result
    // for a value that does not fit.
    if (digits > std::to_string(maxMoveNumber).size()) return -1;
    const long long n = std::atoll(field.c_str());
    return n > maxMoveNumber ? -1 : n >= 1 ? n : 1;
  }
  return 1;
}

void startgame(const CheckedGame& g) {
  newgamefrom(&game, &g.start);
  game.lastIndex = legalmoves(game.sideToMove, &game.legal, &game.position, 0);
}

bool checkgame(const PgnGame& pgn, CheckedGame* g, std::string* why) {
  const std::string fen = tagvalue(pgn, "FEN");
  g->fromFen = !fen.empty();
  g->firstMove = 1;
  if (g->fromFen) {
    const std::string fault = fenshapefault(fen);
    if (!fault.empty()) {
      *why = "the FEN tag's position is refused, " + fault;
      return false;
    }
    const char* whatIsWrong = "";
    if (!readfen(fen.c_str(), &g->start, &whatIsWrong)) {
      *why = std::string("the FEN tag's position is refused, ") + whatIsWrong;
      return false;
    }
    g->firstMove = fullmovenumber(fen);
    if (g->firstMove < 0) {
      *why = "the FEN tag's move number is beyond " + std::to_string(maxMoveNumber);
      return false;
    }
  } else {
    initboard(&g->start);
  }
  // Tested before the replay starts, so that no move is played past what the record holds.
  if (pgn.moves.size() > static_cast<size_t>(loadPliesLimit)) {
    *why = "longer than " + std::to_string(loadPliesLimit) + " plies";
    return false;
  }
  startgame(*g);
  // Moves are appended, so g must come with an empty list; after a failure it holds the moves
  // before the bad word.
  for (const std::string& word : pgn.moves) {
    const i32 index =
        readmovetoken(word.c_str(), game.sideToMove, &game.position, &game.legal, game.lastIndex);
    if (index < 0) {
      *why = "\"" + word + "\" is no legal move";
      return false;
    }
    // The move and its notation are taken before playonboard, because both depend on the position
    // and legal list the move is chosen from. The list is then made anew for the other side, ready
    // for the next word.
    GameMove m{game.legal[index], game.sideToMove, {}};
    movesan(&game.position, game.sideToMove, &game.legal, game.lastIndex, index, 1, m.san);
    g->moves.push_back(m);
    playonboard(&game, m.move);
    game.lastIndex = legalmoves(game.sideToMove, &game.legal, &game.position, 0);
  }
  return true;
}

}  // namespace talvik::tools
