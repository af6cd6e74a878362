// Helpers of the book tests: a scratch working folder (both book files are
// named relative to the working directory), file contents, the program's
// standard output, and the legal moves of a position reached by a line.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "expected_text.h"
#include "position/keys.h"
#include "position/position.h"
#include "scratchfolder.h"

namespace talvik::test {

inline void writefile(const std::string& name, const std::string& content) {
  std::ofstream(name, std::ios::binary) << content;
}

inline std::string readfile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs createbook and returns what it printed.
inline std::string runcreatebook() {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  createbook();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// A position reached from the start by a line of coordinate moves, with the
// probe's inputs: key, side to move, legal list and the identity order.
struct BookPosition {
  Position pos;
  PieceList lists;
  SquareIndexMap map;
  HashKey key;
  Material material;
  MoveList moves;
  i32 lastIndex = -1;
  i32 side = white;
  i32 order[moveListCapacity];

  explicit BookPosition(const std::vector<std::string>& line = {}) {
    initboard(&pos);
    setposition(&key, &pos, &lists, &map, &material);
    for (const std::string& word : line) {
      lastIndex = legalmoves(side, &moves, &pos, 0);
      const i32 index = parsemove(word.c_str(), side, &pos, &moves, lastIndex);
      EXPECT_GE(index, 0) << word;
      if (index < 0) break;
      play(moves[index]);
    }
    refresh();
  }

  void play(const Move& m) {
    i32 capturedEntry = 0;
    makemove(&key, side, &pos, &lists, &map, m.fromFile, m.fromRank, m.toFile, m.toRank,
             m.promotion, &material, &capturedEntry);
    side = -side;
  }

  // Key and legal list of the position as it stands, as the driver has them.
  void refresh() {
    setposition(&key, &pos, &lists, &map, &material);
    lastIndex = legalmoves(side, &moves, &pos, 0);
    for (i32 i = 0; i <= lastIndex; ++i) order[i] = i;
  }

  i32 probe() { return probebook(&key, side, &moves, lastIndex, order); }

  // The index of a coordinate move in the legal list, -1 if it is not there.
  i32 indexof(const std::string& text) const {
    return parsemove(text.c_str(), side, &pos, &moves, lastIndex);
  }

  // A record line of openings.dat for a move of this position.
  std::string record(const std::string& text, int value) const {
    const i32 index = indexof(text);
    EXPECT_GE(index, 0) << text;
    const Move& m = moves[index < 0 ? 0 : index];
    return recordline(key, value, m);
  }

  static std::string recordline(const HashKey& key, int value, const Move& m) {
    char line[128];
    std::snprintf(line, sizeof line, "%lu %lu %d %d %d %d %d %d\n",
                  static_cast<unsigned long>(key.high), static_cast<unsigned long>(key.low), value,
                  m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion);
    return line;
  }
};

// Saves the generator and puts it back, so that tests that draw from it do
// not change what later tests see.
class GeneratorGuard {
 public:
  GeneratorGuard() : saved_(randomGenerator) {}
  ~GeneratorGuard() { randomGenerator = saved_; }
  GeneratorGuard(const GeneratorGuard&) = delete;
  GeneratorGuard& operator=(const GeneratorGuard&) = delete;

 private:
  RandomGenerator saved_;
};

}  // namespace talvik::test
