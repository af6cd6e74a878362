// Saving and loading games: the PGN dialect the program writes, PGN scores
// written by other programs, FEN positions and the start-position comment.
#include "position/gamefile.h"

#include <cstdint>
#include <cstring>

#include "frontend/record.h"
#include "position/fen.h"

namespace talvik {

namespace {

// The first line of a FEN file is read up to this many bytes with the NUL;
// the fields the reader uses come long before the end of any real FEN.
constexpr i32 fenLineSize = 256;
constexpr i32 endMark = -1;

bool isseparator(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isdecimal(int c) { return c >= '0' && c <= '9'; }

// "%ld" with the value kept within the range of a position slot: blanks,
// an optional sign and at least one digit. False when no number follows.
bool readslotvalue(std::FILE* in, i32* value) {
  int c = std::getc(in);
  while (c != EOF && isseparator(c)) c = std::getc(in);
  const bool negative = c == '-';
  if (c == '-' || c == '+') c = std::getc(in);
  if (!isdecimal(c)) return false;
  std::int64_t magnitude = 0;
  constexpr std::int64_t bound = static_cast<std::int64_t>(INT32_MAX) + 1;
  for (; isdecimal(c); c = std::getc(in)) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > bound) magnitude = bound;
  }
  if (c != EOF) std::ungetc(c, in);
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  *value = static_cast<i32>(signedValue > INT32_MAX ? INT32_MAX : signedValue);
  return true;
}

bool beginswith(const char* word, const char* prefix) {
  return std::strncmp(word, prefix, std::strlen(prefix)) == 0;
}

void markend(Game* g) { g->gameRecord[g->gamePlies].fromFile = endMark; }

// The game holds no moves yet: the current position is where it begins.
void restartrecord(Game* g) {
  g->gamePlies = 0;
  markend(g);
  setupfromposition(g);
}

// Records and plays one move as the front end records a move of the game.
void appendply(Game* g, const Move& move) {
  g->gameRecord[g->gamePlies] = move;
  playonboard(g, move);
  g->gamePlies++;
  markend(g);
}

// The 72 numbers of the start-position comment, rank 8 first, each rank's
// eight squares followed by slot 64 + rank. A comment that ends early or
// holds anything but numbers is as invalid as one that fails the admission
// test; the king slots read are replaced by the kings found on the board.
bool readstartcomment(std::FILE* in, Game* g) {
  Position start{};
  for (i32 rank = 7; rank >= 0; --rank) {
    for (i32 file = 0; file < 8; ++file) {
      if (!readslotvalue(in, &start.at(file, rank))) return false;
    }
    if (!readslotvalue(in, &start[slotWhiteKingFile + rank])) return false;
  }
  const char* whatIsWrong = nullptr;
  if (!admitposition(&start, &whatIsWrong)) return false;
  g->editedStart = start;
  g->position = start;
  g->sideToMove = start.sidetomove();
  return true;
}

// Outcomes of reading one game of a PGN file.
enum PgnPass : i32 { pgnEnded, pgnInvalid, pgnAgain };

// Words before the moves: everything but "$E" (a start position), a word
// beginning with "1." (the moves follow) and one beginning with '*' (an
// empty game) is skipped. *emptyGame is set for the '*' and for a file that
// ends before its moves.
PgnPass readpgnheader(std::FILE* in, Game* g, bool* emptyGame) {
  char word[fileWordSize];
  while (readfileword(in, word)) {
    if (std::strcmp(word, "$E") == 0) {
      if (!readstartcomment(in, g)) return pgnInvalid;
    } else if (beginswith(word, "1.")) {
      *emptyGame = false;
      return pgnEnded;
    } else if (word[0] == '*') {
      break;
    }
  }
  *emptyGame = true;
  return pgnEnded;
}

// Words of the move section: each legal move is played, everything else is
// skipped, up to a word beginning with '*' or '[' or the end of the file. A
// word beginning with "new" asks for the game after it instead.
PgnPass readpgnmoves(std::FILE* in, Game* g, i32* cut) {
  char word[fileWordSize];
  while (readfileword(in, word)) {
    if (word[0] == '*' || word[0] == '[') return pgnEnded;
    if (beginswith(word, "new")) return pgnAgain;
    if (*cut) continue;
    const i32 lastIndex = legalmoves(g->sideToMove, &g->legal, &g->position, 0);
    const i32 index = parsemove(word, g->sideToMove, &g->position, &g->legal, lastIndex);
    if (index < 0) continue;
    if (g->gamePlies >= loadPliesLimit) {
      *cut = 1;
      continue;
    }
    appendply(g, g->legal[index]);
  }
  return pgnEnded;
}

}  // namespace

