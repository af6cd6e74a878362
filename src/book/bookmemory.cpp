// The book in memory: "openings.dat" read whole once, and again only when the
// file has changed, so that a search does not read the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
// was.
constexpr long long settleSeconds = 3;
constexpr long long nanosPerSecond = 1000000000;

std::int8_t movenumber(long long n) {
  return n > INT8_MIN && n <= INT8_MAX ? static_cast<std::int8_t>(n) : noMoveNumber;
}

// Room for every entry a file of size bytes can hold; false when memory is
// short.
bool makeroom(BookMemory* book, long long size) {
  const long long most = size / shortestRecord + 1;
  if (most <= book->capacity) return true;
  void* grown = std::realloc(book->entries, static_cast<size_t>(most) * sizeof(BookEntry));
  if (grown == nullptr) return false;
  book->entries = static_cast<BookEntry*>(grown);
  book->capacity = most;
  return true;
}

// The entries of the first size bytes of the open book, up to its first
// damaged record, as the probe used to read them from the file. The rest of
// a file that grew while it was read is left for the next refresh.
bool readentries(BookMemory* book, std::FILE* file, long long size) {
  book->count = 0;
  if (!makeroom(book, size)) return false;
  if (size == 0) return true;
  char* text = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
  if (text == nullptr) return false;
  const size_t length = std::fread(text, 1, static_cast<size_t>(size), file);
  // An empty stream of memory is not portable; a file that ends at once has
  // no records.
  std::FILE* records = length > 0 ? fmemopen(text, length, "r") : nullptr;
  BookRecord record;
  while (records != nullptr && book->count < book->capacity && readbookrecord(records, &record)) {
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
  const bool read = length == 0 || records != nullptr;
  if (records != nullptr) std::fclose(records);
  std::free(text);
  return read;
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
  book.held = stamped && stamp.size <= bookDataLimit && readentries(&book, file, stamp.size);
  if (file != nullptr) std::fclose(file);
  if (!book.held) {
    book.count = 0;
    return false;
  }
  book.stamp = stamp;
  // Every change of the file moves its status time on to the tick of the
  // change (a data time can be set back, that one cannot).
  book.settled = calendarseconds() - stamp.changed / nanosPerSecond >= settleSeconds;
  return true;
}

}  // namespace talvik
