// Transposition tables: what the search has learned about positions, kept in
// two tables of equal size indexed by the same top bits of the position key.
// The lower-bound table holds results that failed high, the upper-bound table
// results that failed low. Each entry also keeps the move that produced its
// score, guarded by the pieces that stood on its squares.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "position/position.h"

namespace talvik {

// One slot of a table, 24 bytes, fields in this order.
struct TableEntry {
  u32 keyLow;
  u32 keyHigh;
  i32 score;         // search units; mate scores relative to the storing node
  std::uint8_t age;  // searchAge of the search that stored or last used it
  std::int8_t fromFile;
  std::int8_t fromRank;
  std::int8_t toFile;
  std::int8_t toRank;
  std::int8_t promotion;
  std::int8_t pieceFrom;        // board code on the from-square at the store
  std::int8_t pieceTo;          // board code on the to-square (0 for none)
  std::int16_t remainingDepth;  // depth - ply8 of the storing node
  std::int16_t ply;             // ply8 of the storing node
};

static_assert(sizeof(TableEntry) == 24, "a table entry must stay 24 bytes");

// A table's slot: one entry as three 64-bit words, the first of them (the
// key) stored combined with the other two, so that a slot read while another
// search thread writes it reads as a key no position has: a miss, never a
// half-written entry. Every word is read and written whole, without a lock.
// The high halves of three square bytes (files and ranks, 0..7) hold the
// clear tag of the tables when the slot was written: a slot of an older tag
// reads as the empty entry the clear stands for, so that emptying the tables
// is a new tag, not a pass over every slot.
struct TableSlot {
  std::uint64_t word[3];
};

static_assert(sizeof(TableSlot) == sizeof(TableEntry), "a slot holds one entry");

// An empty or invalidated entry: pieces no square holds, so its move never
// matches a board, and a depth no probe accepts.
constexpr i32 emptyEntryPiece = 100;
constexpr i32 emptyEntryDepth = -4000;
constexpr i32 emptyEntryPly = 4000;

constexpr i32 defaultHashBits = 18;
constexpr i32 minHashBits = 1;
constexpr i32 maxHashBits = 32;

// Scores within mateWindow of +-mateScore are mate scores.
constexpr i32 mateScore = 1000000;
constexpr i32 mateWindow = 3999;

// Remaining depths of -8 and less belong to quiescence nodes.
constexpr i32 quiescenceRemaining = -8;

// The search's two tables. Each array holds 2^hashBits entries.
struct TranspositionTables {
  TableSlot* lowerBoundTable;
  TableSlot* upperBoundTable;
  i32 hashBits;   // the bits of the index, 1..32; 0 while not allocated
  i32 searchAge;  // 0..255
  // The tag of the last clear, 0..clearTags - 1, and its bits as they lie
  // in a slot's second word.
  u32 clearTag;
  std::uint64_t tagWord;
};

// The tags a clear can give before it has to rewrite every slot: 12 bits,
// a half byte in each of the square bytes in a slot's second word.
constexpr u32 clearTags = 1u << 12;

// ---- slots ----
// The ages a search can have; a cleared or invalidated entry has the age
// before the search's.
constexpr i32 ageModulus = 256;
constexpr i32 previousage(i32 searchAge) { return (searchAge + ageModulus - 1) % ageModulus; }

constexpr TableEntry emptyentry(i32 searchAge) {
  TableEntry e{};
  e.age = static_cast<std::uint8_t>(previousage(searchAge));
  e.pieceFrom = emptyEntryPiece;
  e.pieceTo = emptyEntryPiece;
  e.remainingDepth = emptyEntryDepth;
  e.ply = emptyEntryPly;
  return e;
}

// What a slot of an older tag holds: the entry a clear writes (the age is
// then 0).
constexpr TableEntry clearedEntry = emptyentry(0);

// The slot's second word of an entry whose three square bytes in it (from
// file, from rank, to file) have the given high halves.
constexpr std::uint64_t tagword(u32 tag) {
  TableEntry e{};
  const auto half = [tag](int i) {
    return static_cast<std::int8_t>(((tag >> (4 * i)) & 15) << 4);
  };
  e.fromFile = half(0);
  e.fromRank = half(1);
  e.toFile = half(2);
  return std::bit_cast<std::array<std::uint64_t, 3>>(e)[1];
}

constexpr std::uint64_t tagMask = tagword(clearTags - 1);

inline std::uint64_t loadslotword(const TableSlot* slot, int i) {
  return std::atomic_ref<std::uint64_t>(const_cast<std::uint64_t&>(slot->word[i]))
      .load(std::memory_order_relaxed);
}

inline void storeslotword(TableSlot* slot, int i, std::uint64_t w) {
  std::atomic_ref<std::uint64_t>(slot->word[i]).store(w, std::memory_order_relaxed);
}

// A slot's entry for the tables' current tag. The three words one at a
// time, spelt out: a loop over atomic loads is not unrolled.
[[gnu::always_inline]] inline TableEntry readslot(const TranspositionTables* tables,
                                                  const TableSlot* slot) {
  std::uint64_t w[3] = {loadslotword(slot, 0), loadslotword(slot, 1), loadslotword(slot, 2)};
  w[0] ^= w[1] ^ w[2];
  w[1] ^= tables->tagWord;
  if ((w[1] & tagMask) != 0) return clearedEntry;
  TableEntry entry;
  std::memcpy(&entry, w, sizeof entry);
  return entry;
}

// Writes the entry with the tables' current tag. Its from file, from rank
// and to file must lie in 0..15.
[[gnu::always_inline]] inline void writeslot(const TranspositionTables* tables, TableSlot* slot,
                                             const TableEntry& entry) {
  std::uint64_t w[3];
  std::memcpy(w, &entry, sizeof w);
  assert((w[1] & tagMask) == 0);
  w[1] ^= tables->tagWord;
  w[0] ^= w[1] ^ w[2];
  storeslotword(slot, 0, w[0]);
  storeslotword(slot, 1, w[1]);
  storeslotword(slot, 2, w[2]);
}

extern TranspositionTables transpositionTables;

// The per-node ordering state that the table probes and the move ordering
// fill: the order array (move numbers by position), the ordering scores (by
// position, valid from hashCount on), the number of stored moves placed in
// front, the bounds learned from the tables, and the pick of the first
// scored position, found while the scores were given.
struct NodeOrder {
  i32 order[moveListCapacity];
  std::int64_t score[moveListCapacity];
  i32 hashCount;
  i32 lowerHash;  // -none when unknown
  i32 upperHash;  // +none when unknown
  i32 nextStep;   // the position nextPick is for; -1 when none is known
  i32 nextPick;
};

// ---- allocation (start-up) ----
// Allocates both tables of 24 * 2^hashBits bytes, the lower-bound table first.
// Returns 1 on success; 0 when hashBits is outside 1..32, the size does not
// fit in memory addresses, exceeds the installed memory (in bytes, 0 when
// not known), or the allocation fails. On failure nothing stays allocated. On success both
// tables are empty and searchAge is 0.
i32 allocatetables(TranspositionTables* tables, i32 hashBits, std::uint64_t installed);
void releasetables(TranspositionTables* tables);

// Empties both tables of the global instance, sets searchAge to 0 and clears
// the history table.
void flushtables();
// Empties one set of tables and sets its searchAge to 0: a new clear tag,
// and a pass that writes the empty entry into every slot once the tags are
// used up (and at the allocation).
void cleartables(TranspositionTables* tables);

// ---- entries ----
// Marks an entry as holding nothing usable; key, score and move stay.
void invalidateentry(TableEntry* entry, i32 searchAge);
// Writes the entry read from a slot back with the tables' search age: the
// slot has been used by the search of that age.
void refreshage(const TranspositionTables* tables, TableSlot* slot, TableEntry entry);
// The top hashBits bits of the 64-bit key.
std::size_t tableindex(const HashKey* key, i32 hashBits);
i32 entrymatches(const TableEntry* entry, const HashKey* key);
// 1 when the entry's pieces stand on its move's squares and movevalid
// accepts the move for side.
i32 moveusable(const TableEntry* entry, Position* pos, i32 side);
Move entrymove(const TableEntry* entry);

// ---- mate scores ----
i32 ismatescore(i32 score);
// A node at distance ply8 stores and reads mate scores relative to itself.
i32 scoretotable(i32 score, i32 ply8);
i32 scorefromtable(i32 stored, i32 ply8);

// ---- operations of the node search ----
// Sets the order to 0..lastIndex, hashCount to 0, both bounds to unknown and
// no next pick known.
void initorder(NodeOrder* node, i32 lastIndex);

// Probes the lower-bound table, then the upper-bound table, at the node's
// key. Sets node->lowerHash / upperHash from entries deep enough, places up
// to two stored moves in front of the order and counts them in hashCount.
// Returns 1 when a stored bound ends the node, with the score in *result;
// 0 otherwise. Call initorder first.
i32 probetables(TranspositionTables* tables, const HashKey* key, Position* pos, i32 side,
                i32 gamma, i32 remaining, i32 ply8, const MoveList* moves, NodeOrder* node,
                i32 lastIndex, i32* result);

// After a move of side has been made at a node of distance ply8: looks the
// child's key up in the upper-bound table. Returns its slot when the entry
// matches and its move is usable for -side on the board after the move, with
// the entry in *found and *u the stored bound as a lower bound of the move's
// value for side (mate scores converted for the child's distance ply8 + 8);
// nullptr otherwise.
TableSlot* probechild(TranspositionTables* tables, const HashKey* childKey, Position* pos,
                      i32 side, i32 ply8, i32* u, TableEntry* found);

// The upper-bound slot of a child's key, and loading it into the cache.
inline TableSlot* childslot(const TranspositionTables* tables, const HashKey* childKey) {
  return &tables->upperBoundTable[tableindex(childKey, tables->hashBits)];
}
inline void prefetchslot(const TableSlot* slot) { __builtin_prefetch(slot); }
// Starts loading both entries of a node's key, for the node's own probe.
inline void prefetchnode(const TranspositionTables* tables, const HashKey* key) {
  const std::size_t index = tableindex(key, tables->hashBits);
  __builtin_prefetch(&tables->lowerBoundTable[index]);
  __builtin_prefetch(&tables->upperBoundTable[index]);
}
// Whether a child's upper-bound slot holds the child's key: the first test
// of probechild, without the board after the move.
inline i32 childstored(const TranspositionTables* tables, const TableSlot* slot,
                       const HashKey* childKey) {
  const TableEntry e = readslot(tables, slot);
  return entrymatches(&e, childKey);
}

// Stores a node's result best (never equal to gamma) with its best move into
// the lower-bound table when best > gamma, the upper-bound table when
// best < gamma, under the protection and overwrite rules, then invalidates a
// contradicting bound of the same key in the other table. pos is the node's
// board (the move not made).
void storenode(TranspositionTables* tables, const HashKey* key, const Position* pos, i32 best,
               i32 gamma, const Move* bestMove, i32 remaining, i32 ply8);

// Per mille of the tables in use by the running search: the share of
// entries that it has stored or used, over a sample from the start of both
// tables (UCI's hashfull).
i32 hashfull(const TranspositionTables* tables);

// A node whose position occurred once before: invalidates the entries at its
// index in both tables, whatever key they hold.
void invalidatenode(TranspositionTables* tables, const HashKey* key);

}  // namespace talvik