bool readfileword(std::FILE* in, char* word) {
  std::memset(word, 0, fileWordSize);
  int c = std::getc(in);
  while (c != EOF && isseparator(c)) c = std::getc(in);
  if (c == EOF) return false;
  i32 length = 0;
  for (; c != EOF && !isseparator(c); c = std::getc(in)) {
    if (length < fileWordSize - 1) word[length++] = static_cast<char>(c);
  }
  return true;
}

bool isfenname(const char* name) {
  const char* dot = std::strchr(name, '.');
  return dot != nullptr && beginswith(dot + 1, "fen");
}

void startfromposition(Game* g, const Position* start) {
  g->editedStart = *start;
  g->position = *start;
  g->sideToMove = start->sidetomove();
  restartrecord(g);
}

i32 writegame(std::FILE* out, const Game* g) {
  std::fprintf(out, "[Event \"%s game\"]\n", programName);
  const Position& start = g->editedStart;
  if (start.sidetomove() != 0) {
    std::fprintf(out, "{ %s edited position: $E\n", programName);
    for (i32 rank = 7; rank >= 0; --rank) {
      for (i32 file = 0; file < 8; ++file) {
        std::fprintf(out, "%2ld ", static_cast<long>(start.at(file, rank)));
      }
      std::fprintf(out, "%2ld \n", static_cast<long>(start[slotWhiteKingFile + rank]));
    }
    std::fprintf(out, "}\n");
  }
  for (i32 ply = 0; ply < g->gamePlies; ++ply) {
    const Move& m = g->gameRecord[ply];
    char text[6];
    movetext(m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion, text);
    if (ply % 2 == 0) std::fprintf(out, "%3ld. ", static_cast<long>((ply + 2) / 2));
    std::fprintf(out, "%s ", text);
    if (ply % 2 == 1) std::fprintf(out, "\n");
  }
  std::fprintf(out, "*\n");
  return std::ferror(out) ? 0 : 1;
}

i32 readpgn(std::FILE* in, Game* g, i32* cut) {
  for (;;) {
    *cut = 0;
    initboard(&g->position);
    g->editedStart.sidetomove() = 0;
    g->sideToMove = white;
    bool emptyGame = false;
    if (readpgnheader(in, g, &emptyGame) == pgnInvalid) return loadInvalid;
    restartrecord(g);
    if (emptyGame) return loadDone;
    if (readpgnmoves(in, g, cut) == pgnEnded) return loadDone;
  }
}

i32 readfenfile(std::FILE* in, Game* g) {
  char line[fenLineSize] = {};
  int c = std::getc(in);
  while (c != EOF && isseparator(c)) c = std::getc(in);
  i32 length = 0;
  for (; c != EOF && c != '\n'; c = std::getc(in)) {
    if (length < fenLineSize - 1) line[length++] = static_cast<char>(c);
  }
  Position start{};
  const char* whatIsWrong = nullptr;
  if (!readfen(line, &start, &whatIsWrong)) return loadInvalid;
  startfromposition(g, &start);
  return loadDone;
}

i32 loadgame(const char* name, Game* g) {
  std::FILE* in = std::fopen(name, "r");
  if (in == nullptr) {
    std::printf("Error (fopen(\"%s\", \"rt\")): load\n", name);
    return loadNotOpened;
  }
  i32 cut = 0;
  const i32 outcome = isfenname(name) ? readfenfile(in, g) : readpgn(in, g, &cut);
  std::fclose(in);
  if (outcome == loadInvalid) {
    std::printf("Error (invalid position): load\n");
  } else if (cut) {
    std::printf("Error (game longer than %ld plies, the rest is left out): load\n",
                static_cast<long>(loadPliesLimit));
  }
  return outcome;
}

i32 savegame(const char* name, const Game* g, i32 quiet) {
  std::FILE* out = std::fopen(name, "w");
  if (out == nullptr) {
    std::printf("Error (fopen(\"%s\", \"wt\")): save\n", name);
    return 0;
  }
  if (g->editedStart.sidetomove() != 0 && !quiet) {
    std::printf("this game starts with an edited position and is readable with %s only,\n",
                programName);
    std::printf("to be readable with X-/WinBoard, use edit/save position from X-/WinBoard\n");
  }
  const bool written = writegame(out, g) == 1;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    std::printf("Error (fwrite(\"%s\")): save\n", name);
    return 0;
  }
  return 1;
}

}  // namespace talvik
