// UCI mode's game: ucinewgame and position. A position command is built on
// a copy of the game and replaces it only once it holds: a refused FEN
// leaves the game as it was, an illegal move keeps the moves before it.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frontend/record.h"
#include "frontend/uci/uci.h"
#include "position/fen.h"
#include "search/tables.h"

namespace talvik {

namespace {

// A FEN has six fields; its text is cut at this length.
constexpr i32 fenFields = 6;
constexpr i32 fenTextSize = 256;
// When a game outgrows its record, it starts again from a later position
// that keeps this many of the last plies (at most), so that repetitions
// and the 50-move rule stay visible to the search.
constexpr i32 keptPlies = 200;
// Moves are quoted in messages up to this length.
constexpr i32 quotedMoveLimit = 10;

// The promotion letters of coordinate moves, from the knight (piece type 2)
// up to the queen.
constexpr char promotionLetters[] = "nbrq";

Game built;
Game replayed;

void startgame(Game* g, const Position& start, bool edited) {
  g->position = start;
  g->sideToMove = edited ? start.sidetomove() : white;
  g->editedStart = start;
  if (!edited) g->editedStart.sidetomove() = 0;
  g->gamePlies = 0;
  markrecordend(g);
  rebuildgamestate(g);
}

// A full record starts again from the position after the last capture or
// pawn move, or keptPlies before the end when that is further back.
void rebase(Game* g) {
  const i32 keep = g->history.halfmoveClock < keptPlies ? g->history.halfmoveClock : keptPlies;
  const i32 cut = g->gamePlies - keep;
  const bool edited = g->editedStart.sidetomove() != 0;
  Position start;
  if (edited) {
    start = g->editedStart;
  } else {
    initboard(&start);
  }
  startgame(&replayed, start, edited);
  for (i32 ply = 0; ply < cut; ply++) playonboard(&replayed, g->gameRecord[ply]);
  Move later[keptPlies];
  for (i32 i = 0; i < keep; i++) later[i] = g->gameRecord[cut + i];
  Position now = replayed.position;
  now.sidetomove() = replayed.sideToMove;
  startgame(g, now, true);
  for (i32 i = 0; i < keep; i++) appendtorecord(g, later[i]);
}

// The FEN fields up to the word moves, joined by blanks; false (with a
// note) when there are more than six.
bool readfenfields(UciWords* words, char* text, UciWord* after) {
  text[0] = '\0';
  i32 fields = 0;
  for (UciWord word = nextuciword(words); word.length > 0; word = nextuciword(words)) {
    if (wordis(word, "moves")) {
      *after = word;
      return true;
    }
    if (++fields > fenFields) {
      ucinote("position: a FEN has six fields, this one more; position not changed");
      return false;
    }
    const size_t used = std::strlen(text);
    std::snprintf(text + used, fenTextSize - used, "%s%.*s", used > 0 ? " " : "", word.length,
                  word.text);
  }
  *after = UciWord{"", 0};
  return true;
}

// What the FEN reader leaves to its callers: the shape of the board (eight
// ranks of eight squares), the side letter, the en-passant square and the
// clocks. Null when the text holds, else what is wrong with it.
const char* fenshapefault(const char* text, char* why, size_t size) {
  UciWords words = {text};
  const UciWord board = nextuciword(&words);
  i32 ranks = 1;
  i32 squares = 0;
  for (i32 i = 0; i < board.length; i++) {
    const char c = board.text[i];
    if (c == '/') {
      if (squares != 8) break;
      ranks++;
      squares = 0;
    } else {
      squares += c >= '1' && c <= '8' ? c - '0' : 1;
    }
  }
  if (ranks != 8 || squares != 8) {
    std::snprintf(why, size, "the board is not eight ranks of eight squares");
    return why;
  }
  const UciWord side = nextuciword(&words);
  if (side.length > 0 && !wordis(side, "w") && !wordis(side, "b")) {
    std::snprintf(why, size, "side to move %.*s is neither w nor b",
                  side.length < quotedMoveLimit ? side.length : quotedMoveLimit, side.text);
    return why;
  }
  nextuciword(&words);  // castling rights: the reader keeps those that hold
  const UciWord square = nextuciword(&words);
  const bool noSquare = square.length == 0 || wordis(square, "-");
  if (!noSquare && (square.length != 2 || square.text[0] < 'a' || square.text[0] > 'h' ||
                    (square.text[1] != '3' && square.text[1] != '6'))) {
    std::snprintf(why, size, "%.*s is no en-passant square",
                  square.length < quotedMoveLimit ? square.length : quotedMoveLimit, square.text);
    return why;
  }
  // The move number is left to the reader: some programs write 0 there.
  const UciWord clock = nextuciword(&words);
  std::int64_t number = 0;
  bool tooLarge = false;
  if (clock.length > 0 && (!wordnumber(clock, &number, &tooLarge) || number < 0)) {
    std::snprintf(why, size, "half-move clock %.*s is %s",
                  clock.length < quotedMoveLimit ? clock.length : quotedMoveLimit, clock.text,
                  wordnumber(clock, &number, &tooLarge) ? "negative" : "no number");
    return why;
  }
  return nullptr;
}

// The start of the position command: the set-up of built, or false.
bool readstart(UciWords* words, UciWord* after) {
  const UciWord kind = nextuciword(words);
  Position start;
  if (wordis(kind, "startpos")) {
    initboard(&start);
    startgame(&built, start, false);
    *after = nextuciword(words);
    return true;
  }
  if (!wordis(kind, "fen")) {
    ucinote("position: startpos or fen expected; position not changed");
    return false;
  }
  char text[fenTextSize];
  if (!readfenfields(words, text, after)) return false;
  const char* whatIsWrong = "";
  char why[fenTextSize];
  if (readfen(text, &start, &whatIsWrong) == 0 ||
      (whatIsWrong = fenshapefault(text, why, sizeof why)) != nullptr) {
    ucinote("position: FEN refused (%s): %s; position not changed", whatIsWrong, text);
    return false;
  }
  startgame(&built, start, true);
  return true;
}

void playmoves(UciWords* words) {
  for (UciWord word = nextuciword(words); word.length > 0; word = nextuciword(words)) {
    built.lastIndex = legalmoves(built.sideToMove, &built.legal, &built.position, 0);
    const i32 index = findcoordinatemove(word, &built.legal, built.lastIndex);
    if (index < 0) {
      ucinote("position: illegal move %.*s; the position before it is kept",
              word.length < quotedMoveLimit ? word.length : quotedMoveLimit, word.text);
      return;
    }
    if (built.gamePlies == maxGamePlies - 1) rebase(&built);
    appendtorecord(&built, built.legal[index]);
  }
}

}  // namespace

i32 findcoordinatemove(const UciWord& word, const MoveList* moves, i32 lastIndex) {
  if (word.length != 4 && word.length != 5) return -1;
  const char* t = word.text;
  i32 promotion = 0;
  if (word.length == 5) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(t[4])));
    const char* found = std::strchr(promotionLetters, letter);
    if (letter == '\0' || found == nullptr) return -1;
    promotion = knight + static_cast<i32>(found - promotionLetters);
  }
  const Move wanted = {t[0] - 'a', t[1] - '1', t[2] - 'a', t[3] - '1', promotion};
  return findmove(moves, lastIndex, wanted);
}

void newucigame() {
  flushtables();
  Position start;
  initboard(&start);
  startgame(&game, start, false);
  game.lastIndex = legalmoves(game.sideToMove, &game.legal, &game.position, 0);
}

void ucicommandposition(UciWords* words) {
  UciWord after;
  if (!readstart(words, &after)) return;
  if (after.length > 0 && !wordis(after, "moves")) {
    ucinote("position: moves expected instead of %.*s; the moves are left out",
            after.length < quotedMoveLimit ? after.length : quotedMoveLimit, after.text);
  } else if (after.length > 0) {
    playmoves(words);
  }
  game = built;
  game.lastIndex = legalmoves(game.sideToMove, &game.legal, &game.position, 0);
}

}  // namespace talvik
