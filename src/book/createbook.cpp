// The book compiler: replays the lines of "openings.txt" with the program's
// own move parser and writes one record of "openings.dat" per move.
#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "book/bookfile.h"

namespace talvik {

namespace {

// Mode of legalmoves that lists every legal move.
constexpr i32 allMoves = 0;

// Values of a line, from White's point of view.
constexpr i32 lineGoodForWhite = 1;
constexpr i32 lineNeutral = 0;
constexpr i32 lineGoodForBlack = -1;

// The position a line has reached while it is replayed.
struct BookLine {
  Position pos;
  PieceList lists;
  SquareIndexMap map;
  HashKey key;
  Material material;
  MoveList legal;
  i32 side;
  i32 value;
};

void startline(BookLine* line) {
  initboard(&line->pos);
  line->side = white;
  line->value = lineNeutral;
}

bool startswith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Returns false when the word is no legal move of the side to move; the line
// then goes on from the same position.
bool playbookmove(BookLine* line, const BookWord* word, std::FILE* out) {
  // Longer words are outside the format; a cut-off prefix could name a
  // move the line never meant.
  if (word->length > bookWordLength) {
    return false;
  }
  setposition(&line->key, &line->pos, &line->lists, &line->map, &line->material);
  const i32 lastIndex = legalmoves(line->side, &line->legal, &line->pos, allMoves);
  const i32 index = parsemove(word->text, line->side, &line->pos, &line->legal, lastIndex);
  if (index < 0) {
    return false;
  }
  const Move move = line->legal[index];
  writebookrecord(out, &line->key, line->value, &move);
  i32 capturedEntry = 0;
  makemove(&line->key, line->side, &line->pos, &line->lists, &line->map, move.fromFile,
           move.fromRank, move.toFile, move.toRank, move.promotion, &line->material,
           &capturedEntry);
  line->side = -line->side;
  return true;
}

void compilewords(std::FILE* in, std::FILE* out) {
  // Moves written before the first "new" start from the start position.
  BookLine line;
  startline(&line);
  BookWord word;
  while (readbookword(in, &word)) {
    if (word.text[0] == '#') {
      std::putchar('#');
      copyrestofline(in, word.delimiter);
      std::putchar('\n');
    } else if (startswith(word.text, "ne")) {
      startline(&line);
    } else if (startswith(word.text, "wh")) {
      line.value = lineGoodForWhite;
    } else if (startswith(word.text, "bl")) {
      line.value = lineGoodForBlack;
    } else if (!playbookmove(&line, &word, out)) {
      std::printf("%s ", word.text);
    }
  }
}

}  // namespace

void createbook() {
  std::FILE* in = std::fopen("openings.txt", "rt");
  if (in == nullptr) {
    std::printf("Error (fopen(\"openings.txt\", \"rt\")): createbook\n");
    return;
  }
  std::FILE* out = std::fopen("openings.dat", "wt");
  if (out == nullptr) {
    std::printf("Error (fopen(\"openings.dat\", \"wt\")): createbook\n");
    std::fclose(in);
    return;
  }
  std::printf("processing file...");
  compilewords(in, out);
  // A book that could not be written completely must not be announced.
  const bool written = std::fflush(out) == 0 && std::ferror(out) == 0;
  const bool closed = std::fclose(out) == 0;
  if (written && closed) {
    std::printf("openings book created in \"openings.dat\"\n");
  } else {
    std::printf("Error (fwrite(\"openings.dat\")): createbook\n");
  }
  std::fclose(in);
}

}  // namespace talvik
