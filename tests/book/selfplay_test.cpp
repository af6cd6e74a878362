// The program with its shipped book, playing itself from the start position
// through its console: book moves while the position is in the book, with
// no search, and searches once the book has no move.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/run_program.h"
#include "scratch.h"

namespace talvik::test {

namespace {

constexpr int plies = 30;
constexpr int shortestBookRun = 4;

// One move of the program and what it printed before it.
struct PlayedMove {
  std::string text;  // coordinate form
  bool searched;
};

std::vector<PlayedMove> playedmoves(const std::string& output) {
  const std::regex moveLine(R"(^ *[0-9]+\. (\.\.\. )?([a-h][1-8][a-h][1-8][nbrq]?) ?$)");
  std::vector<PlayedMove> played;
  std::istringstream lines(output);
  std::string line;
  bool searched = false;
  while (std::getline(lines, line)) {
    std::smatch found;
    if (std::regex_match(line, found, moveLine)) {
      played.push_back({found[2], searched});
      searched = false;
    } else if (line.rfind("new iteration with depth", 0) == 0) {
      searched = true;
    }
  }
  return played;
}

// The records of openings.dat as (key high, key low, value, move) lines
// without the value, for looking up whether a move is in the book.
bool inbook(const std::string& records, const BookPosition& at, const std::string& move) {
  const i32 index = at.indexof(move);
  if (index < 0) return false;
  const Move& m = at.moves[index];
  for (const int value : {-1, 0, 1}) {
    if (value * at.side == -1) continue;  // never played for this side
    if (records.find(BookPosition::recordline(at.key, value, m)) != std::string::npos) return true;
  }
  return false;
}

TEST(SelfPlay, PlaysBookMovesWhileInTheBookAndSearchesAfter) {
  talvik::test::ProgramOptions options;
  options.arguments = {"-crbk"};
  options.files = {
      {"openings.txt", readfile(std::string(TALVIK_SOURCE_DIR) + "/book/openings.txt")}};
  // No time control and a two-ply minimum, so that each search is one short
  // iteration; then the program moves for whichever side is to move.
  options.input = "le\n0\n0\n0\nse\n2\n0\n";
  for (int i = 0; i < plies; ++i) options.input += "go\n";
  options.input += "quit\n";
  const talvik::test::ProgramRun run = talvik::test::runprogram(options);
  ASSERT_FALSE(run.timedOut);
  ASSERT_EQ(run.exitStatus, 0);
  std::string records;
  for (const auto& [name, content] : run.filesAfter) {
    if (name == "openings.dat") records = content;
  }
  ASSERT_FALSE(records.empty());

  const std::vector<PlayedMove> played = playedmoves(run.output);
  // Every go plays one move unless the game has ended first.
  ASSERT_LE(played.size(), static_cast<size_t>(plies)) << run.output;
  ASSERT_GE(played.size(), static_cast<size_t>(plies) * 2 / 3) << run.output;
  BookPosition at;
  int bookRun = 0;
  bool leftBook = false;
  for (const PlayedMove& move : played) {
    if (!move.searched) {
      EXPECT_TRUE(inbook(records, at, move.text)) << move.text;
      if (!leftBook) ++bookRun;
    } else {
      leftBook = true;
    }
    const i32 index = at.indexof(move.text);
    ASSERT_GE(index, 0) << move.text;
    at.play(at.moves[index]);
    at.refresh();
  }
  EXPECT_GE(bookRun, shortestBookRun);
  EXPECT_TRUE(leftBook);
}

}  // namespace

}  // namespace talvik::test
