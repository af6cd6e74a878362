// The book probe: picks a move for the root position from the book in memory.
#include <cstdio>

#include "book/book.h"
#include "book/bookfile.h"

namespace talvik {

namespace {

// Below every value a record can have from the side to move's view.
constexpr long long noValueYet = -1000000000;
// A record whose line is good for the opponent, seen from the side to move.
constexpr long long opponentsLine = -1;
constexpr u32 maxTies = 0xFFFFFFFFu;

bool recordmoveis(const BookEntry* record, const Move* move) {
  return record->move[0] == move->fromFile && record->move[1] == move->fromRank &&
         record->move[2] == move->toFile && record->move[3] == move->toRank &&
         record->move[4] == move->promotion;
}

// The root move the record names, scanning in the driver's order; -1 if the
// move is not legal here.
i32 findrootmove(const BookEntry* record, const MoveList* moves, i32 lastIndex, const i32* order) {
  for (i32 i = 0; i <= lastIndex; ++i) {
    if (recordmoveis(record, &(*moves)[order[i]])) {
      return order[i];
    }
  }
  return bookNoMove;
}

}  // namespace

i32 probebook(const HashKey* key, i32 side, const MoveList* moves, i32 lastIndex,
              const i32* order) {
  if (!refreshbook()) {
    std::printf("Error (fopen(\"openings.dat\", \"rt\")): mtdriver\n");
    return bookNoMove;
  }
  long long bestValue = noValueYet;
  i32 found = bookNoMove;
  u32 ties = 0;
  const BookMemory& book = bookMemory;
  for (long long i = 0; i < book.count; ++i) {
    const BookEntry& record = book.entries[i];
    if (record.keyHigh != key->high || record.keyLow != key->low) {
      continue;
    }
    const long long v = side * record.value;
    if (v == opponentsLine) {
      continue;
    }
    // Reservoir choice: the k-th record of the best value replaces the
    // earlier choice with chance 1/k.
    if (v > bestValue) {
      ties = 1;
    } else if (v == bestValue) {
      // Only a file of billions of records could get here; never let the
      // divisor wrap to zero.
      if (ties < maxTies) {
        ++ties;
      }
    } else {
      continue;
    }
    if (nextrandom() % ties != 0) {
      continue;
    }
    const i32 index = findrootmove(&record, moves, lastIndex, order);
    if (index != bookNoMove) {
      found = index;
      bestValue = v;
    }
  }
  return found;
}

}  // namespace talvik
