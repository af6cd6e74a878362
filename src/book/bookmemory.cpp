// The book in memory: "openings.dat" read whole once, and again only when the
// file has changed, so that a search does not read the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book.h"
#include "book/bookfile.h"
#include "platform/platform.h"

namespace talvik {

BookMemory bookMemory;

namespace {

// The shortest record: eight one-digit numbers and seven blanks or signs
// between them; each further record needs one more character before it.
constexpr long long shortestRecord = 16;
constexpr unsigned long long keyWordMax = 0xFFFFFFFFULL;
// How long after its last change a file is trusted to show every later
// change in its stamp: more than one tick of the coarsest file-system clock
// (two seconds). A newer file is read again at every refresh, since a
// second change within the tick of the last one could leave its stamp as it
// was; its records are taken anew only when its text differs.
constexpr long long settleSeconds = 3;
constexpr long long nanosPerSecond = 1000000000;
// The piece of a file compared at a time with the text held.
constexpr size_t comparedPiece = 1 << 16;

char comparedText[comparedPiece];

std::int8_t movenumber(long long n) {
  return n > INT8_MIN && n <= INT8_MAX ? static_cast<std::int8_t>(n) : noMoveNumber;
}

// Room for the text of a file of size bytes and every entry it can hold;
// false when memory is short.
bool makeroom(BookMemory* book, long long size) {
  if (size > book->textCapacity) {
    void* grown = std::realloc(book->text, static_cast<size_t>(size));
    if (grown == nullptr) return false;
    book->text = static_cast<char*>(grown);
    book->textCapacity = size;
  }
  const long long most = size / shortestRecord + 1;
  if (most > book->capacity) {
    void* grown = std::realloc(book->entries, static_cast<size_t>(most) * sizeof(BookEntry));
    if (grown == nullptr) return false;
    book->entries = static_cast<BookEntry*>(grown);
    book->capacity = most;
  }
  return true;
}

// True when the first size bytes of the open file are the text held.
bool sametext(const BookMemory* book, std::FILE* file, long long size) {
  if (!book->held || size != book->textLength) return false;
  for (long long at = 0; at < size;) {
    const long long left = size - at;
    const size_t wanted =
        left < static_cast<long long>(comparedPiece) ? static_cast<size_t>(left) : comparedPiece;
    const size_t got = std::fread(comparedText, 1, wanted, file);
    if (got == 0 || std::memcmp(comparedText, book->text + at, got) != 0) return false;
    at += static_cast<long long>(got);
  }
  return true;
}

// The entries of the text held, up to its first damaged record, as the
// probe used to read them from the file.
bool readentries(BookMemory* book) {
  book->count = 0;
  // An empty stream of memory is not portable; an empty text has no records.
  if (book->textLength == 0) return true;
  std::FILE* records = fmemopen(book->text, static_cast<size_t>(book->textLength), "r");
  if (records == nullptr) return false;
  BookRecord record;
  while (book->count < book->capacity && readbookrecord(records, &record)) {
    // A record no key can match, or of a value only a damaged file holds,
    // was passed over before the probe's draw: it is left out.
    if (record.keyHigh > keyWordMax || record.keyLow > keyWordMax || record.value < -1 ||
        record.value > 1) {
      continue;
    }
    BookEntry& entry = book->entries[book->count++];
    entry.keyHigh = static_cast<u32>(record.keyHigh);
    entry.keyLow = static_cast<u32>(record.keyLow);
    entry.value = static_cast<std::int8_t>(record.value);
    for (int i = 0; i < 5; ++i) entry.move[i] = movenumber(record.move[i]);
  }
  std::fclose(records);
  return true;
}

// Reads the first size bytes of the open file (the rest of a file that grew
// meanwhile is left for the next refresh) and takes its records, unless the
// text is the one held.
bool readbook(BookMemory* book, std::FILE* file, long long size) {
  if (sametext(book, file, size)) return true;
  if (std::fseek(file, 0, SEEK_SET) != 0 || !makeroom(book, size)) return false;
  book->textLength =
      static_cast<long long>(std::fread(book->text, 1, static_cast<size_t>(size), file));
  return readentries(book);
}

}  // namespace

bool refreshbook() {
  BookMemory& book = bookMemory;
  std::FILE* file = openbookforreading();
  FileStamp stamp{};
  const bool stamped = file != nullptr && filestamp(file, &stamp);
  if (stamped && book.held && book.settled && stamp == book.stamp) {
    std::fclose(file);
    return true;
  }
  book.held = stamped && stamp.size <= bookDataLimit && readbook(&book, file, stamp.size);
  if (file != nullptr) std::fclose(file);
  if (!book.held) {
    book.count = 0;
    book.textLength = 0;
    return false;
  }
  book.stamp = stamp;
  // Every change of the file moves its status time on to the tick of the
  // change (a data time can be set back, that one cannot).
  book.settled = calendarseconds() - stamp.changed / nanosPerSecond >= settleSeconds;
  return true;
}

}  // namespace talvik
