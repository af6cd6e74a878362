// Game-file formats on position records: the words of a game file, the
// start-position comment, the first line of a FEN file and the FEN name rule.
#include "position/gamefile.h"

#include <cstdint>
#include <cstring>

#include "position/chars.h"
#include "position/fen.h"

namespace talvik {

namespace {

// The first line of a FEN file is read up to this many bytes with the NUL;
// the fields the reader uses come long before the end of any real FEN.
constexpr i32 fenLineSize = 256;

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

}  // namespace

bool beginswith(const char* word, const char* prefix) {
  return std::strncmp(word, prefix, std::strlen(prefix)) == 0;
}

bool readstartcomment(std::FILE* in, Position* start) {
  *start = Position{};
  for (i32 rank = 7; rank >= 0; --rank) {
    for (i32 file = 0; file < 8; ++file) {
      if (!readslotvalue(in, &start->at(file, rank))) return false;
    }
    if (!readslotvalue(in, &(*start)[slotWhiteKingFile + rank])) return false;
  }
  maskcastling(start);
  const char* whatIsWrong = nullptr;
  return admitposition(start, &whatIsWrong);
}

void writestartcomment(std::FILE* out, const Position* start) {
  for (i32 rank = 7; rank >= 0; --rank) {
    for (i32 file = 0; file < 8; ++file) {
      std::fprintf(out, "%2ld ", static_cast<long>(start->at(file, rank)));
    }
    std::fprintf(out, "%2ld \n", static_cast<long>((*start)[slotWhiteKingFile + rank]));
  }
}

bool readfenline(std::FILE* in, Position* start) {
  char line[fenLineSize] = {};
  int c = std::getc(in);
  while (c != EOF && isseparator(c)) c = std::getc(in);
  i32 length = 0;
  for (; c != EOF && c != '\n'; c = std::getc(in)) {
    if (length < fenLineSize - 1) line[length++] = static_cast<char>(c);
  }
  *start = Position{};
  const char* whatIsWrong = nullptr;
  return readfen(line, start, &whatIsWrong) != 0;
}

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

}  // namespace talvik
