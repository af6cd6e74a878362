// A program state ready to search: keys and material curve filled, the
// global tables allocated and flushed, and a board read from FEN for calls
// of searchnode.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "eval/eval.h"
#include "fenboard.h"
#include "frontend/clock.h"
#include "frontend/frontend.h"
#include "frontend/options.h"
#include "position/position.h"
#include "search/driver.h"
#include "search/history.h"
#include "search/node.h"
#include "search/tables.h"
#include "platform/platform.h"

namespace talvik::test {

constexpr i32 fixtureHashBits = 16;

inline void quietpoll(SearchControl*) {}

class SearchFixture : public ::testing::Test, protected Board {
 protected:
  void SetUp() override {
    initkeys();
    fillmaterialtable();
    ASSERT_EQ(allocatetables(&transpositionTables, fixtureHashBits, physicalmemory()), 1);
    flushtables();
    settings.inputInterrupts = 0;
    request = SearchRequest{defaultDepthSetting,
                            defaultQuiescenceDepth,
                            noTimeBudget,
                            0,
                            SearchOutput::silent,
                            0,
                            0,
                            noHardLimit,
                            onePly,
                            &game.history,
                            0};
    control = SearchControl{0, std::time(nullptr), quietpoll, nullptr, nullptr, &request, 0};
    searchState.quiescenceDepth = request.quiescenceDepth;
    searchRunning = 1;
  }

  void TearDown() override { releasetables(&transpositionTables); }

  // Reads the position into the board, with the game's key history (the
  // driver's request reads it) and the search's own copy of it (a direct
  // call of searchnode reads that).
  void setup(const char* fen) {
    const char* whatIsWrong = nullptr;
    ASSERT_EQ(readboard(fen, this, &whatIsWrong), 1) << fen;
    game.history.keyHistory[0] = key;
    game.history.keyHistoryCount = 0;
    game.history.halfmoveClock = 0;
    searchState.history = game.history;
    lastIndex = legalmoves(side, &legal, &pos, 0);
  }

  // The driver's choice at the given depth in plies, without a clock.
  Move choose(i32 plies) {
    request.depthSetting = onePly * plies;
    const i32 index = mtdriver(&control, side, &legal, lastIndex, &pos, 0, 0, noHardLimit);
    return legal[index];
  }

  // One zero-window call at the root of the fixture's position, searching
  // all moves at the given depth (eighths) and distance.
  i32 search(i32 depth, i32 gamma, i32 ply8 = 8) {
    searchState.iterationDepth = depth;
    searchCounters.pollCountdown = pollInterval;
    MoveList* moves = plymoves(ply8);
    const i32 last = genmoves(side, moves, &pos, &lists, 0);
    const i32 inCheck = safesquare(&pos, side, -1, 0) == 0 ? 2 : 0;
    return searchnode(&control, &key, depth, &material, gamma, ply8, inCheck, side, moves, last,
                      &pos, &lists, &map);
  }

  SearchRequest request{};
  SearchControl control{};
  MoveList legal{};
  i32 lastIndex = -1;
};

// One line of an EPD file: the FEN fields, the best moves in short
// algebraic form, and the id.
struct EpdCase {
  std::string fen;
  std::vector<std::string> bestMoves;
  std::string id;
};

inline std::vector<EpdCase> readepd(const std::string& path) {
  std::vector<EpdCase> cases;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t bm = line.find(" bm ");
    if (bm == std::string::npos) continue;
    EpdCase c;
    c.fen = line.substr(0, bm) + " 0 1";
    const std::size_t end = line.find(';', bm);
    std::string moves = line.substr(bm + 4, end - bm - 4);
    std::size_t start = 0;
    while (start < moves.size()) {
      std::size_t blank = moves.find(' ', start);
      if (blank == std::string::npos) blank = moves.size();
      std::string word = moves.substr(start, blank - start);
      while (!word.empty() && (word.back() == '+' || word.back() == '#')) word.pop_back();
      if (!word.empty()) c.bestMoves.push_back(word);
      start = blank + 1;
    }
    const std::size_t id = line.find("id \"");
    if (id != std::string::npos) c.id = line.substr(id + 4, line.find('"', id + 4) - id - 4);
    cases.push_back(c);
  }
  return cases;
}

}  // namespace talvik::test
