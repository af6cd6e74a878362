// A game read from PGN, checked against the rules: its start (the initial
// position or its FEN tag's) and its moves replayed on the front end's game
// record, each a legal move with its standard notation.
#pragma once

#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "pgnreader.h"
#include "position/san.h"

namespace talvik::tools {

// The largest move number a FEN tag may give (the moves after it count on
// in a wider type).
constexpr long long maxMoveNumber = 2147483647;

struct GameMove {
  Move move;
  i32 side;
  char san[sanTextSize];
};

// One game as read and checked: its start and its moves.
struct CheckedGame {
  Position start;
  bool fromFen;
  long long firstMove;  // wider than the field, which may be the largest i32
  std::vector<GameMove> moves;
};

// The full-move field of FEN text: 1 when it has none or it is no number
// above 0, -1 when it is beyond maxMoveNumber.
long long fullmovenumber(const std::string& fen);

// The game's start made the front end's game, with its legal moves.
void startgame(const CheckedGame& g);

// Reads the game's start and replays its moves on the front end's game;
// false with *why set when the start is refused, the game is longer than
// the record holds or a move word names no legal move.
bool checkgame(const PgnGame& pgn, CheckedGame* g, std::string* why);

}  // namespace talvik::tools
