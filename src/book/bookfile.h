// Reading and writing the two book files without trusting their contents:
// words of "openings.txt" are cut to a fixed length, records of
// "openings.dat" are read number by number and checked before use, and a
// new book replaces the old one only whole.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/platform.h"
#include "position/position.h"

namespace talvik {

// The longest word of "openings.txt" the book compiler looks at.
constexpr int bookWordLength = 49;

struct BookWord {
  char text[bookWordLength + 1];  // the first bookWordLength characters, NUL-terminated
  long length;                    // the whole word's length, longer words included
  int delimiter;                  // the character that ended the word, or EOF
};

// Reads the next white-space separated word. False when no word is left.
bool readbookword(std::FILE* file, BookWord* word);

// Copies the rest of the current line (after a word that ended with
// delimiter) to standard output, without its line end.
void copyrestofline(std::FILE* file, int delimiter);

// One record of "openings.dat" as read: numbers that do not fit their field
// are kept out of range so that they match nothing.
struct BookRecord {
  unsigned long long keyHigh;
  unsigned long long keyLow;
  long long value;
  long long move[5];  // from file, from rank, to file, to rank, promotion
};

// Reads the next full record. False when no further full record can be read
// (end of file, a truncated record, or text that is not a number).
bool readbookrecord(std::FILE* file, BookRecord* record);

// One record of "openings.dat" as the book in memory holds it. A record no
// key can match (a key word beyond 32 bits) or of a value other than 1, 0
// and -1 is left out, as the probe passes over it before its draw; a move
// number that fits no square or piece is held as noMoveNumber, which no
// legal move has, so that the record still counts in the draw.
struct BookEntry {
  u32 keyHigh;
  u32 keyLow;
  std::int8_t value;
  std::int8_t move[5];  // from file, from rank, to file, to rank, promotion
};

constexpr std::int8_t noMoveNumber = INT8_MIN;

// The book in memory: the text of the file of `stamp` and its entries, in
// its order. Written by refreshbook only; allocated when a file is read
// that is longer than any before, never in the search.
struct BookMemory {
  BookEntry* entries;
  long long count;
  long long capacity;
  char* text;
  long long textLength;
  long long textCapacity;
  FileStamp stamp;
  bool held;     // the entries are those of the file of stamp
  bool settled;  // the file was old enough when read for its stamp to show any later change
};

extern BookMemory bookMemory;

// Writes one record as a line of eight numbers.
void writebookrecord(std::FILE* file, const HashKey* key, i32 value, const Move* move);

// A new "openings.dat" is written beside the old one under a temporary name
// and renamed over it only once it is written whole, so that the folder
// holds either the old book or the new one at every moment.
struct NewBook {
  std::FILE* file;
  char temporaryName[32];
};

// False when an old book is there that may not be replaced (not a regular
// file, or not writable) or no temporary file can be made; nothing is
// changed then.
bool beginnewbook(NewBook* book);

// Flushes, syncs and closes the new book and renames it over the old one.
// False when any of it failed; the temporary file is gone either way.
bool commitnewbook(NewBook* book);

// Closes and removes the new book; the old one stays.
void abandonnewbook(NewBook* book);

}  // namespace talvik
