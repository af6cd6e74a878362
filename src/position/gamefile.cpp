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

namespace {

// Characters that end a PGN word besides the blanks.
bool endsword(int c) { return c == '{' || c == '}' || c == '(' || c == ')' || c == ';'; }

// Reads one character, keeping track of line starts.
int nextchar(PgnText* text) {
  const int c = std::getc(text->in);
  text->lineStart = c == '\n';
  return c;
}

void putback(PgnText* text, int c) {
  if (c != EOF) std::ungetc(c, text->in);
  text->lineStart = false;
}

void skipline(PgnText* text) {
  int c = nextchar(text);
  while (c != EOF && c != '\n') c = nextchar(text);
}

// The rest of a comment after its "{": true when it holds the word "$E",
// which is then the last thing read.
bool commentholdsstart(PgnText* text) {
  int previous = ' ';
  for (int c = nextchar(text); c != EOF && c != '}'; c = nextchar(text)) {
    if (c == '$' && isseparator(previous)) {
      const int letter = nextchar(text);
      if (letter == 'E') {
        const int after = nextchar(text);
        putback(text, after);
        if (after == EOF || isseparator(after) || after == '}') return true;
      }
      if (letter == EOF || letter == '}') return false;
      c = letter;
    }
    previous = c;
  }
  return false;
}

// The rest of a variation after its "(": nested variations and the comments
// inside, so that a parenthesis in one of them does not end it.
void skipvariation(PgnText* text) {
  i32 depth = 1;
  for (int c = nextchar(text); c != EOF; c = nextchar(text)) {
    if (c == '(') depth++;
    if (c == ')' && --depth == 0) return;
    if (c == '{') {
      while (c != EOF && c != '}') c = nextchar(text);
    }
    if (c == ';') skipline(text);
  }
}

// The word of the program's start-position comment.
constexpr char startCommentWord[] = "$E";

}  // namespace

bool readpgnword(PgnText* text, char* word) {
  std::memset(word, 0, fileWordSize);
  for (;;) {
    const bool lineStart = text->lineStart;
    int c = nextchar(text);
    if (c == EOF) return false;
    if (isseparator(c) || c == ')' || c == '}') continue;  // a stray closing mark is no word
    if ((c == '%' && lineStart) || c == ';') {
      skipline(text);
      continue;
    }
    if (c == '{') {
      if (!commentholdsstart(text)) continue;
      std::strcpy(word, startCommentWord);
      return true;
    }
    if (c == '(') {
      skipvariation(text);
      continue;
    }
    if (c == '[') {
      word[0] = '[';
      return true;
    }
    if (c == '$') {
      const int digit = nextchar(text);
      if (isdecimal(digit)) {
        int rest = nextchar(text);
        while (isdecimal(rest)) rest = nextchar(text);
        putback(text, rest);
        continue;
      }
      putback(text, digit);
    }
    i32 length = 0;
    for (; c != EOF && !isseparator(c) && !endsword(c); c = nextchar(text)) {
      if (length < fileWordSize - 1) word[length++] = static_cast<char>(c);
    }
    putback(text, c);
    return true;
  }
}

void skiptagpair(PgnText* text) {
  bool quoted = false;
  for (int c = nextchar(text); c != EOF && c != '\n'; c = nextchar(text)) {
    if (quoted && c == '\\') {
      if (nextchar(text) == '\n') return;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ']' && !quoted) {
      return;
    }
  }
}

namespace {

// The marks PGN writes behind a move: check, mate and annotation glyphs.
bool ismovemark(char c) { return c == '+' || c == '#' || c == '!' || c == '?'; }

bool isfileletter(char c) { return c >= 'a' && c <= 'h'; }
bool isrankdigit(char c) { return c >= '1' && c <= '8'; }

// Characters of a move in short algebraic or coordinate form: pieces,
// files, ranks, capture and promotion marks and the coordinate form's
// promotion letters.
bool ismovechar(char c) { return std::strchr("KQRBNPabcdefgh12345678xX:-=/qrn", c) != nullptr; }

// Castling with letters or zeros, either case: "O-O" or "O-O-O".
bool iscastling(const char* word) {
  const size_t length = std::strlen(word);
  if (length != 3 && length != 5) return false;
  for (size_t i = 0; i < length; i++) {
    const char c = word[i];
    if (i % 2 == 1 ? c != '-' : c != 'O' && c != 'o' && c != '0') return false;
  }
  return true;
}

constexpr char enPassantMark[] = "e.p.";

}  // namespace

PgnWord tidypgnword(char* word) {
  // The move number: digits and at least one point.
  size_t skip = 0;
  while (isdecimal(word[skip])) skip++;
  if (skip > 0 && word[skip] == '.') {
    while (word[skip] == '.') skip++;
    std::memmove(word, word + skip, std::strlen(word + skip) + 1);
  }
  size_t length = std::strlen(word);
  const size_t markLength = sizeof enPassantMark - 1;
  if (length > markLength && std::strcmp(word + length - markLength, enPassantMark) == 0) {
    length -= markLength;
    word[length] = '\0';
  }
  while (length > 0 && ismovemark(word[length - 1])) word[--length] = '\0';
  if (iscastling(word)) {
    for (size_t i = 0; i < length; i += 2) word[i] = 'O';
    return pgnMove;
  }
  bool square = false;
  for (size_t i = 0; i < length; i++) {
    if (!ismovechar(word[i])) return pgnOther;
    if (i > 0 && isfileletter(word[i - 1]) && isrankdigit(word[i])) square = true;
  }
  return square ? pgnMove : pgnOther;
}

bool isfenname(const char* name) {
  const char* dot = std::strchr(name, '.');
  return dot != nullptr && beginswith(dot + 1, "fen");
}

}  // namespace talvik
