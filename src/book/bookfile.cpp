// Reading and writing the two book files: words of "openings.txt", records of "openings.dat".
#include "book/bookfile.h"

#include <cctype>
#include <cstring>

#include "book/book.h"
#include "platform/platform.h"

// The build defines the installed book's path from the install prefix, and
// its path from the folder the installed program lies in.
#ifndef TALVIK_INSTALLED_BOOK
#define TALVIK_INSTALLED_BOOK ""
#endif
#ifndef TALVIK_BOOK_FROM_PROGRAM
#define TALVIK_BOOK_FROM_PROGRAM ""
#endif

namespace talvik {

BookLocation bookLocation{{}, TALVIK_INSTALLED_BOOK};

void bookfromprogram(const char* programPath, char* bookPath, long size) {
  bookPath[0] = '\0';
  const char* slash = std::strrchr(programPath, '/');
  const char* fromProgram = TALVIK_BOOK_FROM_PROGRAM;
  if (slash == nullptr || fromProgram[0] == '\0') return;
  const int folderLength = static_cast<int>(slash - programPath);
  const int written = std::snprintf(bookPath, static_cast<size_t>(size), "%.*s/%s", folderLength,
                                    programPath, fromProgram);
  if (written < 0 || written >= size) bookPath[0] = '\0';
}

void locatebookbesideprogram() {
  char program[bookPathSize];
  bookLocation.besideProgram[0] = '\0';
  if (programpath(program, sizeof program)) {
    bookfromprogram(program, bookLocation.besideProgram, sizeof bookLocation.besideProgram);
  }
}

std::FILE* openbookforreading() {
  // Only a regular file is read: a pipe of that name would block the probe,
  // a device would never end.
  std::FILE* file = openregularfile("openings.dat");
  if (file == nullptr && bookLocation.besideProgram[0] != '\0') {
    file = openregularfile(bookLocation.besideProgram);
  }
  if (file == nullptr && bookLocation.installedBook[0] != '\0') {
    file = openregularfile(bookLocation.installedBook);
  }
  return file;
}

namespace {

constexpr const char* bookName = "openings.dat";
// The six X are filled in to a new name; the name stays in the book's folder.
constexpr char temporaryPattern[] = "openings.dat.XXXXXX";
static_assert(sizeof(NewBook::temporaryName) >= sizeof temporaryPattern);

// Larger than any key word; a number that grows past it is kept here, which
// is out of every field's range.
constexpr unsigned long long numberCeiling = 0x1FFFFFFFFULL;

int skipblanks(std::FILE* file) {
  int c = std::getc(file);
  while (c != EOF && std::isspace(c)) {
    c = std::getc(file);
  }
  return c;
}

// Reads an optionally signed decimal number the way the record format's
// conversions do: leading white space, a sign, at least one digit; the
// character after the digits stays in the stream. The magnitude saturates.
bool readnumber(std::FILE* file, bool* negative, unsigned long long* magnitude) {
  int c = skipblanks(file);
  *negative = false;
  if (c == '-' || c == '+') {
    *negative = c == '-';
    c = std::getc(file);
  }
  if (c == EOF || !std::isdigit(c)) {
    return false;
  }
  unsigned long long n = 0;
  while (c != EOF && std::isdigit(c)) {
    n = n * 10 + static_cast<unsigned long long>(c - '0');
    if (n > numberCeiling) {
      n = numberCeiling;
    }
    c = std::getc(file);
  }
  if (c != EOF) {
    std::ungetc(c, file);
  }
  *magnitude = n;
  return true;
}

bool readunsigned(std::FILE* file, unsigned long long* result) {
  bool negative = false;
  unsigned long long n = 0;
  if (!readnumber(file, &negative, &n)) {
    return false;
  }
  // A negative key word can never be one of ours.
  *result = negative && n != 0 ? numberCeiling : n;
  return true;
}

bool readsigned(std::FILE* file, long long* result) {
  bool negative = false;
  unsigned long long n = 0;
  if (!readnumber(file, &negative, &n)) {
    return false;
  }
  const long long magnitude = static_cast<long long>(n);
  *result = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

bool readbookword(std::FILE* file, BookWord* word) {
  int c = skipblanks(file);
  if (c == EOF) {
    return false;
  }
  word->length = 0;
  while (c != EOF && !std::isspace(c)) {
    if (word->length < bookWordLength) {
      word->text[word->length] = static_cast<char>(c);
    }
    ++word->length;
    c = std::getc(file);
  }
  word->text[word->length < bookWordLength ? word->length : bookWordLength] = '\0';
  word->delimiter = c;
  return true;
}

void copyrestofline(std::FILE* file, int delimiter) {
  // The word's delimiter belongs to the rest of the line unless it ends it.
  int c = delimiter;
  while (c != EOF && c != '\n') {
    // Line ends written as CR LF would otherwise print a stray carriage return.
    if (c != '\r') {
      std::putchar(c);
    }
    c = std::getc(file);
  }
}

bool readbookrecord(std::FILE* file, BookRecord* record) {
  if (!readunsigned(file, &record->keyHigh) || !readunsigned(file, &record->keyLow) ||
      !readsigned(file, &record->value)) {
    return false;
  }
  for (long long& field : record->move) {
    if (!readsigned(file, &field)) {
      return false;
    }
  }
  return true;
}

void writebookrecord(std::FILE* file, const HashKey* key, i32 value, const Move* move) {
  std::fprintf(file, "%lu %lu %ld %ld %ld %ld %ld %ld\n", static_cast<unsigned long>(key->high),
               static_cast<unsigned long>(key->low), static_cast<long>(value),
               static_cast<long>(move->fromFile), static_cast<long>(move->fromRank),
               static_cast<long>(move->toFile), static_cast<long>(move->toRank),
               static_cast<long>(move->promotion));
}

bool beginnewbook(NewBook* book) {
  book->file = nullptr;
  // An old book may be replaced only where it could be overwritten in
  // place: a regular file the program may write. No book at all is fine.
  if (!mayreplacefile(bookName)) return false;
  std::strcpy(book->temporaryName, temporaryPattern);
  book->file = createtemporaryfile(book->temporaryName);
  return book->file != nullptr;
}

bool commitnewbook(NewBook* book) {
  // A full disk shows at the flush, the sync or the close.
  bool whole =
      std::fflush(book->file) == 0 && std::ferror(book->file) == 0 && syncfile(book->file);
  whole = std::fclose(book->file) == 0 && whole;
  book->file = nullptr;
  if (whole && replacefile(book->temporaryName, bookName)) return true;
  removefile(book->temporaryName);
  return false;
}

void abandonnewbook(NewBook* book) {
  std::fclose(book->file);
  book->file = nullptr;
  removefile(book->temporaryName);
}

}  // namespace talvik
