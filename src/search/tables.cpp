// The two transposition tables: allocation, probe, child probe, store and invalidation.
#include "search/tables.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "platform/platform.h"
#include "search/history.h"
#include "search/movevalid.h"

namespace talvik {

// Remembers node results between visits so that the search can cut off or order moves from them. A
// node fills its order with initorder and then calls probetables, which either ends the node with
// a stored bound or moves stored moves to the front; probechild asks the same of a position one
// move ahead, and storenode writes the result back. Slots are reached through readslot and
// writeslot, which apply the clear tag, so the tag must be set before anything is read or written.
// Search age decides which entries are protected from overwriting and which count as used in
// hashfull.
TranspositionTables transpositionTables;

namespace {

// Entries of each table that hashfull looks at.
constexpr std::size_t hashfullSample = 500;
// With 18 hash bits the sample is 500 slots of each table, so 250 used slots give 250 * 1000 /
// 1000 = 250.
constexpr i32 perMille = 1000;

std::size_t entrycount(i32 hashBits) { return std::size_t{1} << hashBits; }

// The clear's store: 16 bytes, a third of two entries.
typedef std::uint64_t PairWord __attribute__((vector_size(16)));
constexpr std::size_t pairWords = 2 * sizeof(TableSlot) / sizeof(PairWord);
static_assert(pairWords * sizeof(PairWord) == 2 * sizeof(TableSlot), "two slots are whole words");
// Entries the clear writes per round.
constexpr std::size_t clearBlock = 8;

// Finds a move in the node's order from position 0; -1 when it is not there.
i32 findinorder(const MoveList* moves, const NodeOrder* node, i32 lastIndex, const Move& move) {
  // lastIndex is inclusive, so -1 searches nothing. The result is a position in the order, not a
  // move number; the two differ once a swap has been made.
  for (i32 i = 0; i <= lastIndex; ++i) {
    if ((*moves)[node->order[i]] == move) return i;
  }
  return -1;
}

void swaporder(NodeOrder* node, i32 a, i32 b) {
  const i32 t = node->order[a];
  node->order[a] = node->order[b];
  node->order[b] = t;
}

// Whether a protected entry keeps its place against a new result.
bool protectedentrykept(const TableEntry* e, const HashKey* key, i32 best, i32 remaining, i32 ply8,
                        bool lowerTable) {
  if (e->ply < ply8) return true;  // stored nearer the root
  // An emptied entry ends here and is replaced: its ply of 4000 is not nearer the root than the
  // new node, and its depth of -4000 is below the new one.
  if (e->remainingDepth < remaining) return false;
  if (e->remainingDepth > remaining) return true;
  // At equal depth a different position gives way to the newer result.
  if (!entrymatches(e, key)) return false;
  // For the same position at the same depth the tighter bound stays: a stored lower bound of 50
  // survives a new 40 but yields to 60, and the upper table works the other way round.
  return lowerTable ? e->score >= best : e->score <= best;
}

void writeentry(TableEntry* e, const HashKey* key, const Position* pos, i32 best, const Move* move,
                i32 remaining, i32 ply8, i32 searchAge) {
  // Each field is overwritten, so nothing of the entry that held the slot before survives. The
  // pieces are read from the board before the move is made, which is what moveusable later
  // compares with.
  e->keyLow = key->low;
  e->keyHigh = key->high;
  e->score = scoretotable(best, ply8);
  e->age = static_cast<std::uint8_t>(searchAge);
  e->fromFile = static_cast<std::int8_t>(move->fromFile);
  e->fromRank = static_cast<std::int8_t>(move->fromRank);
  e->toFile = static_cast<std::int8_t>(move->toFile);
  e->toRank = static_cast<std::int8_t>(move->toRank);
  e->promotion = static_cast<std::int8_t>(move->promotion);
  e->pieceFrom = static_cast<std::int8_t>(pos->at(move->fromFile, move->fromRank));
  e->pieceTo = static_cast<std::int8_t>(pos->at(move->toFile, move->toRank));
  e->remainingDepth = static_cast<std::int16_t>(remaining);
  e->ply = static_cast<std::int16_t>(ply8);
}

}  // namespace

namespace {

// Both fields must change together: clearTag counts the clears, while tagWord is what readslot and
// writeslot combine with a slot.
void settag(TranspositionTables* tables, u32 tag) {
  tables->clearTag = tag;
  tables->tagWord = tagword(tag);
}

}  // namespace

void refreshage(const TranspositionTables* tables, TableSlot* slot, TableEntry entry) {
  entry.age = static_cast<std::uint8_t>(tables->searchAge);
  writeslot(tables, slot, entry);
}

i32 allocatetables(TranspositionTables* tables, i32 hashBits, std::uint64_t installed) {
  // Resetting the record first means that every failing return leaves null pointers and hashBits
  // 0. Blocks it already held are not freed here, so call releasetables before allocating again.
  tables->lowerBoundTable = nullptr;
  tables->upperBoundTable = nullptr;
  tables->hashBits = 0;
  if (hashBits < minHashBits || hashBits > maxHashBits) return 0;
  // Both blocks together must be addressable and fit in installed memory:
  // an overcommitting system would hand out more and fail on first touch.
  const std::uint64_t count = std::uint64_t{1} << hashBits;
  const std::uint64_t maxBlock = std::numeric_limits<std::size_t>::max() / 2;
  if (count > maxBlock / sizeof(TableSlot)) return 0;
  // With 18 hash bits this is 262144 * 24 = 6291456 bytes, and the two tables take twice that.
  const std::uint64_t block = count * sizeof(TableSlot);
  if (installed != 0 && 2 * block > installed) return 0;

  auto* lower = static_cast<TableSlot*>(largeblock(static_cast<std::size_t>(block)));
  if (lower == nullptr) return 0;
  auto* upper = static_cast<TableSlot*>(largeblock(static_cast<std::size_t>(block)));
  if (upper == nullptr) {
    releaselargeblock(lower);
    return 0;
  }
  tables->lowerBoundTable = lower;
  tables->upperBoundTable = upper;
  tables->hashBits = hashBits;
  // Never probe uninitialised memory, even before the first flush: the
  // clear after the last tag writes every slot.
  tables->clearTag = clearTags - 1;
  cleartables(tables);
  return 1;
}

// Setting hashBits to 0 makes later calls of cleartables and hashfull return before they touch a
// slot.
void releasetables(TranspositionTables* tables) {
  releaselargeblock(tables->lowerBoundTable);
  releaselargeblock(tables->upperBoundTable);
  tables->lowerBoundTable = nullptr;
  tables->upperBoundTable = nullptr;
  tables->hashBits = 0;
}

void cleartables(TranspositionTables* tables) {
  tables->searchAge = 0;
  // Tags 1 to 4095 are handed out without touching memory. After 4095 the count restarts at 0, and
  // every slot must then be rewritten, or entries left from the earlier use of a tag would read as
  // current again.
  if (tables->clearTag + 1 < clearTags) {
    settag(tables, tables->clearTag + 1);
    return;
  }
  // The tag is set before the empty entry is encoded, because writeslot builds the current tag
  // into the words copied below.
  settag(tables, 0);
  if (tables->hashBits == 0) return;
  TableSlot empty;
  writeslot(tables, &empty, clearedEntry);
  const std::size_t count = entrycount(tables->hashBits);
  // Two entries are three 16-byte words; eight entries at a time, the three
  // words held in registers, one table after the other (a table of fewer
  // entries, two at a time: it holds at least two). No search runs while
  // the tables are cleared.
  TableSlot pair[2] = {empty, empty};
  PairWord words[pairWords];
  std::memcpy(words, pair, sizeof pair);
  for (TableSlot* table : {tables->lowerBoundTable, tables->upperBoundTable}) {
    std::size_t i = 0;
    // The count is a power of two, so this holds from 3 hash bits on; tables of 2 or 4 entries are
    // left to the pair loop.
    if (count % clearBlock == 0) {
      for (; i < count; i += clearBlock) {
        auto* at = reinterpret_cast<unsigned char*>(table + i);
        // One round writes 8 / 2 * 3 = 12 words of 16 bytes, which is 192 bytes or eight slots of
        // 24.
        for (std::size_t k = 0; k < clearBlock / 2 * pairWords; ++k) {
          std::memcpy(at + k * sizeof(PairWord), &words[k % pairWords], sizeof(PairWord));
        }
      }
    }
    for (; i < count; i += 2) std::memcpy(table + i, pair, sizeof pair);
  }
}

void flushtables() {
  cleartables(&transpositionTables);
  clearhistory(&historyTable);
}

// Because key, move and pieces stay, probetables can still use the move for ordering, while the
// depth keeps the score from being used. The previous age takes away the protection storenode
// gives to entries of the running search; for search age 0 it is 255.
void invalidateentry(TableEntry* entry, i32 searchAge) {
  entry->remainingDepth = emptyEntryDepth;
  entry->ply = emptyEntryPly;
  entry->age = static_cast<std::uint8_t>(previousage(searchAge));
}

// hashBits must be at least 1, since a shift by 64 is undefined. With 18 bits the shift is 46, so
// a high half of 0x80000000 gives index 131072.
std::size_t tableindex(const HashKey* key, i32 hashBits) {
  const std::uint64_t full = (std::uint64_t{key->high} << 32) | key->low;
  return static_cast<std::size_t>(full >> (64 - hashBits));
}

// The index covers only the top bits of the key, so different positions share a slot and the full
// 64 bits must be compared.
i32 entrymatches(const TableEntry* entry, const HashKey* key) {
  return entry->keyLow == key->low && entry->keyHigh == key->high ? 1 : 0;
}

Move entrymove(const TableEntry* entry) {
  return Move{entry->fromFile, entry->fromRank, entry->toFile, entry->toRank, entry->promotion};
}

i32 moveusable(const TableEntry* entry, Position* pos, i32 side) {
  // An invalid or emptied entry may hold squares off the board.
  const Move m = entrymove(entry);
  if (m.fromFile < 0 || m.fromFile > 7 || m.fromRank < 0 || m.fromRank > 7 || m.toFile < 0 ||
      m.toFile > 7 || m.toRank < 0 || m.toRank > 7) {
    return 0;
  }
  // Comparing the pieces first rejects a move stored for another board before movevalid is called.
  if (entry->pieceFrom != pos->at(m.fromFile, m.fromRank)) return 0;
  if (entry->pieceTo != pos->at(m.toFile, m.toRank)) return 0;
  return movevalid(pos, side, m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion);
}

// The window includes its edge: 996001 is a mate score because 1000000 - 996001 = 3999, and 996000
// is not. Negative scores mirror this.
i32 ismatescore(i32 score) {
  return score >= 0 ? (mateScore - score <= mateWindow ? 1 : 0)
                    : (score + mateScore <= mateWindow ? 1 : 0);
}

// A score of 999900 found at ply8 16 is stored as 999916; read back at ply8 40 it becomes 999876,
// so the same mate counts as further from the root. Other scores pass unchanged.
i32 scoretotable(i32 score, i32 ply8) {
  if (!ismatescore(score)) return score;
  return score >= 0 ? score + ply8 : score - ply8;
}

i32 scorefromtable(i32 stored, i32 ply8) {
  if (!ismatescore(stored)) return stored;
  return stored >= 0 ? stored - ply8 : stored + ply8;
}

namespace {

// Every move at its own position: the order a node starts from.
struct IdentityOrder {
  i32 order[moveListCapacity];
};

constexpr IdentityOrder buildidentityorder() {
  IdentityOrder t{};
  for (i32 i = 0; i < moveListCapacity; ++i) t.order[i] = i;
  return t;
}

constexpr IdentityOrder identityOrder = buildidentityorder();

}  // namespace

// Only the first lastIndex + 1 places are set, and none when lastIndex is -1. The ordering scores
// are not touched.
void initorder(NodeOrder* node, i32 lastIndex) {
  const std::size_t count = static_cast<std::size_t>(lastIndex + 1);
  std::memcpy(node->order, identityOrder.order, sizeof(i32) * count);
  node->hashCount = 0;
  node->lowerHash = -none;
  node->upperHash = none;
  node->nextStep = -1;
}

i32 probetables(TranspositionTables* tables, const HashKey* key, Position* pos, i32 side,
                i32 gamma, i32 remaining, i32 ply8, const MoveList* moves, NodeOrder* node,
                i32 lastIndex, i32* result) {
  const std::size_t index = tableindex(key, tables->hashBits);

  TableSlot* lowerSlot = &tables->lowerBoundTable[index];
  const TableEntry lowerEntry = readslot(tables, lowerSlot);
  const TableEntry* lower = &lowerEntry;
  const bool lowerUsable = entrymatches(lower, key) && moveusable(lower, pos, side);
  if (lowerUsable) {
    // A shallower entry gives no bound and keeps its age, but its move is still used for ordering
    // below.
    if (lower->remainingDepth >= remaining) {
      const i32 v = scorefromtable(lower->score, ply8);
      refreshage(tables, lowerSlot, lowerEntry);
      node->lowerHash = v;
      // The comparison is strict, so a bound equal to gamma does not end the node.
      if (v > gamma) {
        *result = v;
        return 1;
      }
    }
    const i32 at = findinorder(moves, node, lastIndex, entrymove(lower));
    if (at >= 0) {
      swaporder(node, 0, at);
      ++node->hashCount;
    }
  }

  TableSlot* upperSlot = &tables->upperBoundTable[index];
  const TableEntry upperEntry = readslot(tables, upperSlot);
  const TableEntry* upper = &upperEntry;
  if (entrymatches(upper, key) && moveusable(upper, pos, side)) {
    if (upper->remainingDepth >= remaining) {
      const i32 v = scorefromtable(upper->score, ply8);
      refreshage(tables, upperSlot, upperEntry);
      node->upperHash = v;
      if (v < gamma) {
        *result = v;
        return 1;
      }
    }
    const i32 at = findinorder(moves, node, lastIndex, entrymove(upper));
    if (at >= 0) {
      // The search runs over the order as already swapped. With moves 0 to 5, a lower-bound move 4
      // gives 4 1 2 3 0 5; an upper-bound move 0 is then found at position 4 and swapped to
      // position 1, giving 4 0 2 3 1 5.
      if (at != 0) swaporder(node, lowerUsable ? 1 : 0, at);
      ++node->hashCount;
    }
  }
  return 0;
}

TableSlot* probechild(TranspositionTables* tables, const HashKey* childKey, Position* pos,
                      i32 side, i32 ply8, i32* u, TableEntry* found) {
  TableSlot* slot = &tables->upperBoundTable[tableindex(childKey, tables->hashBits)];
  *found = readslot(tables, slot);
  // The board already shows the move made, so the stored reply is tested for the other side. On
  // nullptr *found has been overwritten but *u has not.
  if (!entrymatches(found, childKey) || !moveusable(found, pos, -side)) return nullptr;
  // The child's bound on its own value is a lower bound of the move's.
  *u = -scorefromtable(found->score, ply8 + 8);
  return slot;
}

void storenode(TranspositionTables* tables, const HashKey* key, const Position* pos, i32 best,
               i32 gamma, const Move* bestMove, i32 remaining, i32 ply8) {
  if (best == gamma) return;
  const bool lowerTable = best > gamma;
  const std::size_t index = tableindex(key, tables->hashBits);
  TableSlot* slot = lowerTable ? &tables->lowerBoundTable[index] : &tables->upperBoundTable[index];
  TableEntry stored = readslot(tables, slot);
  const TableEntry* e = &stored;

  // Entries of the running search are protected, and so are older ones of depth 0 or more against
  // a quiescence result. In the second case the entry always stays, as its depth exceeds -8.
  const bool isProtected =
      e->age == tables->searchAge || (remaining <= quiescenceRemaining && e->remainingDepth >= 0);
  if (isProtected && protectedentrykept(e, key, best, remaining, ply8, lowerTable)) return;

  writeentry(&stored, key, pos, best, bestMove, remaining, ply8, tables->searchAge);
  writeslot(tables, slot, stored);

  // A bound of the same position in the other table that contradicts the new
  // one is stale.
  TableSlot* otherSlot =
      lowerTable ? &tables->upperBoundTable[index] : &tables->lowerBoundTable[index];
  TableEntry other = readslot(tables, otherSlot);
  if (!entrymatches(&other, key)) return;
  // Both scores are in stored form and so comparable. A new lower bound of 60 contradicts an upper
  // bound of 40, which is then emptied; equal bounds agree and both stay.
  if (lowerTable ? other.score < stored.score : other.score > stored.score) {
    invalidateentry(&other, tables->searchAge);
    writeslot(tables, otherSlot, other);
  }
}

void invalidatenode(TranspositionTables* tables, const HashKey* key) {
  const std::size_t index = tableindex(key, tables->hashBits);
  for (TableSlot* slot : {&tables->lowerBoundTable[index], &tables->upperBoundTable[index]}) {
    // A slot with an older clear tag reads as the empty entry and is written back under the
    // current tag, still holding nothing usable.
    TableEntry entry = readslot(tables, slot);
    invalidateentry(&entry, tables->searchAge);
    writeslot(tables, slot, entry);
  }
}

i32 hashfull(const TranspositionTables* tables) {
  if (tables->hashBits == 0) return 0;
  const std::size_t count = std::min(entrycount(tables->hashBits), hashfullSample);
  std::size_t used = 0;
  for (const TableSlot* table : {tables->lowerBoundTable, tables->upperBoundTable}) {
    for (std::size_t i = 0; i < count; ++i) {
      const TableEntry entry = readslot(tables, &table[i]);
      // The age alone is not enough: cleared slots read with age 255, so at search age 255 they
      // would count as used without the depth test.
      if (entry.age == tables->searchAge && entry.remainingDepth != emptyEntryDepth) ++used;
    }
  }
  return static_cast<i32>(used * perMille / (2 * count));
}

}  // namespace talvik
