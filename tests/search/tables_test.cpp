// The transposition tables: allocation, probes, stores and mate scores.
#include "search/tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "platform/platform.h"
#include "search/tables_board.h"

namespace talvik::test {
namespace {

using test::boardwith;
using test::movefrom;

// The asserted offsets below leave no gap: eight one-byte fields fill 12 to 19 and the last
// two-byte field ends at 24. Several tests compare whole entries with memcmp, which padding bytes
// would make unreliable.
static_assert(sizeof(TableEntry) == 24);

TEST(TableEntryLayout, FieldsSitWhereTheRecordSaysInTwentyFourBytes) {
  EXPECT_EQ(offsetof(TableEntry, keyLow), 0u);
  EXPECT_EQ(offsetof(TableEntry, keyHigh), 4u);
  EXPECT_EQ(offsetof(TableEntry, score), 8u);
  EXPECT_EQ(offsetof(TableEntry, age), 12u);
  EXPECT_EQ(offsetof(TableEntry, fromFile), 13u);
  EXPECT_EQ(offsetof(TableEntry, fromRank), 14u);
  EXPECT_EQ(offsetof(TableEntry, toFile), 15u);
  EXPECT_EQ(offsetof(TableEntry, toRank), 16u);
  EXPECT_EQ(offsetof(TableEntry, promotion), 17u);
  EXPECT_EQ(offsetof(TableEntry, pieceFrom), 18u);
  EXPECT_EQ(offsetof(TableEntry, pieceTo), 19u);
  EXPECT_EQ(offsetof(TableEntry, remainingDepth), 20u);
  EXPECT_EQ(offsetof(TableEntry, ply), 22u);
}

// The index is the key's high word shifted right by 32 - bits. With 18 bits, 0x12345678 >> 14
// gives 0x048d1; with 32 bits the whole high word is the index.
TEST(TableIndex, IsTheTopBitsOfTheKey) {
  struct Case {
    u32 high, low;
    i32 bits;
    std::size_t index;
  };
  const Case cases[] = {
      {0x80000000u, 0u, 1, 1},
      {0x7fffffffu, 0xffffffffu, 1, 0},
      {0x12345678u, 0x9abcdef0u, 4, 0x1},
      {0x12345678u, 0x9abcdef0u, 18, 0x048d1},
      {0x12345678u, 0x9abcdef0u, 20, 0x12345},
      {0x12345678u, 0x9abcdef0u, 32, 0x12345678u},
      {0xffffffffu, 0xffffffffu, 32, 0xffffffffu},
      {0u, 0xffffffffu, 18, 0},  // the low word never reaches 32 bits or fewer
  };
  for (const Case& c : cases) {
    // The key takes its low word first, while the rows above list the high word first, as the
    // number is read.
    const HashKey key{c.low, c.high};
    EXPECT_EQ(tableindex(&key, c.bits), c.index) << std::hex << c.high << " bits " << c.bits;
  }
}

TEST(MateScores, AreStoredAndReadRelativeToTheNode) {
  struct Case {
    // Distances count eighths of a ply, so ply8 = 16 is a node two plies from the root. The score
    // counts a mate from the root, the stored value counts it from the node.
    i32 score, ply8, stored;
  };
  const Case cases[] = {
      {1000000 - 40, 16, 1000000 - 24},     // mate given 24 eighths after the node
      {40 - 1000000, 16, 24 - 1000000},     // mated 24 eighths after the node
      {1000000 - 3999, 8, 1000000 - 3991},  // the edge of the mate window
      {3999 - 1000000, 8, 3991 - 1000000},
      {1000000 - 4000, 8, 1000000 - 4000},  // just outside: an ordinary score
      {4000 - 1000000, 8, 4000 - 1000000},
      {0, 16, 0},
      {123456, 16, 123456},
  };
  for (const Case& c : cases) {
    // A winning mate gains ply8 on the way in and a losing one loses it: 1000000 - 40 at distance
    // 16 is stored as 1000000 - 24. A score outside the mate window goes in unchanged.
    EXPECT_EQ(scoretotable(c.score, c.ply8), c.stored) << c.score;
    // Storing moves a mate score away from the window's edge, so the stored value is still
    // recognised as a mate and the shift can be undone: 1000000 - 3991 at distance 8 gives 1000000
    // - 3999 again.
    EXPECT_EQ(scorefromtable(c.stored, c.ply8), c.score) << c.score;
  }
  // The window is open at its edge: a distance of 3999 from the full mate value is a mate, 4000 is
  // an ordinary score, with either sign.
  EXPECT_EQ(ismatescore(1000000 - 3999), 1);
  EXPECT_EQ(ismatescore(1000000 - 4000), 0);
  EXPECT_EQ(ismatescore(-1000000 + 3999), 1);
  EXPECT_EQ(ismatescore(-1000000 + 4000), 0);
}

TEST(TableAllocation, RejectsSizesThatCannotBeHad) {
  TranspositionTables t{};
  for (i32 bits : {-1, 0, 33, 64}) {
    // A refused size returns 0 and leaves both pointers null, so the same struct can be used for
    // the next attempt.
    EXPECT_EQ(allocatetables(&t, bits, physicalmemory()), 0) << bits;
    EXPECT_EQ(t.lowerBoundTable, nullptr);
    EXPECT_EQ(t.upperBoundTable, nullptr);
  }
  // 2^32 entries take 96 GiB per table.
  const double installed =
      static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
  // Two tables of 2^32 entries need 2 * 24 * 2^32 bytes, 192 GiB. The refusal is expected only
  // where the machine has less than that; with more memory installed the request might be granted,
  // so nothing is asked.
  if (installed < 2.0 * 24.0 * 4294967296.0) {
    EXPECT_EQ(allocatetables(&t, 32, physicalmemory()), 0);
    EXPECT_EQ(t.lowerBoundTable, nullptr);
  }
}

TEST(TableAllocation, GivesTwoBlocksAndReleasesThem) {
  TranspositionTables t{};
  // Ten bits give 1024 slots per table, hence 1023 as the last index read below.
  ASSERT_EQ(allocatetables(&t, 10, physicalmemory()), 1);
  EXPECT_NE(t.lowerBoundTable, nullptr);
  EXPECT_NE(t.upperBoundTable, nullptr);
  EXPECT_EQ(t.hashBits, 10);
  EXPECT_EQ(t.searchAge, 0);
  // No clear has been called yet: allocation by itself must leave the slots reading as empty, here
  // the first of one table and the last of the other.
  EXPECT_EQ(readslot(&t, &t.lowerBoundTable[0]).pieceFrom, emptyEntryPiece);
  EXPECT_EQ(readslot(&t, &t.upperBoundTable[1023]).ply, emptyEntryPly);
  releasetables(&t);
  EXPECT_EQ(t.lowerBoundTable, nullptr);
  EXPECT_EQ(t.upperBoundTable, nullptr);
}

// A small pair of tables: 16 entries each, the index is the key's top nibble.
class TablesTest : public ::testing::Test {
 protected:
  static constexpr i32 bits = 4;
  // Ages such as age - 1 and age - 3 stand for earlier searches in the tests; starting from 5 they
  // stay above zero and do not wrap.
  static constexpr i32 age = 5;

