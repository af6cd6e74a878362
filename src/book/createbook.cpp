// The book compiler: replays the lines of "openings.txt" with the program's
// own move parser and writes one record of "openings.dat" per move.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book.h"
#include "book/bookfile.h"
#include "platform/platform.h"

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

bool sourcefits(std::FILE* in) {
  const long long size = filesize(in);
  return size >= 0 && size <= bookSourceLimit;
}

// False when the text goes on past the source's limit.
bool compilewords(std::FILE* in, std::FILE* out) {
  // Moves written before the first "new" start from the start position.
  BookLine line;
  startline(&line);
  BookWord word;
  while (readbookword(in, &word)) {
    if (std::ftell(in) > bookSourceLimit) return false;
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
  return std::ftell(in) <= bookSourceLimit;
}

// Compiles the source from a copy in memory of at most one byte past its
// limit, so that every read of the compiler ends with the copy however the
// file changes meanwhile. False when the source is too long (or no memory
// can hold it).
bool compilesource(std::FILE* in, std::FILE* out) {
  char* text = static_cast<char*>(std::malloc(bookSourceLimit + 1));
  if (text == nullptr) return false;
  const size_t length = std::fread(text, 1, bookSourceLimit + 1, in);
  // An empty stream of memory is not portable; an empty source has no words.
  std::FILE* source = length > 0 ? fmemopen(text, length, "r") : nullptr;
  const bool read = length == 0 || (source != nullptr && compilewords(source, out));
  if (source != nullptr) std::fclose(source);
  std::free(text);
  return read;
}

void refusesource() { std::printf("Error (fopen(\"openings.txt\", \"rt\")): createbook\n"); }

}  // namespace

void createbook() {
  // Only a regular file of a sane size is read; anything else is reported
  // as a source that cannot be opened, and the old book stays.
  std::FILE* in = openregularfile("openings.txt");
  if (in != nullptr && !sourcefits(in)) {
    std::fclose(in);
    in = nullptr;
  }
  if (in == nullptr) {
    refusesource();
    return;
  }
  NewBook out;
  if (!beginnewbook(&out)) {
    std::printf("Error (fopen(\"openings.dat\", \"wt\")): createbook\n");
    std::fclose(in);
    return;
  }
  std::printf("processing file...");
  const bool read = compilesource(in, out.file);
  std::fclose(in);
  if (!read) {
    abandonnewbook(&out);
    refusesource();
  } else if (commitnewbook(&out)) {
    std::printf("openings book created in \"openings.dat\"\n");
  } else {
    // A book that could not be written completely must not be announced.
    std::printf("Error (fwrite(\"openings.dat\")): createbook\n");
  }
}

}  // namespace talvik
