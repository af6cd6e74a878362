// talvik-tools referee: the rules of a game between two programs, judged
// with this program's own move generator, for the match runner
// (tools/match.py). It reads one command a line and answers each with one
// line:
//
//   start startpos [moves M...]   ok STATE SAN...   (the opening's moves in SAN)
//   start fen FEN [moves M...]    or error WHY
//   move M                        legal SAN STATE, or illegal
//   quit
//
// Moves are UCI coordinate words (e2e4, e1g1, e7e8q), taken only in the
// exact form this program prints them. STATE is what the position after
// the move calls for: "none" (play on), "checkmate", "stalemate",
// "repetition" (the third occurrence), "fifty" (a hundred half-moves
// without a capture or pawn move, unless the last one mates) or "material"
// (no sequence of legal moves can mate: bare kings, a single minor piece,
// or bishops all on squares of one colour).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "position/fen.h"
#include "position/position.h"
#include "position/san.h"
#include "toolboard.h"
#include "tools.h"

namespace talvik::tools {

namespace {

// A game line is at most this long (a start FEN with a long opening).
constexpr int refereeLineSize = 8192;
constexpr int repetitionsToDraw = 3;
constexpr int fiftyMoveHalfMoves = 100;

// What makes two positions the same for the repetition rule: the pieces on
// their squares, the side to move, the castling rights and the en-passant
// capture when one is legal.
struct Occurrence {
  i32 board[64];
  i32 castling[2];
  i32 side;
  i32 enPassant;

  friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

struct RefereeGame {
  ToolBoard board;
  i32 side = white;
  MoveList legal{};
  i32 lastIndex = -1;
  i32 halfmoveClock = 0;
  std::vector<Occurrence> since;  // the positions since the last capture or pawn move
};

std::string coordinateof(const Move& m) {
  char text[6];
  movetext(m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion, text);
  std::string word = text;
  while (!word.empty() && word.back() == ' ') word.pop_back();
  return word;
}

bool isenpassantcapture(const Position& pos, const Move& m) {
  return std::abs(pos.at(m.fromFile, m.fromRank)) == pawn && m.fromFile != m.toFile &&
         pos.at(m.toFile, m.toRank) == 0;
}

Occurrence occurrenceof(const RefereeGame& g) {
  Occurrence o{};
  std::memcpy(o.board, g.board.pos.slot, sizeof o.board);
  o.castling[0] = g.board.pos[slotWhiteCastle];
  o.castling[1] = g.board.pos[slotBlackCastle];
  o.side = g.side;
  for (i32 i = 0; i <= g.lastIndex; ++i) {
    if (isenpassantcapture(g.board.pos, g.legal[i])) o.enPassant = g.legal[i].toFile + 1;
  }
  return o;
}

void examine(RefereeGame* g) {
  g->lastIndex = legalmoves(g->side, &g->legal, &g->board.pos, 0);
  g->since.push_back(occurrenceof(*g));
}

// No mate can come about: no pawns, rooks or queens, and at most one minor
// piece, or only bishops that all stand on squares of one colour.
bool deadposition(const Position& pos) {
  int knights = 0;
  int bishopColours[2] = {0, 0};
  for (i32 s = 0; s < 64; ++s) {
    const i32 type = std::abs(pos[s]);
    if (type == 0 || type == king) continue;
    if (type == knight) {
      ++knights;
    } else if (type == bishop) {
      ++bishopColours[(s / 8 + s % 8) % 2];
    } else {
      return false;
    }
  }
  const int bishops = bishopColours[0] + bishopColours[1];
  if (knights + bishops <= 1) return true;
  return knights == 0 && (bishopColours[0] == 0 || bishopColours[1] == 0);
}

const char* stateof(const RefereeGame& g) {
  if (g.lastIndex < 0) {
    return safesquare(&g.board.pos, g.side, -1, 0) == 0 ? "checkmate" : "stalemate";
  }
  int seen = 0;
  for (const Occurrence& o : g.since) seen += o == g.since.back() ? 1 : 0;
  if (seen >= repetitionsToDraw) return "repetition";
  if (g.halfmoveClock >= fiftyMoveHalfMoves) return "fifty";
  if (deadposition(g.board.pos)) return "material";
  return "none";
}

// Plays the move the word names; false when it is no legal move. The SAN
// text (with its check or mate sign) goes to san.
bool play(RefereeGame* g, const std::string& word, char* san) {
  for (i32 i = 0; i <= g->lastIndex; ++i) {
    const Move m = g->legal[i];
    if (coordinateof(m) != word) continue;
    movesan(&g->board.pos, g->side, &g->legal, g->lastIndex, i, 1, san);
    const bool irreversible = g->board.pos.at(m.toFile, m.toRank) != 0 ||
                              std::abs(g->board.pos.at(m.fromFile, m.fromRank)) == pawn;
    i32 capturedEntry = 0;
    makemove(&g->board.key, g->side, &g->board.pos, &g->board.lists, &g->board.map, m.fromFile,
             m.fromRank, m.toFile, m.toRank, m.promotion, &g->board.material, &capturedEntry);
    g->side = -g->side;
    g->halfmoveClock = irreversible ? 0 : g->halfmoveClock + 1;
    if (irreversible) g->since.clear();
    examine(g);
    return true;
  }
  return false;
}

std::vector<std::string> wordsof(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* c = text;; ++c) {
    if (*c == '\0' || *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*c == '\0') return words;
    } else {
      word += *c;
    }
  }
}

void start(RefereeGame* g, const std::vector<std::string>& words) {
  *g = RefereeGame{};
  size_t next = 2;
  if (words.size() >= 2 && words[1] == "startpos") {
    starttoolboard(&g->board);
    g->side = white;
  } else if (words.size() >= 2 && words[1] == "fen") {
    std::string fen;
    for (; next < words.size() && words[next] != "moves"; ++next) {
      fen += (fen.empty() ? "" : " ") + words[next];
    }
    g->board.pos = Position{};
    const char* whatIsWrong = "";
    if (!readfen(fen.c_str(), &g->board.pos, &whatIsWrong)) {
      std::printf("error invalid FEN (%s)\n", whatIsWrong);
      return;
    }
    setposition(&g->board.key, &g->board.pos, &g->board.lists, &g->board.map, &g->board.material);
    g->side = g->board.pos.sidetomove();
    g->halfmoveClock = 0;
  } else {
    std::printf("error startpos or fen expected\n");
    return;
  }
  examine(g);
  std::string sans;
  if (next < words.size() && words[next] == "moves") {
    for (++next; next < words.size(); ++next) {
      char san[sanTextSize];
      if (std::strcmp(stateof(*g), "none") != 0 || !play(g, words[next], san)) {
        std::printf("error opening move %s cannot be played\n", words[next].c_str());
        return;
      }
      sans += std::string(" ") + san;
    }
  }
  std::printf("ok %s%s\n", stateof(*g), sans.c_str());
}

}  // namespace

int referee(int, char**) {
  initkeys();
  RefereeGame game;
  starttoolboard(&game.board);
  examine(&game);
  static char line[refereeLineSize];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    const std::vector<std::string> words = wordsof(line);
    if (words.empty()) continue;
    if (words[0] == "quit") break;
    if (words[0] == "start") {
      start(&game, words);
    } else if (words[0] == "move" && words.size() == 2) {
      char san[sanTextSize];
      if (std::strcmp(stateof(game), "none") != 0 || !play(&game, words[1], san)) {
        std::printf("illegal\n");
      } else {
        std::printf("legal %s %s\n", san, stateof(game));
      }
    } else {
      std::printf("error unknown command\n");
    }
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace talvik::tools
