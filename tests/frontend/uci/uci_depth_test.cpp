// The same search in every mode: go depth N in UCI mode gives the bench's
// node counts, and the iterations, node counts and move of the console with
// se(t) N and no time control.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "frontend/run_program.h"
#include "frontend/uci/uci_dialogue.h"
#include "tools/bench_positions.h"

namespace talvik::test {
namespace {

using tools::benchPositions;

// Node counts of the last info line of every iteration, and the bestmove.
struct Search {
  // One entry for each reported iteration, in the order printed, so comparing two of these vectors
  // also compares how many iterations were reported.
  std::vector<long long> nodes;
  std::string move;
};

// Needs a session whose handshake is done, since that switches the book off. When no bestmove
// comes in time the line list is empty, so the result has no nodes and an empty move, which
// callers must check.
Search ucisearch(UciSession& s, const std::string& fen, int depth) {
  s.line("ucinewgame");
  s.line("position fen " + fen);
  s.line("go depth " + std::to_string(depth));
  const std::vector<std::string> lines = s.untilbestmove();
  Search found;
  // The default prefix "info depth" leaves out the progress lines, which start with "info nodes"
  // and belong to no finished iteration.
  for (const std::string& l : infolines(lines)) found.nodes.push_back(infofield(l, "nodes"));
  found.move = bestmoveof(lines);
  return found;
}

// Each call runs a program of its own, so nothing carries over from an earlier search; ucisearch
// gets its fresh start within one session from ucinewgame.
Search consolesearch(const std::string& fen, int depth) {
  ProgramOptions options;
  options.arguments = {"-nobk"};
  options.files = {{"pos.fen", fen + "\n"}};
  // The settings and the position must be in force before go starts the search, and qu ends the
  // program once the move is out.
  options.input = "le 0 0 0\nse " + std::to_string(depth) + " 6\nlo pos.fen\ngo\nqu\n";
  const ProgramRun run = runprogram(options);
  Search found;
  const std::regex nodesLine("#nodes: (\\d+)");
  // The optional group takes the dots printed before a move of Black: "12. ... e7e5" gives e7e5 in
  // group 2. Without it such a line would not match at all.
  const std::regex moveLine("^ *\\d+\\. (\\.\\.\\. )?(\\S+) ?$");
  std::istringstream lines(run.output);
  for (std::string l; std::getline(lines, l);) {
    std::smatch m;
    if (std::regex_search(l, m, nodesLine)) found.nodes.push_back(std::stoll(m[1]));
    // A later match overwrites an earlier one, so the last move printed is kept.
    if (std::regex_match(l, m, moveLine)) found.move = m[2];
  }
  return found;
}

// The X-/WinBoard thinking lines of the same search: depth, score in
// tenths of evaluation units (centipawns), time, nodes, move.
std::vector<std::pair<long long, long long>> thinkingscores(const std::string& fen, int depth) {
  ProgramOptions options;
  options.arguments = {"-xboard", "-easy", "-nobk"};
  options.files = {{"pos.fen", fen + "\n"}};
  options.input = "post\nle 0 0 0\nse " + std::to_string(depth) + " 6\nlo pos.fen\ngo\nqu\n";
  const ProgramRun run = runprogram(options);
  std::vector<std::pair<long long, long long>> found;
  // Groups 2 and 4 are kept: "4 35 12 5000 e2e4" gives the pair 35, 5000. The time in group 3
  // differs from run to run and is left out.
  const std::regex thinking("^(\\d+) (-?\\d+) (\\d+) (\\d+) \\S+ ?$");
  std::istringstream lines(run.output);
  for (std::string l; std::getline(lines, l);) {
    std::smatch m;
    if (std::regex_match(l, m, thinking)) found.emplace_back(std::stoll(m[2]), std::stoll(m[4]));
  }
  return found;
}

TEST(UciDepth, ScoresInCentipawnsAreTheThinkingLinesScores) {
  UciSession s;
  s.handshake();
  for (size_t i : {2u, 10u, 21u}) {
    const std::vector<std::pair<long long, long long>> thinking =
        thinkingscores(benchPositions[i], 4);
    s.line("ucinewgame");
    s.line(std::string("position fen ") + benchPositions[i]);
    s.line("go depth 4");
    std::vector<std::pair<long long, long long>> uci;
    for (const std::string& l : infolines(s.untilbestmove())) {
      // Same order as the pairs of thinkingscores, score first. infofield gives -1 for a line
      // without cp, such as one with a mate score.
      uci.emplace_back(infofield(l, "cp"), infofield(l, "nodes"));
    }
    // Two empty lists would compare equal, so a run without thinking lines has to fail here.
    ASSERT_FALSE(thinking.empty()) << benchPositions[i];
    EXPECT_EQ(uci, thinking) << benchPositions[i];
  }
}

TEST(UciDepth, GoDepthGivesTheBenchCountOfEveryPosition) {
  ProgramOptions options;
  options.binary = TALVIK_TOOLS_BINARY;
  options.arguments = {"bench", "3"};
  const ProgramRun bench = runprogram(options);
  std::vector<long long> expected;
  // Takes only the lines of single positions: "position 7: 12345" gives 12345.
  const std::regex positionLine("^position +\\d+: (\\d+)$");
  std::istringstream lines(bench.output);
  for (std::string l; std::getline(lines, l);) {
    std::smatch m;
    if (std::regex_match(l, m, positionLine)) expected.push_back(std::stoll(m[1]));
  }
  // Stops the test on a mismatch, because expected is indexed below by the position's number.
  ASSERT_EQ(expected.size(), std::size(benchPositions)) << bench.output;
  UciSession s;
  s.handshake();
  for (size_t i = 0; i < std::size(benchPositions); i++) {
    const Search found = ucisearch(s, benchPositions[i], 3);
    // back() on an empty vector is undefined, so this must end the test and not just record a
    // failure.
    ASSERT_FALSE(found.nodes.empty()) << benchPositions[i] << s.transcript();
    EXPECT_EQ(found.nodes.back(), expected[i]) << benchPositions[i];
  }
}

TEST(UciDepth, GoDepthSearchesAsTheConsoleWithoutTimeControl) {
  UciSession s;
  s.handshake();
  for (size_t i : {1u, 7u, 13u, 19u, 30u}) {
    const Search console = consolesearch(benchPositions[i], 4);
    const Search uci = ucisearch(s, benchPositions[i], 4);
    // Guards against both searches reporting nothing and so agreeing.
    ASSERT_FALSE(console.nodes.empty()) << benchPositions[i];
    EXPECT_EQ(uci.nodes, console.nodes) << benchPositions[i];
    EXPECT_EQ(uci.move, console.move) << benchPositions[i];
  }
}

// go depth 1 searches one ply and reports it, where the console's se(t) 1
// plays the statically best move; go depth 2 is the first iteration of a
// deeper search.
TEST(UciDepth, GoDepthOneSearchesOnePlyAndReportsIt) {
  UciSession s;
  s.handshake();
  for (size_t i : {0u, 5u, 17u}) {
    s.line("ucinewgame");
    s.line(std::string("position fen ") + benchPositions[i]);
    s.line("go depth 1");
    const std::vector<std::string> lines = s.untilbestmove();
    const std::vector<std::string> info = infolines(lines);
    // Ends the test unless there is exactly one line, as info[0] is read from here on.
    ASSERT_EQ(info.size(), 1u) << s.transcript();
    EXPECT_EQ(infofield(info[0], "depth"), 1) << info[0];
    EXPECT_GT(infofield(info[0], "nodes"), 0) << info[0];
    // The blank before pv keeps the search from stopping at "multipv"; 4 is the length of " pv ".
    const std::string pv = info[0].substr(info[0].find(" pv ") + 4);
    // With a single move in the line find returns npos, and substr then takes the whole text.
    EXPECT_EQ(pv.substr(0, pv.find(' ')), bestmoveof(lines)) << s.transcript();
    const Search two = ucisearch(s, benchPositions[i], 2);
    // One line, not two: a depth 2 search does not report depth 1 first.
    ASSERT_EQ(two.nodes.size(), 1u) << s.transcript();
  }
}

}  // namespace
}  // namespace talvik::test
