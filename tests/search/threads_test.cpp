// Searches on several threads: the main thread's search with helpers beside
// it, sharing only the transposition tables.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "position/consistency.h"
#include "search/search_fixture.h"
#include "search/threads.h"
#include "tools/bench_positions.h"

namespace talvik::test {
namespace {

using tools::benchPositions;

class ThreadsTest : public SearchFixture {
 protected:
  void TearDown() override {
    setsearchthreads(1);
    SearchFixture::TearDown();
  }

  // The driver's choice on the fixture's position, checked legal, with the
  // position as it was before.
  void expectlegalchoice(i32 plies, const char* fen) {
    const Position before = pos;
    request.depthSetting = onePly * plies;
    const i32 index = mtdriver(&control, side, &legal, lastIndex, &pos, 0, 0, noHardLimit);
    ASSERT_GE(index, 0) << fen;
    ASSERT_LE(index, lastIndex) << fen;
    EXPECT_EQ(findmove(&legal, lastIndex, legal[index]), index) << fen;
    EXPECT_EQ(pos, before) << fen;
    const char* what = "";
    EXPECT_EQ(positionok(&pos, &lists, &map, &key, &material, &what), 1) << fen << ": " << what;
  }
};

TEST_F(ThreadsTest, EveryChoiceIsLegalWithTwoFourAndEightThreads) {
  for (const i32 threads : {2, 4, 8}) {
    ASSERT_EQ(setsearchthreads(threads), threads);
    long long helped = 0;
    for (const char* fen : benchPositions) {
      flushtables();
      setup(fen);
      if (lastIndex < 1) continue;
      expectlegalchoice(3, fen);
      helped += helpernodes();
    }
    EXPECT_GT(helped, 0) << threads << " threads: the helpers searched nothing";
  }
}

TEST_F(ThreadsTest, TheThreadCountChangesBetweenSearches) {
  setup(benchPositions[3]);
  for (const i32 threads : {4, 2, 8, 1, 3, 64, 0, 65}) {
    const i32 expected = threads < 1 ? 1 : threads > maxSearchThreads ? maxSearchThreads : threads;
    EXPECT_EQ(setsearchthreads(threads), expected);
    EXPECT_EQ(searchthreads(), expected);
    expectlegalchoice(2, benchPositions[3]);
    if (expected == 1) {
      EXPECT_EQ(helpernodes(), 0);
    }
  }
}

// Small tables: the threads overwrite each other's entries all the time.
TEST_F(ThreadsTest, EightThreadsOnTinyTablesPlayLegalMoves) {
  releasetables(&transpositionTables);
  ASSERT_EQ(allocatetables(&transpositionTables, 10, 0), 1);
  ASSERT_EQ(setsearchthreads(8), 8);
  for (size_t i = 0; i < std::size(benchPositions); i += 3) {
    flushtables();
    setup(benchPositions[i]);
    if (lastIndex < 1) continue;
    expectlegalchoice(5, benchPositions[i]);
  }
}

// The stop comes from the main thread's poll; the helpers see it at their
// next poll, so the search returns about as soon with eight threads as with
// one.
std::chrono::steady_clock::time_point stopAt;
bool stopAsked = false;
void stopafterhalfasecond(SearchControl* sc) {
  if (std::chrono::steady_clock::now() < stopAt) return;
  if (!stopAsked) stopAt = std::chrono::steady_clock::now();
  stopAsked = true;
  sc->stop = 1;
}

TEST_F(ThreadsTest, AStopReachesEveryThreadWithinAPollGap) {
  const char* kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  setup(kiwipete);
  control.poll = stopafterhalfasecond;
  request.moveTimeBudget = 0;
  for (const i32 threads : {1, 8}) {
    setsearchthreads(threads);
    flushtables();
    stopAsked = false;
    control.stop = 0;
    stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    expectlegalchoice(maxDepthPlies, kiwipete);
    const auto latency = std::chrono::steady_clock::now() - stopAt;
    EXPECT_TRUE(stopAsked) << threads << " threads";
    // Generous: the sanitizer builds run eight threads on two cores in CI.
    EXPECT_LT(latency, std::chrono::seconds(2))
        << threads
        << " threads: " << std::chrono::duration_cast<std::chrono::milliseconds>(latency).count()
        << " ms";
  }
}

}  // namespace
}  // namespace talvik::test
