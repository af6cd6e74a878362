// The node search: draws by rule, mate and stalemate scores, the capture
// search's empty answer, forward pruning, stop requests, and tactics it
// must find.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "search_fixture.h"

namespace talvik::test {

namespace {

constexpr i32 mateBound = 1000000 - 3999;

class NodeSearchTest : public SearchFixture {};

// A position where White wins easily, so a draw score cannot be mistaken
// for the natural result.
constexpr const char* whiteQueenUp = "4k3/8/8/8/8/8/8/3QK3 w - - 0 1";

TEST_F(NodeSearchTest, DrawsByRuleAnswerAtOnce) {
  struct Case {
    const char* fen;
    i32 clock;
    const char* why;
  };
  const Case cases[] = {
      {whiteQueenUp, 100, "fifty moves: no table probe, no evaluation"},
      {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 0, "king and bishop against king"},
      {"4k3/8/8/8/8/8/8/1N2K3 b - - 0 1", 0, "king and knight against king, Black to move"},
      {"3bk3/8/8/8/8/8/8/4K3 w - - 0 1", 0, "king against king and bishop"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, "two bare kings"},
  };
  for (const Case& c : cases) {
    setup(c.fen);
    searchState.history.halfmoveClock = c.clock;
    searchState.history.keyHistoryCount = c.clock;  // the clock never exceeds the history
    nodeCounter.nodeCount = 0;
    EXPECT_EQ(search(24, 1), 0) << c.why;
    EXPECT_EQ(nodeCounter.nodeCount, 1) << c.why;
  }
}

TEST_F(NodeSearchTest, KingAndThreePawnsAgainstKingIsSearched) {
  setup("4k3/8/8/8/8/8/PPP5/4K3 w - - 0 1");
  nodeCounter.nodeCount = 0;
  EXPECT_GT(search(16, 1), 1);
  EXPECT_GT(nodeCounter.nodeCount, 1);
}

TEST_F(NodeSearchTest, ThirdOccurrenceDrawsAndSecondIsSearchedWithoutStore) {
  setup(whiteQueenUp);
  // The history holds the node's position at the same side to move two and
  // four plies back.
  searchState.history.keyHistoryCount = 4;
  searchState.history.halfmoveClock = 4;
  for (i32 i = 0; i <= 4; ++i) searchState.history.keyHistory[i] = HashKey{0x1234u + i, 0x5678u};
  searchState.history.keyHistory[1] = key;
  searchState.history.keyHistory[3] = key;
  nodeCounter.nodeCount = 0;
  EXPECT_EQ(search(16, 1), 0);
  EXPECT_EQ(nodeCounter.nodeCount, 1);

  searchState.history.keyHistory[1] = HashKey{1, 1};
  const std::size_t index = tableindex(&key, transpositionTables.hashBits);
  for (TableSlot* slot : {&transpositionTables.lowerBoundTable[index],
                          &transpositionTables.upperBoundTable[index]}) {
    TableEntry deep = readslot(&transpositionTables, slot);
    deep.remainingDepth = 40;
    writeslot(&transpositionTables, slot, deep);
  }
  EXPECT_GT(search(16, 1), 1);
  const TableEntry lower =
      readslot(&transpositionTables, &transpositionTables.lowerBoundTable[index]);
  EXPECT_EQ(lower.remainingDepth, emptyEntryDepth);
  EXPECT_EQ(
      readslot(&transpositionTables, &transpositionTables.upperBoundTable[index]).remainingDepth,
      emptyEntryDepth);
  EXPECT_EQ(lower.ply, emptyEntryPly);
}

TEST_F(NodeSearchTest, NoLegalMoveScoresMateStalemateOrNothingToCapture) {
  struct Case {
    const char* fen;
    i32 depth;
    i32 ply8;
    i32 expected;
    const char* why;
  };
  const Case cases[] = {
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 24, 16, 16 - 1000000, "mated at distance 16"},
      {"7k/8/6QK/8/8/8/8/8 b - - 0 1", 24, 8, 0, "stalemate"},
      // The only capture, Bxd3, is illegal: the bishop is pinned.
      {"4r2k/8/8/8/8/3p4/4B3/4K3 w - - 0 1", 8, 16, -none, "capture search without a capture"},
  };
  for (const Case& c : cases) {
    setup(c.fen);
    searchState.iterationDepth = c.depth;
    MoveList* moves = plymoves(c.ply8);
    const bool quiescence = c.depth - c.ply8 <= -8;
    const i32 last = genmoves(side, moves, &pos, &lists, quiescence ? -1 : 0);
    const i32 inCheck = safesquare(&pos, side, -1, 0) == 0 ? 2 : 0;
    EXPECT_EQ(searchnode(&control, &key, c.depth, &material, 1, c.ply8, inCheck, side, moves, last,
                         &pos, &lists, &map),
              c.expected)
        << c.why;
  }
}

TEST_F(NodeSearchTest, QuietMovesAtTheHorizonFarBelowGammaAreNotSearched) {
  setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  nodeCounter.nodeCount = 0;
  const i32 gamma = 20001;
  // Every move is quiet: each counts as gamma - 6001 without a search; the
  // node itself and its static score are the only counts.
  EXPECT_EQ(search(8, gamma), gamma - 6001);
  EXPECT_EQ(nodeCounter.nodeCount, 2);
}

// From the start position every move is quiet, attacks nothing and can be
// taken by nothing, so each one's depth is the node's less three eighths and
// the pruning window it falls in shows whether that reduction was made.
TEST_F(NodeSearchTest, QuietMovesLoseThreeEighthsBeforeThePruningWindows) {
  struct Case {
    i32 depth;
    i32 gamma;
    i32 expected;
    const char* why;
  };
  const Case cases[] = {
      // 16 - 3 = 13: the node at 8 lies one ply before that horizon.
      {16, 20001, 20001 - 12001, "one ply before the horizon, far below gamma"},
      // 10 - 3 = 7: the node at 8 lies beyond that horizon, where the
      // smaller margin applies; without the reduction it would not (the
      // lazy static score, 2400, is within 12000 of gamma).
      {10, 12001, 12001 - 6001, "reduced past the horizon"},
  };
  for (const Case& c : cases) {
    flushtables();
    setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    nodeCounter.nodeCount = 0;
    EXPECT_EQ(search(c.depth, c.gamma), c.expected) << c.why;
    EXPECT_EQ(nodeCounter.nodeCount, 2) << c.why;
  }
}

// Rxd8 is mate. Searched from a capture-search node at distance 24 (depth 8),
// the check is answered with all replies while 24 is short of the move's
// depth plus the quiescence depth, and only evaluated from there on.
TEST_F(NodeSearchTest, ACheckBeyondTheHorizonIsAnsweredWithAllRepliesWithinTheQuiescenceDepth) {
  struct Case {
    i32 quiescenceDepth;
    bool mate;
  };
  for (const Case c : {Case{24, true}, Case{16, false}}) {
    flushtables();
    setup("3r2k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    searchState.quiescenceDepth = c.quiescenceDepth;
    searchState.iterationDepth = 8;
    MoveList* moves = plymoves(24);
    const i32 last = genmoves(side, moves, &pos, &lists, -1);
    ASSERT_EQ(last, 0);
    const i32 value =
        searchnode(&control, &key, 8, &material, 1, 24, 0, side, moves, last, &pos, &lists, &map);
    if (c.mate) {
      EXPECT_EQ(value, 1000000 - 32) << "mated at distance 32";
    } else {
      EXPECT_GT(value, 1);
      EXPECT_LT(value, mateBound);
    }
  }
}

i32 pollsBeforeStop = 0;
void stopafterpolls(SearchControl* sc) {
  if (--pollsBeforeStop <= 0) sc->stop = 1;
}

TEST_F(NodeSearchTest, StopRequestUnwindsAndRestoresEverything) {
  setup("r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7");
  searchState.history.keyHistoryCount = 3;
  searchState.history.halfmoveClock = 3;
  const Position before = pos;
  const PieceList listsBefore = lists;
  control.poll = stopafterpolls;
  pollsBeforeStop = 3;
  EXPECT_EQ(search(48, 1), 0);
  EXPECT_EQ(searchRunning, 0);
  EXPECT_EQ(control.stop, 1);
  EXPECT_EQ(pos, before);
  EXPECT_EQ(lists, listsBefore);
  EXPECT_EQ(searchState.history.keyHistoryCount, 3);
  EXPECT_EQ(searchState.history.halfmoveClock, 3);
}

TEST_F(NodeSearchTest, ScoresAreEvenAndBoundTheTestValue) {
  setup("r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4");
  // Qxf7 is mate: every test value below a mate score fails high.
  for (const i32 gamma : {-20001, -1, 1, 3001, 999001}) {
    flushtables();
    const i32 value = search(16, gamma);
    EXPECT_EQ(value % 2, 0) << gamma;
    EXPECT_GT(value, gamma) << gamma;
  }
  flushtables();
  EXPECT_EQ(search(16, 999001), 1000000 - 16);
}

// Mates the driver must find and play.
TEST_F(NodeSearchTest, DriverPlaysMates) {
  struct Case {
    const char* fen;
    i32 plies;
    const char* mate;
  };
  const Case cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 2, "d1d8"},
      {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 2, "h5f7"},
      {"6rk/6pp/8/6N1/8/8/8/1Q4K1 w - - 0 1", 4, "b1h7"},
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 2, "h1h8"},
  };
  for (const Case& c : cases) {
    setup(c.fen);
    EXPECT_EQ(text(choose(c.plies)), c.mate) << c.fen;
    EXPECT_GE(rootState.entry[rootState.choice].lower, mateBound) << c.fen;
  }
}