  void SetUp() override {
    ASSERT_EQ(allocatetables(&tables, bits, physicalmemory()), 1);
    cleartables(&tables);
    // The age is set after the clear because cleartables puts searchAge back to 0. Each test that
    // clears again and depends on this age has to set it again too.
    tables.searchAge = age;
  }
  void TearDown() override { releasetables(&tables); }

  TranspositionTables tables{};

  // Keys of index 3: the same slot, told apart by their words.
  static constexpr HashKey key{0x11111111u, 0x30000001u};
  // Its top nibble is 3 as well, so it shares the slot of key in both tables and serves as the
  // colliding position.
  static constexpr HashKey otherKey{0x22222222u, 0x30000002u};

  TableSlot* lowerSlot(const HashKey& k) { return &tables.lowerBoundTable[tableindex(&k, bits)]; }
  TableSlot* upperSlot(const HashKey& k) { return &tables.upperBoundTable[tableindex(&k, bits)]; }
  // Reading goes through readslot, which needs the tables as well as the slot: a slot written
  // before a clear has to read as empty. The result is a copy, so a test must read again after a
  // store or probe to see the change.
  TableEntry lowerAt(const HashKey& k) { return readslot(&tables, lowerSlot(k)); }
  TableEntry upperAt(const HashKey& k) { return readslot(&tables, upperSlot(k)); }
  void setlower(const HashKey& k, const TableEntry& e) { writeslot(&tables, lowerSlot(k), e); }
  void setupper(const HashKey& k, const TableEntry& e) { writeslot(&tables, upperSlot(k), e); }
  // Rewrites the entry with another age and the rest as it was, so that a test can see whether the
  // next probe refreshes it.
  void setlowerage(const HashKey& k, i32 entryAge) {
    TableEntry e = lowerAt(k);
    e.age = static_cast<std::uint8_t>(entryAge);
    setlower(k, e);
  }
  void setupperscore(const HashKey& k, i32 score) {
    TableEntry e = upperAt(k);
    e.score = score;
    setupper(k, e);
  }

  // An entry as a node of this search would have stored it.
  static TableEntry entry(const HashKey& k, i32 score, const Move& m, i32 pieceFrom, i32 pieceTo,
                          i32 remaining, i32 ply8, i32 entryAge) {
    TableEntry e{};
    e.keyLow = k.low;
    e.keyHigh = k.high;
    // The score goes in as given, without the mate conversion that storenode applies, so a mate
    // score passed here must already be relative to the node.
    e.score = score;
    e.age = static_cast<std::uint8_t>(entryAge);
    e.fromFile = static_cast<std::int8_t>(m.fromFile);
    e.fromRank = static_cast<std::int8_t>(m.fromRank);
    e.toFile = static_cast<std::int8_t>(m.toFile);
    e.toRank = static_cast<std::int8_t>(m.toRank);
    e.promotion = static_cast<std::int8_t>(m.promotion);
    e.pieceFrom = static_cast<std::int8_t>(pieceFrom);
    e.pieceTo = static_cast<std::int8_t>(pieceTo);
    e.remainingDepth = static_cast<std::int16_t>(remaining);
    e.ply = static_cast<std::int16_t>(ply8);
    return e;
  }

