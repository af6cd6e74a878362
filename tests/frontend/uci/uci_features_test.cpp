// UCI features that interfaces and match runners use: live progress, the
// selective depth, several best lines, the strength limit and the note of
// a book move.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend/uci/uci_dialogue.h"
#include "frontend/uci/ucitime.h"

namespace talvik::test {
namespace {

std::string transcriptof(const UciSession& s) { return "\n--- output:\n" + s.transcript(); }

// During a long search an info line comes at least once a second (the
// progress line with nodes, speed, tables and time between iterations),
// the root move under search is named after the first second, and every
// iteration line carries its selective depth.
TEST(UciProgress, InfoLinesComeAtLeastOnceASecond) {
  UciSession s;
  s.handshake();
  s.line("position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  const auto start = std::chrono::steady_clock::now();
  s.line("go infinite");
  auto last = start;
  double longest = 0;
  std::vector<std::string> lines;
  for (;;) {
    const std::optional<std::string> l = s.nextline(5);
    ASSERT_TRUE(l) << transcriptof(s);
    const auto now = std::chrono::steady_clock::now();
    const double gap = std::chrono::duration<double>(now - last).count();
    if (gap > longest) longest = gap;
    last = now;
    lines.push_back(*l);
    if (std::chrono::duration<double>(now - start).count() > 3.5) break;
  }
  s.line("stop");
  ASSERT_FALSE(s.untilbestmove().empty()) << transcriptof(s);
  EXPECT_LT(longest, 1.3) << transcriptof(s);
  bool progress = false;
  bool currmove = false;
  for (const std::string& l : lines) {
    if (l.rfind("info nodes ", 0) == 0) {
      progress = true;
      EXPECT_GE(infofield(l, "nps"), 0) << l;
      EXPECT_GE(infofield(l, "hashfull"), 0) << l;
      EXPECT_GE(infofield(l, "time"), 1000) << l;
    }
    if (l.rfind("info currmove ", 0) == 0) {
      currmove = true;
      EXPECT_GE(infofield(l, "currmovenumber"), 1) << l;
    }
    if (l.rfind("info depth ", 0) == 0) {
      EXPECT_GE(infofield(l, "seldepth"), infofield(l, "depth")) << l;
      EXPECT_GE(infofield(l, "hashfull"), 0) << l;
    }
  }
  EXPECT_TRUE(progress) << transcriptof(s);
  EXPECT_TRUE(currmove) << transcriptof(s);
}

// The strength limit holds every move to the nodes of its rating (on any
// clock), and the weakened play is still legal and in time.
TEST(UciStrength, EachMoveSearchesNoMoreThanItsRatingAllows) {
  UciSession s;
  s.handshake();
  s.line("setoption name UCI_LimitStrength value true");
  for (const char* elo : {"1350", "1600"}) {
    s.line(std::string("setoption name UCI_Elo value ") + elo);
    long long most = 0;
    for (const char* go : {"go wtime 60000 btime 60000", "go depth 20", "go movetime 5000"}) {
      s.line("ucinewgame");
      s.line("position startpos moves e2e4 c7c5 g1f3 d7d6");
      const auto start = std::chrono::steady_clock::now();
      s.line(go);
      const std::vector<std::string> lines = s.untilbestmove(30);
      ASSERT_FALSE(lines.empty()) << go << transcriptof(s);
      UciBoard board;
      board.setup("startpos", {"e2e4", "c7c5", "g1f3", "d7d6"});
      EXPECT_TRUE(board.legal(bestmoveof(lines))) << transcriptof(s);
      const long long nodes = infofield(infolines(lines, "info").back(), "nodes");
      most = std::max(most, nodes);
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                4.0)
          << go << ": the limit, not the clock, ends the search";
    }
    const long long allowed = strengthnodes(std::stoll(elo));
    EXPECT_LE(most, allowed + allowed / 20 + 64) << elo << transcriptof(s);
    EXPECT_GE(most, allowed) << elo << transcriptof(s);
  }
  s.line("setoption name UCI_Elo value 99");
  EXPECT_EQ(s.ready(),
            std::vector<std::string>{
                "info string setoption: UCI_Elo 99 out of range 1350..1850; set to 1350"});
}

// MultiPV K: every finished iteration shows the K best moves (or all of
// them), ranked 1..K, each with its own line, values from the best down.
TEST(UciMultiPv, EachIterationRanksTheBestLines) {
  UciSession s;
  s.handshake();
  struct Lines {
    const char* setting;
    size_t lines;
  };
  for (const Lines& c : {Lines{"3", 3}, Lines{"64", 20}}) {
    s.line(std::string("setoption name MultiPV value ") + c.setting);
    s.line("ucinewgame");
    s.line("position startpos");
    s.line("go depth 4");
    const std::vector<std::string> lines = s.untilbestmove();
    std::map<long long, std::vector<std::string>> byDepth;
    for (const std::string& l : infolines(lines)) byDepth[infofield(l, "depth")].push_back(l);
    ASSERT_EQ(byDepth.size(), 3u) << transcriptof(s);
    for (const auto& [depth, found] : byDepth) {
      ASSERT_EQ(found.size(), c.lines) << depth << transcriptof(s);
      std::set<std::string> moves;
      for (size_t k = 0; k < found.size(); k++) {
        EXPECT_EQ(infofield(found[k], "multipv"), static_cast<long long>(k + 1)) << found[k];
        if (k > 0) {
          EXPECT_LE(infofield(found[k], "cp"), infofield(found[k - 1], "cp")) << found[k];
        }
        moves.insert(splitwords(found[k].substr(found[k].find(" pv ") + 4))[0]);
      }
      EXPECT_EQ(moves.size(), c.lines) << "one line a move" << transcriptof(s);
    }
    // The bestmove is the first line's move.
    const std::string best = byDepth.rbegin()->second.front();
    EXPECT_EQ(splitwords(best.substr(best.find(" pv ") + 4))[0], bestmoveof(lines));
  }
  s.line("setoption name MultiPV value 65");
  EXPECT_EQ(s.ready(), std::vector<std::string>{
                           "info string setoption: MultiPV 65 out of range 1..64; set to 64"});
}

}  // namespace
}  // namespace talvik::test