// Win-at-chess positions the search solves at three plies.
TEST_F(NodeSearchTest, DriverSolvesTactics) {
  const std::vector<std::string> solved = {"WAC.004", "WAC.006", "WAC.012", "WAC.020", "WAC.024",
                                           "WAC.025", "WAC.032", "WAC.036", "WAC.040", "WAC.045"};
  for (const EpdCase& c : readepd(std::string(TALVIK_TEST_DATA) + "/wac.epd")) {
    if (std::find(solved.begin(), solved.end(), c.id) == solved.end()) continue;
    flushtables();
    setup(c.fen.c_str());
    const Move chosen = choose(3);
    bool best = false;
    for (const std::string& word : c.bestMoves) {
      const i32 index = parsemove(word.c_str(), side, &pos, &legal, lastIndex);
      best = best || (index >= 0 && legal[index] == chosen);
    }
    EXPECT_TRUE(best) << c.id << " played " << text(chosen);
  }
}

// In debug builds every node checks that it leaves the position, lists,
// map, key history and clock as it found them, that its test value is odd
// and its score even; here the driver is run over real positions with a
// history behind them, and the root is checked too.
TEST_F(NodeSearchTest, SearchesLeaveTheGameAsTheyFoundIt) {
  for (const EpdCase& c : readepd(std::string(TALVIK_TEST_DATA) + "/bratko-kopec.epd")) {
    flushtables();
    setup(c.fen.c_str());
    game.history.keyHistoryCount = 6;
    game.history.halfmoveClock = 5;
    for (i32 i = 0; i < 6; ++i) game.history.keyHistory[i] = HashKey{static_cast<u32>(i), 7u};
    game.history.keyHistory[6] = key;
    const Position before = pos;
    choose(3);
    EXPECT_EQ(pos, before) << c.id;
    EXPECT_EQ(searchState.history.keyHistoryCount, 6) << c.id;
    EXPECT_EQ(searchState.history.halfmoveClock, 5) << c.id;
  }
}

}  // namespace

}  // namespace talvik::test
