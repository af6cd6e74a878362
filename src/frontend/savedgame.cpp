// Saving the game as PGN in the program's own small dialect and loading
// games or positions from PGN and FEN files into the game.
#include "frontend/savedgame.h"

#include <cstdio>
#include <cstring>

#include "frontend/record.h"
#include "platform/platform.h"
#include "position/gamefile.h"

namespace talvik {

namespace {

// What a load has read of its file, and the game it builds: the game in
// progress is replaced only by a whole loaded game.
struct LoadBuffer {
  char text[gameFileLimit];
  Game game;
};
LoadBuffer loadBuffer;

// The name a save replaces (the file a link leads to) and the new file
// written beside it first.
constexpr char temporarySuffix[] = ".XXXXXX";
constexpr i32 saveNameSize = 4096;
struct SaveNames {
  char target[saveNameSize];
  char temporary[saveNameSize + sizeof temporarySuffix];
};
SaveNames saveNames;

// Empties the record: the game begins at the position now on the board.
void beginrecordhere(Game* g) {
  g->gamePlies = 0;
  markrecordend(g);
  rebuildgamestate(g);
}

// The start-position comment, read into the game: it becomes the edited
// start and the current position.
bool readstartcomment(std::FILE* in, Game* g) {
  Position start{};
  if (!readstartcomment(in, &start)) return false;
  g->editedStart = start;
  g->position = start;
  g->sideToMove = start.sidetomove();
  return true;
}

// Outcomes of reading one game of a PGN file.
enum PgnPass : i32 { pgnEnded, pgnInvalid, pgnAgain, pgnStopped };

// Words before the moves: everything but "$E" (a start position), a word
// beginning with "1." (the moves follow; it is left in word, since a move
// may be glued to the number) and one beginning with '*' (an empty game) is
// skipped, tag pairs whole. *emptyGame is set for the '*' and for a file
// that ends before its moves.
PgnPass readpgnheader(PgnText* text, Game* g, char* word, bool* emptyGame) {
  while (readpgnword(text, word)) {
    if (std::strcmp(word, "$E") == 0) {
      if (!readstartcomment(text->in, g)) return pgnInvalid;
    } else if (word[0] == '[') {
      skiptagpair(text);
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

// Words of the move section, from the one in word on: each legal move is
// played, other words are skipped, up to a word beginning with '*' or '['
// or the end of the file. A word beginning with "new" asks for the game
// after it instead. A word in the form of a move that names no legal move
// stops the reading: the game cannot be read whole.
PgnPass readpgnmoves(PgnText* text, Game* g, char* word, i32* cut, PgnStop* stop) {
  do {
    if (word[0] == '*' || word[0] == '[') return pgnEnded;
    if (beginswith(word, "new")) return pgnAgain;
    if (*cut) continue;
    std::memcpy(stop->word, word, fileWordSize);
    const PgnWord kind = tidypgnword(word);
    const i32 lastIndex = legalmoves(g->sideToMove, &g->legal, &g->position, 0);
    const i32 index = parsemove(word, g->sideToMove, &g->position, &g->legal, lastIndex);
    if (index < 0) {
      if (kind != pgnMove) continue;
      stop->ply = g->gamePlies;
      return pgnStopped;
    }
    if (g->gamePlies >= loadPliesLimit) {
      *cut = 1;
      continue;
    }
    appendtorecord(g, g->legal[index]);
  } while (readpgnword(text, word));
  return pgnEnded;
}

// Reads the game of the file into loadBuffer.game from at most
// gameFileLimit bytes of it: loadNotOpened when the game goes on past them.
i32 readboundedgame(std::FILE* in, bool asFen, i32* cut, PgnStop* stop) {
  LoadBuffer& buffer = loadBuffer;
  const size_t length = std::fread(buffer.text, 1, sizeof buffer.text, in);
  const bool longer = length == sizeof buffer.text && std::fgetc(in) != EOF;
  // A file that ends at once is read as it is (an empty stream of memory is
  // not portable).
  std::FILE* text = length == 0 ? in : fmemopen(buffer.text, length, "r");
  if (text == nullptr) return loadNotOpened;
  const i32 outcome =
      asFen ? readfenfile(text, &buffer.game) : readpgn(text, &buffer.game, cut, stop);
  // A game that needed the bytes past the limit is not whole.
  const bool whole = !longer || !std::feof(text);
  if (text != in) std::fclose(text);
  return whole ? outcome : loadNotOpened;
}

}  // namespace

void newgamefrom(Game* g, const Position* start) {
  g->editedStart = *start;
  g->position = *start;
  g->sideToMove = start->sidetomove();
  beginrecordhere(g);
}

i32 writegame(std::FILE* out, const Game* g) {
  std::fprintf(out, "[Event \"%s game\"]\n", programName);
  const Position& start = g->editedStart;
  if (start.sidetomove() != 0) {
    std::fprintf(out, "{ %s edited position: $E\n", programName);
    writestartcomment(out, &start);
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
  std::fprintf(out, "%s\n", gameresult(g));
  return std::ferror(out) ? 0 : 1;
}

i32 readpgn(std::FILE* in, Game* g, i32* cut, PgnStop* stop) {
  PgnText text = {in, true};
  PgnStop ignored = {0, {}};
  if (stop == nullptr) stop = &ignored;
  char word[fileWordSize];
  for (;;) {
    *cut = 0;
    initboard(&g->position);
    g->editedStart.sidetomove() = 0;
    g->sideToMove = white;
    bool emptyGame = false;
    if (readpgnheader(&text, g, word, &emptyGame) == pgnInvalid) return loadInvalid;
    beginrecordhere(g);
    if (emptyGame) return loadDone;
    const PgnPass pass = readpgnmoves(&text, g, word, cut, stop);
    if (pass == pgnEnded) return loadDone;
    if (pass == pgnStopped) return loadStopped;
  }
}

i32 readfenfile(std::FILE* in, Game* g) {
  Position start{};
  if (!readfenline(in, &start)) return loadInvalid;
  newgamefrom(g, &start);
  return loadDone;
}

i32 loadgame(const char* name, Game* g) {
  std::FILE* in = openregularfile(name);
  if (in == nullptr) {
    std::printf("Error (fopen(\"%s\", \"rt\")): load\n", name);
    return loadNotOpened;
  }
  loadBuffer.game = *g;
  i32 cut = 0;
  PgnStop stop = {0, {}};
  const i32 outcome = readboundedgame(in, isfenname(name), &cut, &stop);
  std::fclose(in);
  if (outcome == loadNotOpened) {
    std::printf("Error (fopen(\"%s\", \"rt\")): load\n", name);
    return loadNotOpened;
  }
  if (outcome == loadDone) *g = loadBuffer.game;
  if (outcome == loadInvalid) {
    std::printf("Error (invalid position): load\n");
  } else if (outcome == loadStopped) {
    std::printf("Error (move %ld%s %s cannot be played, the game is not loaded): load\n",
                static_cast<long>(stop.ply / 2 + 1), stop.ply % 2 == 0 ? "." : "...", stop.word);
  } else if (cut) {
    std::printf("Error (game longer than %ld plies, the rest is left out): load\n",
                static_cast<long>(loadPliesLimit));
  }
  return outcome;
}

i32 savegame(const char* name, const Game* g, i32 quiet) {
  // A saved game is written beside the old one under a new name and
  // renamed over it once written whole: a disk that fills up (or a file-size
  // limit) leaves the old file as it was. A device or a pipe is written in
  // place, and a pipe nobody reads is refused rather than waited on.
  SaveNames& names = saveNames;
  const bool replaceable = mayreplacefile(name);
  const bool replacing = replaceable && replacementname(name, names.target, sizeof names.target);
  std::FILE* out = nullptr;
  if (replacing) {
    std::snprintf(names.temporary, sizeof names.temporary, "%s%s", names.target, temporarySuffix);
    out = createtemporaryfile(names.temporary);
    if (out != nullptr) copyfilemode(names.target, out);
  } else if (!replaceable) {
    out = openforwriting(name);
  }
  if (out == nullptr) {
    std::printf("Error (fopen(\"%s\", \"wt\")): save\n", name);
    return 0;
  }
  if (g->editedStart.sidetomove() != 0 && !quiet) {
    std::printf("this game starts with an edited position and is readable with %s only,\n",
                programName);
    std::printf("to be readable with X-/WinBoard, use edit/save position from X-/WinBoard\n");
  }
  // A full disk shows at the flush, the sync or the close as well.
  bool written = writegame(out, g) == 1;
  written = std::fflush(out) == 0 && std::ferror(out) == 0 && written;
  if (replacing) written = syncfile(out) && written;
  written = std::fclose(out) == 0 && written;
  if (replacing) {
    if (written) written = replacefile(names.temporary, names.target);
    if (!written) removefile(names.temporary);
  }
  if (!written) {
    std::printf("Error (fwrite(\"%s\")): save\n", name);
    return 0;
  }
  return 1;
}

}  // namespace talvik