  // White: king e1, knight g1, rook a1; Black: king e8, knight d5.
  Position pos =
      boardwith({{"e1", king}, {"g1", knight}, {"a1", rook}, {"e8", -king}, {"d5", -knight}});
  const Move knightMove = movefrom("g1f3");
  const Move rookMove = movefrom("a1a8");
  // The node's moves in generation order (not all of them).
  MoveList moves = [] {
    // The list is filled up to index 6. The three index constants below depend on the order of
    // these texts: g1f3 is entry 3 and a1a8 entry 5, and a change here must be carried over to
    // them.
    MoveList l{};
    const char* texts[] = {"e1d1", "e1e2", "g1h3", "g1f3", "g1e2", "a1a8", "a1b1"};
    for (i32 i = 0; i < 7; ++i) l[i] = movefrom(texts[i]);
    return l;
  }();
  static constexpr i32 lastIndex = 6;
  static constexpr i32 knightAt = 3;
  static constexpr i32 rookAt = 5;
  NodeOrder node{};

  i32 probe(i32 gamma, i32 remaining, i32 ply8, i32* result) {
    // Each probe starts from a fresh node: the order is 0, 1, 2 and so on, no bounds are known and
    // no table move is counted. Without this the exchanges of an earlier probe would still be in
    // the order.
    initorder(&node, lastIndex);
    // Probes for key with White to move. It returns 1 with the score in result when a bound ends
    // the node, and 0 when the node must be searched, with what was learned left in node.
    return probetables(&tables, &key, &pos, white, gamma, remaining, ply8, &moves, &node,
                       lastIndex, result);
  }
};

TEST_F(TablesTest, FlushLeavesEveryEntryEmpty) {
  cleartables(&tables);
  // SetUp left the age at 5, so a 0 here comes from this clear.
  EXPECT_EQ(tables.searchAge, 0);
  for (i32 i = 0; i < 16; ++i) {
    for (const TableEntry& slot : {readslot(&tables, &tables.lowerBoundTable[i]),
                                   readslot(&tables, &tables.upperBoundTable[i])}) {
      const TableEntry* e = &slot;
      EXPECT_EQ(e->keyLow, 0u);
      EXPECT_EQ(e->keyHigh, 0u);
      EXPECT_EQ(e->score, 0);
      // The age of an empty entry is one less than the search age, and 0 - 1 wraps to 255 in an
      // unsigned byte. An empty entry therefore does not look like one of the running search.
      EXPECT_EQ(e->age, 255);
      EXPECT_EQ(e->fromFile, 0);
      EXPECT_EQ(e->fromRank, 0);
      EXPECT_EQ(e->toFile, 0);
      EXPECT_EQ(e->toRank, 0);
      EXPECT_EQ(e->promotion, 0);
      // 100 is no piece on the board, so the all-zero move a1a1 beside it cannot pass as usable,
      // even when a1 is empty.
      EXPECT_EQ(e->pieceFrom, 100);
      EXPECT_EQ(e->pieceTo, 100);
      // A depth of -4000 lies below the depths probed here, so the entry gives no bound, and a
      // distance of 4000 lies beyond the nodes stored here, so it protects nothing.
      EXPECT_EQ(e->remainingDepth, -4000);
      EXPECT_EQ(e->ply, 4000);
    }
  }
  EXPECT_EQ(emptyentry(10).age, 9);
}

// A clear gives the tables a new tag; once the tags are used up it writes
// every slot, so that an entry of the first tag never comes back when the
// tags have gone round.
TEST_F(TablesTest, AnEntryFromBeforeAClearStaysEmptyWhenTheTagsComeRound) {
  const TableEntry stored = entry(key, 200, knightMove, knight, 0, 16, 8, age);
  setlower(key, stored);
  setupper(key, stored);
  // The tag under which both entries were written. When the clears come back to it, the old stamps
  // would match again unless the slots had been written over in the meantime.
  const u32 firstTag = tables.clearTag;
  const TableEntry empty = emptyentry(0);
  for (u32 clears = 1; clears <= clearTags; ++clears) {
    cleartables(&tables);
    // The slots are compared after the first clear, whenever the tag is 0 and when the first tag
    // returns; the other rounds just advance the tag.
    if (clears == 1 || tables.clearTag == 0 || tables.clearTag == firstTag) {
      for (const TableEntry& e : {lowerAt(key), upperAt(key)}) {
        ASSERT_EQ(std::memcmp(&e, &empty, sizeof e), 0) << clears;
      }
    }
  }
  // After clearTags clears the tag is back where it began, so the loop has gone through one full
  // cycle and the last comparison was made under the first tag.
  EXPECT_EQ(tables.clearTag, firstTag);
  // Written again, the entry reads as stored.
  setlower(key, stored);
  const TableEntry back = lowerAt(key);
  EXPECT_EQ(std::memcmp(&back, &stored, sizeof back), 0);
}

TEST_F(TablesTest, EmptyTablesTeachNothingEvenForTheZeroKey) {
  // A board whose a1 is empty, as the empty entry's move names it.
  pos = boardwith({{"e1", king}, {"e8", -king}});
  // The empty entry's key words are both zero, so for the zero key the key comparison alone does
  // not reject it. Its depth and its piece numbers have to.
  for (const HashKey& k : {HashKey{0, 0}, key}) {
    initorder(&node, lastIndex);
    i32 result = 12345;
    EXPECT_EQ(probetables(&tables, &k, &pos, white, 1, -100, 8, &moves, &node, lastIndex, &result),
              0);
    // result is written only on a cut; the value put in beforehand must survive a miss.
    EXPECT_EQ(result, 12345);
    // The pair -none and none means that neither bound is known.
    EXPECT_EQ(node.lowerHash, -none);
    EXPECT_EQ(node.upperHash, none);
    EXPECT_EQ(node.hashCount, 0);
    for (i32 i = 0; i <= lastIndex; ++i) EXPECT_EQ(node.order[i], i);
  }
}

TEST_F(TablesTest, MateStoredAtOneNodeReadsAsTheSameDistanceAtAnother) {
  // Mate three plies after a node at distance 16, read at distance 40.
  storenode(&tables, &key, &pos, 1000000 - 16 - 24, 1, &knightMove, 16, 16);
  // The score is above gamma, so it goes to the lower-bound table. Its distance of 40 from the
  // root becomes 40 - 16 = 24 from the node.
  EXPECT_EQ(lowerAt(key).score, 1000000 - 24);
  i32 result = 0;
  ASSERT_EQ(probe(1, 16, 40, &result), 1);
  // At distance 40 the same 24 eighths are added to the new node's distance, so the mate lies 64
  // from the root.
  EXPECT_EQ(result, 1000000 - 40 - 24);

  storenode(&tables, &key, &pos, 16 + 24 - 1000000, 1, &knightMove, 16, 16);
  EXPECT_EQ(upperAt(key).score, 24 - 1000000);
  // Clearing drops the winning mate stored first, so that the probe below can be answered by the
  // losing one alone.
  cleartables(&tables);
  tables.searchAge = age;
  storenode(&tables, &key, &pos, 16 + 24 - 1000000, 1, &knightMove, 16, 16);
  ASSERT_EQ(probe(1, 16, 40, &result), 1);
  EXPECT_EQ(result, 40 + 24 - 1000000);
}

TEST_F(TablesTest, StoreWritesEveryField) {
  // A best score of -200 does not reach gamma 1, so the node failed low and its score is an upper
  // bound.
  storenode(&tables, &key, &pos, -200, 1, &rookMove, 24, 32);
  const TableEntry& e = upperAt(key);
  EXPECT_EQ(e.keyLow, key.low);
  EXPECT_EQ(e.keyHigh, key.high);
  EXPECT_EQ(e.score, -200);
  EXPECT_EQ(e.age, age);
  EXPECT_EQ(e.fromFile, 0);
  EXPECT_EQ(e.fromRank, 0);
  EXPECT_EQ(e.toFile, 0);
  EXPECT_EQ(e.toRank, 7);
  EXPECT_EQ(e.promotion, 0);
  // The move itself carries no pieces; storenode takes them from the board, the rook on a1 and 0
  // for the empty a8.
  EXPECT_EQ(e.pieceFrom, rook);
  EXPECT_EQ(e.pieceTo, 0);
  EXPECT_EQ(e.remainingDepth, 24);
  EXPECT_EQ(e.ply, 32);
  EXPECT_EQ(lowerAt(key).ply, emptyEntryPly);  // only the fail-low table

  const Move capture = movefrom("f3d5");
  // The squares are given as file and rank from zero: f3 is (5, 2) and g1 is (6, 0). The knight is
  // moved by hand so that the store finds it on the from-square.
  pos.at(5, 2) = knight;
  pos.at(6, 0) = 0;
  // The store records the move and the pieces on its two squares without testing whether the piece
  // can move that way. The captured knight keeps Black's negative sign.
  storenode(&tables, &otherKey, &pos, 300, 1, &capture, 24, 32);
  EXPECT_EQ(lowerAt(otherKey).pieceFrom, knight);
  EXPECT_EQ(lowerAt(otherKey).pieceTo, -knight);
  EXPECT_EQ(lowerAt(otherKey).keyHigh, otherKey.high);

  // The clear empties the slot, so this store at depth 0 does not meet the entry of depth 24 left
  // there by the capture.
  cleartables(&tables);
  tables.searchAge = age;
  const Move promotion = movefrom("b7b8n");
  pos.at(1, 6) = pawn;
  storenode(&tables, &key, &pos, 500, 1, &promotion, 0, 8);
  EXPECT_EQ(lowerAt(key).promotion, knight);
  // The from-piece is the pawn standing on b7 before the move; the knight it becomes is kept apart
  // in promotion.
  EXPECT_EQ(lowerAt(key).pieceFrom, pawn);
}

// An entry of an earlier search yields to a full node whatever its depth. Within one search an
// entry nearer the root stays; at the same distance a deeper one stays, and at equal depth too one
// of the same key stays if its bound is at least as good. Quiescence stores, from -8 downwards,
// also leave an older entry of depth 0 or more in place, while -1 is already replaced.
TEST_F(TablesTest, StoreProtectsAndOverwritesByAgeDepthAndDistance) {
  struct Case {
    const char* what;
    bool lowerTable;
    bool sameAge;  // the entry belongs to the running search
    i32 entryRemaining, entryPly;
    bool sameKey;
    // The score decides only in the rows with equal depth and the same key: a lower bound of 100
    // there keeps a new 100 out, a lower bound of 50 does not.
    i32 entryScore;
    i32 remaining, ply8, best;
    bool overwritten;
  };
  const Case cases[] = {
      {"older entry, deeper and nearer the root", true, false, 40, 8, true, 900, 8, 24, 100, true},
      {"older entry of another key", false, false, 40, 8, false, -900, 8, 24, -100, true},
      {"nearer the root, shallower", true, true, 0, 16, false, 0, 8, 24, 100, false},
      {"nearer the root, same depth", true, true, 8, 16, false, 0, 8, 24, 100, false},
      {"same distance, shallower", true, true, 0, 24, true, 900, 8, 24, 100, true},
      {"farther, shallower", false, true, 0, 32, true, -900, 8, 24, -100, true},
      {"same distance, deeper", true, true, 16, 24, false, 0, 8, 24, 100, false},
      {"same depth, another key", true, true, 8, 24, false, 900, 8, 24, 100, true},
      {"same depth, same key, better lower bound", true, true, 8, 24, true, 300, 8, 24, 100,
       false},
      {"same depth, same key, equal lower bound", true, true, 8, 24, true, 100, 8, 24, 100, false},
      {"same depth, same key, worse lower bound", true, true, 8, 24, true, 50, 8, 24, 100, true},
      {"same depth, same key, better upper bound", false, true, 8, 24, true, -300, 8, 24, -100,
       false},
      {"same depth, same key, equal upper bound", false, true, 8, 24, true, -100, 8, 24, -100,
       false},
      {"same depth, same key, worse upper bound", false, true, 8, 24, true, -50, 8, 24, -100,
       true},
      {"quiescence over an older full-depth entry", true, false, 0, 40, true, 50, -8, 40, 100,
       false},
      {"quiescence over an older horizon entry", false, false, 0, 40, false, 0, -16, 56, -100,
       false},
      {"quiescence over an older quiescence entry", true, false, -1, 8, true, 50, -8, 40, 100,
       true},
      {"quiescence over a shallower entry of this search", true, true, -16, 40, false, 0, -8, 40,
       100, true},
      {"quiescence over a full-depth entry of this search", true, true, 0, 40, false, 0, -8, 40,
       100, false},
      {"full node at -7 over an older full-depth entry", true, false, 0, 8, true, 50, -7, 40, 100,
       true},
  };
  for (const Case& c : cases) {
    cleartables(&tables);
    tables.searchAge = age;
    TableSlot* target = c.lowerTable ? lowerSlot(key) : upperSlot(key);
    // Writing the slot directly goes round the replacement rules, so the entry is in place
    // whatever they would say. An entry of another search gets age 5 - 3 = 2.
    writeslot(&tables, target,
              entry(c.sameKey ? key : otherKey, c.entryScore, rookMove, rook, 0, c.entryRemaining,
                    c.entryPly, c.sameAge ? age : age - 3));
    const TableEntry before = readslot(&tables, target);
    // Gamma is put one point beside the score to choose the table: best 100 with gamma 99 fails
    // high and goes to the lower-bound table, best -100 with gamma -99 fails low and goes to the
    // other.
    const i32 gamma = c.lowerTable ? c.best - 1 : c.best + 1;
    storenode(&tables, &key, &pos, c.best, gamma, &knightMove, c.remaining, c.ply8);
    const TableEntry slot = readslot(&tables, target);
    if (c.overwritten) {
      EXPECT_EQ(slot.keyHigh, key.high) << c.what;
      EXPECT_EQ(slot.score, c.best) << c.what;
      EXPECT_EQ(slot.remainingDepth, c.remaining) << c.what;
      EXPECT_EQ(slot.ply, c.ply8) << c.what;
      EXPECT_EQ(slot.age, age) << c.what;
      EXPECT_EQ(slot.fromFile, knightMove.fromFile) << c.what;
      EXPECT_EQ(slot.pieceFrom, knight) << c.what;
    } else {
      // The comparison takes in the age, so a refused store must not refresh the entry that kept
      // it out.
      EXPECT_EQ(std::memcmp(&slot, &before, sizeof slot), 0) << c.what;
    }
  }
}

// A lower bound may equal the upper bound of the same position but not exceed it. When a new bound
// breaks this, the new one is kept and the older one in the other table loses its depth; 200
// against 100 does so, 200 against 200 does not.
TEST_F(TablesTest, AStoreInvalidatesAContradictingBoundOfTheSamePosition) {
  struct Case {
    const char* what;
    bool storeLower;
    i32 best;
    bool otherSameKey;
    i32 otherScore;
    bool otherProtectsStore;  // the target slot holds a protected, better entry
    bool invalidated;
  };
  const Case cases[] = {
      {"lower bound above the upper bound", true, 200, true, 100, false, true},
      {"lower bound equal to the upper bound", true, 200, true, 200, false, false},
      {"lower bound below the upper bound", true, 200, true, 300, false, false},
      {"upper bound below the lower bound", false, 100, true, 200, false, true},
      {"upper bound equal to the lower bound", false, 100, true, 100, false, false},
      {"upper bound above the lower bound", false, 100, true, 50, false, false},
      {"contradiction with another key", true, 200, false, 100, false, false},
      {"nothing stored, nothing invalidated", true, 200, true, 100, true, false},
  };
  for (const Case& c : cases) {
    cleartables(&tables);
    tables.searchAge = age;
    TableSlot* otherSlot = c.storeLower ? upperSlot(key) : lowerSlot(key);
    writeslot(&tables, otherSlot,
              entry(c.otherSameKey ? key : otherKey, c.otherScore, rookMove, rook, 0, 8, 24, age));
    const TableEntry before = readslot(&tables, otherSlot);
    // This entry has the same key and is deeper and nearer the root, distance 8 against 24, so the
    // store is refused. With no new bound in the tables the opposite one must stay as it was.
    if (c.otherProtectsStore) {
      writeslot(&tables, c.storeLower ? lowerSlot(key) : upperSlot(key),
                entry(key, c.best, rookMove, rook, 0, 40, 8, age));
    }
    const i32 gamma = c.storeLower ? c.best - 1 : c.best + 1;
    storenode(&tables, &key, &pos, c.best, gamma, &knightMove, 8, 24);
    const TableEntry other = readslot(&tables, otherSlot);
    if (c.invalidated) {
      // These three values take the entry out of use: too shallow to give a bound, too far from
      // the root to protect its slot, and not of the running search.
      EXPECT_EQ(other.remainingDepth, -4000) << c.what;
      EXPECT_EQ(other.ply, 4000) << c.what;
      EXPECT_EQ(other.age, age - 1) << c.what;
      // The rest of the entry stays.
      EXPECT_EQ(other.keyHigh, before.keyHigh) << c.what;
      EXPECT_EQ(other.score, before.score) << c.what;
      EXPECT_EQ(other.toRank, before.toRank) << c.what;
      EXPECT_EQ(other.pieceFrom, before.pieceFrom) << c.what;
    } else {
      EXPECT_EQ(std::memcmp(&other, &before, sizeof other), 0) << c.what;
    }
  }
}

TEST_F(TablesTest, ARepetitionInvalidatesBothEntriesWhateverKeyTheyHold) {
  setlower(key, entry(otherKey, 100, rookMove, rook, 0, 8, 24, age));
  setupper(key, entry(key, -100, knightMove, knight, 0, 16, 8, age));
  // Both slots are found by index alone and the keys in them are not compared, so the lower-bound
  // entry of otherKey is hit as well.
  invalidatenode(&tables, &key);
  for (const TableEntry& e : {lowerAt(key), upperAt(key)}) {
    EXPECT_EQ(e.remainingDepth, -4000);
    EXPECT_EQ(e.ply, 4000);
    EXPECT_EQ(e.age, age - 1);
  }
  EXPECT_EQ(lowerAt(key).keyHigh, otherKey.high);
  EXPECT_EQ(upperAt(key).score, -100);
  // An invalidated entry gives no bound and yields to any store.
  i32 result = 0;
  // The bound of -100 would not cut against gamma -1001 in any case, but at its old depth of 16 it
  // would have set upperHash. The depth of -4000 is below even the -200 asked for, so upperHash
  // stays none.
  EXPECT_EQ(probe(-1001, -200, 8, &result), 0);
  EXPECT_EQ(node.upperHash, none);
  // A quiescence store at distance 400 is about as weak as a store gets, and an entry of depth 16
  // at distance 8 would have kept it out.
  storenode(&tables, &key, &pos, -300, 1, &rookMove, -16, 400);
  EXPECT_EQ(upperAt(key).score, -300);
}

TEST_F(TablesTest, InvalidationWrapsTheAge) {
  tables.searchAge = 0;
  // One less than search age 0 wraps to 255 in the unsigned byte, which still differs from the
  // running age.
  invalidatenode(&tables, &key);
  EXPECT_EQ(lowerAt(key).age, 255);
}

// A matching key is not enough to use an entry: the recorded pieces must stand on the move's
// squares and the side to move must be able to play the move. When this fails, the bound is
// dropped together with the move.
TEST_F(TablesTest, AStoredMoveIsUsableOnlyWithItsPiecesAndAValidMove) {
  struct Case {
    const char* what;
    Move move;
    i32 pieceFrom, pieceTo;
    bool usable;
  };
  const Case cases[] = {
      {"knight move with its pieces", movefrom("g1f3"), knight, 0, true},
      {"another piece on the from-square", movefrom("g1f3"), bishop, 0, false},
      {"a black piece recorded on the from-square", movefrom("g1f3"), -knight, 0, false},
      {"a piece recorded on the empty to-square", movefrom("g1f3"), knight, -pawn, false},
      {"pieces right, move impossible", movefrom("g1g3"), knight, 0, false},
      {"rook move through an empty file", movefrom("a1a8"), rook, 0, true},
      {"a king jump of two ranks", movefrom("e1e3"), king, 0, false},
      {"a promotion the board cannot play", movefrom("g1f3q"), knight, 0, false},
      {"the empty entry's move", movefrom("a1a1"), 100, 100, false},
  };
  for (const Case& c : cases) {
    // Depth 80 and score 500 are ample for the probe below, which asks for depth 8 and gamma 1.
    // Whether it cuts therefore depends on the move alone.
    const TableEntry e = entry(key, 500, c.move, c.pieceFrom, c.pieceTo, 80, 8, age);
    EXPECT_EQ(moveusable(&e, &pos, white), c.usable ? 1 : 0) << c.what;

    cleartables(&tables);
    tables.searchAge = age;
    setlower(key, e);
    i32 result = 0;
    EXPECT_EQ(probe(1, 8, 8, &result), c.usable ? 1 : 0) << c.what;
    if (c.usable) {
      EXPECT_EQ(result, 500);
    } else {
      // Neither the bound nor the move is used.
      EXPECT_EQ(node.lowerHash, -none) << c.what;
      EXPECT_EQ(node.hashCount, 0) << c.what;
      EXPECT_EQ(lowerAt(key).age, age) << c.what;
    }
  }
  // A move of the other side is not usable for this one.
  const TableEntry blackMove = entry(key, 0, movefrom("d5f4"), -knight, 0, 8, 8, age);
  // The entry and the board are the same in both calls; the side passed in decides whose piece may
  // move.
  EXPECT_EQ(moveusable(&blackMove, &pos, white), 0);
  EXPECT_EQ(moveusable(&blackMove, &pos, black), 1);
}

TEST_F(TablesTest, LowerBoundProbeCutsOrPlacesItsMoveFirst) {
  // The entry is given the age of the search before, so that a refresh by the probe can be seen.
  setlower(key, entry(key, 200, knightMove, knight, 0, 16, 8, age - 1));
  i32 result = 0;
  // Deep enough and above gamma: the node ends, the entry is refreshed.
  EXPECT_EQ(probe(199 - 2, 16, 8, &result), 1);
  EXPECT_EQ(result, 200);
  EXPECT_EQ(lowerAt(key).age, age);

  // Deep enough, not above gamma: a bound and the move in front.
  setlowerage(key, age - 1);
  // The bound 200 does not exceed gamma 201, so the node goes on, but the depth of 16 covers the 8
  // asked for and the bound is passed on in lowerHash.
  EXPECT_EQ(probe(201, 8, 8, &result), 0);
  EXPECT_EQ(node.lowerHash, 200);
  EXPECT_EQ(node.upperHash, none);
  EXPECT_EQ(node.hashCount, 1);
  EXPECT_EQ(node.order[0], knightAt);
  // The move is brought forward by exchanging two places, so index 0 goes to the place it came
  // from and no move is lost from the order.
  EXPECT_EQ(node.order[knightAt], 0);
  EXPECT_EQ(lowerAt(key).age, age);

  // Too shallow: only the move, the age stays.
  setlowerage(key, age - 1);
  // Depth 24 is more than the stored 16. The score says nothing reliable at that depth, while the
  // move is still a good first try.
  EXPECT_EQ(probe(1, 24, 8, &result), 0);
  EXPECT_EQ(node.lowerHash, -none);
  EXPECT_EQ(node.hashCount, 1);
  EXPECT_EQ(node.order[0], knightAt);
  EXPECT_EQ(lowerAt(key).age, age - 1);
}

TEST_F(TablesTest, UpperBoundProbeCutsOrPlacesItsMoveFirstOrSecond) {
  i32 result = 0;
  setupper(key, entry(key, -200, rookMove, rook, 0, 16, 8, age - 1));
  // An upper bound cuts when it lies below gamma: -200 against -199 ends the node, -200 against
  // -201 further down does not.
  EXPECT_EQ(probe(-199, 16, 8, &result), 1);
  EXPECT_EQ(result, -200);
  EXPECT_EQ(upperAt(key).age, age);

  // Alone it goes to the front.
  EXPECT_EQ(probe(-201, 16, 8, &result), 0);
  EXPECT_EQ(node.upperHash, -200);
  EXPECT_EQ(node.hashCount, 1);
  EXPECT_EQ(node.order[0], rookAt);

  // Behind a usable lower-bound move it goes second.
  setlower(key, entry(key, -300, knightMove, knight, 0, 16, 8, age));
  // With gamma -201 neither bound cuts, the lower one being -300 and the upper one -200, so both
  // moves are placed and both bounds are kept.
  EXPECT_EQ(probe(-201, 16, 8, &result), 0);
  EXPECT_EQ(node.lowerHash, -300);
  EXPECT_EQ(node.upperHash, -200);
  EXPECT_EQ(node.hashCount, 2);
  EXPECT_EQ(node.order[0], knightAt);
  EXPECT_EQ(node.order[1], rookAt);

  // Both tables hold the same move: it stays first and counts twice.
  setupper(key, entry(key, -200, knightMove, knight, 0, 16, 8, age));
  EXPECT_EQ(probe(-201, 16, 8, &result), 0);
  EXPECT_EQ(node.hashCount, 2);
  EXPECT_EQ(node.order[0], knightAt);
  // The second place still holds move 1 of the list, so a hashCount of 2 does not promise two
  // different table moves in front.
  EXPECT_EQ(node.order[1], 1);
}

TEST_F(TablesTest, UpperMoveGoesSecondBehindAUsableLowerMoveMissingFromTheList) {
  // A quiescence list without the lower-bound table's quiet move.
  moves[knightAt] = movefrom("g1e2");
  i32 result = 0;
  setlower(key, entry(key, -300, knightMove, knight, 0, 16, 8, age));
  setupper(key, entry(key, -200, rookMove, rook, 0, 16, 8, age));
  EXPECT_EQ(probe(-201, 16, 8, &result), 0);
  // hashCount counts the moves placed, not the places taken: the rook move stands in the second
  // place although the first holds no table move.
  EXPECT_EQ(node.hashCount, 1);
  EXPECT_EQ(node.order[0], 0);
  EXPECT_EQ(node.order[1], rookAt);
}

TEST_F(TablesTest, ChildProbeReadsTheReplysUpperBoundAsTheMovesLowerBound) {
  // After White's g1f3 the child position has Black to move; its entry holds
  // a Black move.
  pos.at(6, 0) = 0;
  pos.at(5, 2) = knight;
  const Move reply = movefrom("d5f4");
  i32 u = 0;
  setupper(key, entry(key, -150, reply, -knight, 0, 8, 16, age - 1));
  TableEntry found{};
  // The key is now the child's, while side and distance are the parent's. The child's upper bound
  // of -150 for Black means at least 150 for White's move, hence the change of sign. The slot is
  // returned so that the caller can refresh it.
  ASSERT_EQ(probechild(&tables, &key, &pos, white, 8, &u, &found), upperSlot(key));
  EXPECT_EQ(u, 150);
  EXPECT_EQ(found.score, -150);
  EXPECT_EQ(upperAt(key).age, age - 1);  // the caller refreshes it when it cuts

  // A mate the child gives 24 eighths after itself, seen from the parent at
  // distance 16: the mover is mated at distance 16 + 8 + 24.
  setupperscore(key, 1000000 - 24);
  ASSERT_NE(probechild(&tables, &key, &pos, white, 16, &u, &found), nullptr);
  // The child lies one ply further on, at 16 + 8 = 24. Its stored mate is first read there as
  // 1000000 - 48 and then negated.
  EXPECT_EQ(u, 48 - 1000000);
  setupperscore(key, 24 - 1000000);
  ASSERT_NE(probechild(&tables, &key, &pos, white, 16, &u, &found), nullptr);
  EXPECT_EQ(u, 1000000 - 48);

  // The reply must be Black's; the lower-bound table is not looked at.
  setupper(key, entry(key, -150, movefrom("f3g5"), knight, 0, 8, 16, age));
  // The knight does stand on f3, so the pieces match the board; the entry is refused because its
  // move is White's and Black is to move in the child.
  EXPECT_EQ(probechild(&tables, &key, &pos, white, 8, &u, &found), nullptr);
  setlower(key, entry(key, -150, reply, -knight, 0, 8, 16, age));
  EXPECT_EQ(probechild(&tables, &key, &pos, white, 8, &u, &found), nullptr);
  // otherKey leads to the same slot, so the comparison of the key words is what turns it away.
  EXPECT_EQ(probechild(&tables, &otherKey, &pos, white, 8, &u, &found), nullptr);
}

// A slot caught half way through a write of another thread (any one of its
// words already new, the others old) reads as an entry of no position's key:
// a miss, never a mixed entry.
TEST_F(TablesTest, AHalfWrittenSlotReadsAsAMiss) {
  const TableEntry before = entry(key, 200, knightMove, knight, 0, 16, 8, age);
  const TableEntry after = entry(key, -500, rookMove, rook, 0, 40, 24, age);
  TableSlot oldSlot;
  TableSlot newSlot;
  writeslot(&tables, &oldSlot, before);
  writeslot(&tables, &newSlot, after);
  // Both entries belong to the same key, so a key kept in a word of its own would still match in a
  // mixed slot. The key that readslot gives back must depend on each of the three words, and
  // replacing any single one has to spoil it.
  for (int word = 0; word < 3; ++word) {
    TableSlot torn = oldSlot;
    torn.word[word] = newSlot.word[word];
    const TableEntry read = readslot(&tables, &torn);
    EXPECT_EQ(entrymatches(&read, &key), 0) << word;
  }
  const TableEntry whole = readslot(&tables, &newSlot);
  // The complete slot is the counterpart: it matches the key and returns the entry byte for byte,
  // so the misses above come from the mixing.
  EXPECT_EQ(entrymatches(&whole, &key), 1);
  EXPECT_EQ(std::memcmp(&whole, &after, sizeof whole), 0);
}

}  // namespace
}  // namespace talvik::test
