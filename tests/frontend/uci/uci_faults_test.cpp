// UCI dialogues at the edges that interfaces and match runners reach: input
// piling up behind a search, the limits of go, cut iterations, positions
// without a choice, and what the options and FENs accept.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "frontend/uci/uci_dialogue.h"

namespace talvik::test {
namespace {

std::string transcriptof(const UciSession& s) { return "\n--- output:\n" + s.transcript(); }

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Sends text from a thread of its own, so that a program that has stopped
// reading fails the test instead of blocking it (ending the program ends
// the write).
class Flood {
 public:
  Flood(UciSession& s, std::string text) : writer([&s, t = std::move(text)] { s.sendraw(t); }) {}
  ~Flood() { writer.join(); }

 private:
  std::thread writer;
};

// What the reader must survive behind a running search; after it, stop
// and isready are seen and answered, then the kept lines in order.
TEST(UciQueuedInput, StopAndIsreadyAreSeenWhateverWaitsBeforeThem) {
  std::string positions;
  for (int i = 0; i < 2400; i++) positions += "position startpos moves e2e4\n";
  UciSession s;
  s.handshake();
  s.line("position startpos");
  s.line("go infinite");
  ASSERT_FALSE(s.until("info depth 2").empty()) << transcriptof(s);
  {
    Flood flood(s, positions + "stop\nisready\ngo depth 1\n");
    const std::vector<std::string> first = s.untilbestmove(20);
    ASSERT_FALSE(first.empty()) << "the search was never stopped" << transcriptof(s);
    // isready is answered at once, before the bestmove or just after it.
    if (!contains(first, "readyok")) {
      ASSERT_FALSE(s.until("readyok", 20).empty()) << transcriptof(s);
    }
    // The kept positions then come into force: the go behind them is Black's.
    const std::vector<std::string> second = s.untilbestmove(20);
    UciBoard board;
    board.setup("startpos", {"e2e4"});
    EXPECT_TRUE(board.legal(bestmoveof(second))) << transcriptof(s);
    if (second.empty()) s.finish(1);
  }
  EXPECT_EQ(s.finish(20), 0) << "the program must end at the end of its input";
}

TEST(UciQueuedInput, AGoDuringASearchIsNotedAndDropped) {
  UciSession s;
  s.handshake();
  s.line("position startpos");
  s.line("go infinite");
  ASSERT_FALSE(s.until("info depth 2").empty()) << transcriptof(s);
  s.sendraw("go depth 1\nstop\nisready\n");
  const std::vector<std::string> lines = s.untilbestmove(20);
  ASSERT_FALSE(lines.empty()) << transcriptof(s);
  EXPECT_EQ(
      infolines(lines, "info string"),
      std::vector<std::string>{"info string go ignored: the running search ends only by stop"});
  if (!contains(lines, "readyok")) {
    EXPECT_FALSE(s.until("readyok", 20).empty()) << transcriptof(s);
  }
  EXPECT_EQ(s.ready(), std::vector<std::string>{}) << "one bestmove only" << transcriptof(s);
}

// A long line and then a position line: both are kept whole, none is
// taken for overlong, and the next go searches the position of the last.
TEST(UciQueuedInput, LongLinesBehindASearchAreKeptWhole) {
  std::string longLine = "position startpos moves";
  while (longLine.size() < 60000) longLine += " g1f3 g8f6 f3g1 f6g8";
  std::string positionLine = "position startpos moves";
  while (positionLine.size() < 6000) positionLine += " g1f3 g8f6 f3g1 f6g8";
  positionLine += " e2e4";
  UciSession s;
  s.handshake();
  s.line("position startpos");
  s.line("go infinite");
  ASSERT_FALSE(s.until("info depth 2").empty()) << transcriptof(s);
  {
    Flood flood(s, longLine + "\n" + positionLine + "\nstop\ngo depth 1\n");
    EXPECT_FALSE(s.untilbestmove(20).empty()) << transcriptof(s);
    const std::vector<std::string> second = s.untilbestmove(20);
    EXPECT_EQ(infolines(second, "info string"), std::vector<std::string>{}) << transcriptof(s);
    UciBoard board;
    std::vector<std::string> moves;
    for (size_t i = 0; i * 20 + 23 < 6000; i++) {
      for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) moves.push_back(m);
    }
    moves.push_back("e2e4");
    board.setup("startpos", moves);
    EXPECT_TRUE(board.legal(bestmoveof(second))) << "a move for Black" << transcriptof(s);
    if (second.empty()) s.finish(1);
  }
}

// Kept lines that fill the old buffer to its last byte or two, then an
// overlong line: the note takes its place, and the lines around it stay.
TEST(UciQueuedInput, AnOverlongLineBehindKeptLinesLeavesTheOthersAlone) {
  for (const size_t keptBytes : {size_t{65534}, size_t{65535}, size_t{65536}}) {
    // Lines of "debug" padded with blanks, 100 bytes each, the first one
    // longer or shorter to make up the total.
    std::string kept;
    const size_t lines = keptBytes / 100;
    kept += "debug" + std::string(keptBytes - 100 * (lines - 1) - 6, ' ') + "\n";
    for (size_t i = 1; i < lines; i++) kept += "debug" + std::string(94, ' ') + "\n";
    ASSERT_EQ(kept.size(), keptBytes);
    const std::string overlong = "position startpos moves" + std::string(100000, ' ') + "e2e4\n";
    UciSession s;
    s.handshake();
    s.line("position startpos moves e2e4");
    s.line("go infinite");
    ASSERT_FALSE(s.until("info depth 2").empty()) << transcriptof(s);
    {
      Flood flood(s, kept + overlong + "\x02go\nstop\ngo depth 1\n");
      EXPECT_FALSE(s.untilbestmove(20).empty()) << keptBytes << transcriptof(s);
      const std::vector<std::string> second = s.untilbestmove(20);
      EXPECT_EQ(infolines(second, "info string"),
                (std::vector<std::string>{"info string line longer than 65535 characters ignored",
                                          "info string unknown command: \x02go"}))
          << keptBytes << transcriptof(s);
      UciBoard board;
      board.setup("startpos", {"e2e4"});
      EXPECT_TRUE(board.legal(bestmoveof(second))) << keptBytes << transcriptof(s);
      if (second.empty()) s.finish(1);
    }
    EXPECT_EQ(s.ready(), std::vector<std::string>{}) << keptBytes << transcriptof(s);
  }
}

const char* const middlegame = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8";

// go movetime T searches T less the move overhead, to the last poll before
// it: never much less than that (a loaded machine polls late), never past
// T by more than the pipes take.
// The least share of T a movetime search must use. The sanitizer builds poll
// far less often (and CI runs them on two busy cores): the search, which
// stops at the last poll before T, may then stop a long poll gap early.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long long movetimeFloorPercent = 50;
#else
constexpr long long movetimeFloorPercent = 85;
#endif

TEST(UciLimits, MovetimeSearchesTheWholeTime) {
  struct Timed {
    const char* setup;
    long long moveTime;
    long long overhead;
  };
  const Timed cases[] = {
      {"position startpos", 1000, 50},
      {"position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8", 1500, 50},
      {"position startpos moves e2e4", 1000, 300},
  };
  UciSession s;
  s.handshake();
  for (const Timed& c : cases) {
    s.line("setoption name Move Overhead value " + std::to_string(c.overhead));
    s.line(c.setup);
    s.ready();
    const auto start = std::chrono::steady_clock::now();
    s.line("go movetime " + std::to_string(c.moveTime));
    const std::vector<std::string> lines = s.untilbestmove(20);
    const long long spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count();
    ASSERT_FALSE(lines.empty()) << transcriptof(s);
    EXPECT_GE(spent, (c.moveTime - c.overhead) * movetimeFloorPercent / 100)
        << c.setup << transcriptof(s);
    EXPECT_LE(spent, c.moveTime + 100) << c.setup << transcriptof(s);
  }
}

// go nodes N stops a few per cent past N whatever the depth, and the last
// info line gives the count.
TEST(UciLimits, GoNodesStopsJustPastTheCount) {
  UciSession s;
  s.handshake();
  for (const long long limit : {1LL, 100LL, 1000LL, 4000LL, 20000LL, 200000LL}) {
    s.line("ucinewgame");
    s.line(std::string("position fen ") + middlegame);
    s.line("go nodes " + std::to_string(limit));
    const std::vector<std::string> lines = s.untilbestmove(60);
    ASSERT_FALSE(lines.empty()) << transcriptof(s);
    const std::vector<std::string> info = infolines(lines, "info");
    ASSERT_FALSE(info.empty()) << limit << transcriptof(s);
    const long long nodes = infofield(info.back(), "nodes");
    EXPECT_GE(nodes, limit) << info.back();
    EXPECT_LE(nodes, limit + limit / 20 + 64) << info.back();
    UciBoard board;
    board.setup(middlegame, {});
    EXPECT_TRUE(board.legal(bestmoveof(lines))) << transcriptof(s);
  }
}

// The lines of a file of UCI commands.
std::vector<std::string> commandfile(const std::string& name) {
  std::ifstream in(std::string(TALVIK_TEST_DATA) + "/" + name);
  std::vector<std::string> commands;
  for (std::string l; std::getline(in, l);) commands.push_back(l);
  return commands;
}

// An iteration cut by stop is no finished depth: every plain info depth
// line of a stopped search is the line of that depth in a search that
// went deeper (same nodes, same score), and the cut one shows at most a
// bound.
TEST(UciCutIterations, AStoppedIterationIsNoFinishedDepth) {
  const std::string kiwipete =
      "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  UciSession s;
  s.handshake();
  s.line("ucinewgame");
  s.line(kiwipete);
  s.line("go depth 5");
  std::map<long long, std::string> finished;
  for (const std::string& l : infolines(s.untilbestmove())) {
    finished[infofield(l, "depth")] = l.substr(l.find("score"), l.find(" nps") - l.find("score"));
  }
  ASSERT_EQ(finished.size(), 4u) << transcriptof(s);
  for (const char* after : {"info depth 2", "info depth 4"}) {
    s.line("ucinewgame");
    s.line(kiwipete);
    s.line("go infinite");
    ASSERT_FALSE(s.until(after).empty()) << transcriptof(s);
    s.line("stop");
    for (const std::string& l : infolines(s.untilbestmove())) {
      const long long depth = infofield(l, "depth");
      if (l.find(" lowerbound") != std::string::npos) continue;
      ASSERT_TRUE(finished.count(depth)) << l << transcriptof(s);
      EXPECT_EQ(l.substr(l.find("score"), l.find(" nps") - l.find("score")), finished[depth])
          << "a cut iteration shown as finished" << transcriptof(s);
    }
  }
}

// A search that loses to a mate, cut by its node limit: the cut iteration
// may not show a mate for the side being mated.
TEST(UciCutIterations, ACutIterationShowsNoMateItHasNotFound) {
  UciSession s;
  s.handshake();
  for (const std::string& l : commandfile("unfinished-iteration-mate-score.uci")) {
    if (l != "uci") s.line(l);
  }
  const std::vector<std::string> lines = s.untilbestmove();
  ASSERT_FALSE(lines.empty()) << transcriptof(s);
  for (const std::string& l : infolines(lines)) {
    EXPECT_LE(infofield(l, "mate"), 0) << l << transcriptof(s);
  }
}

// Mated or stalemated: the info line at once, but go infinite and go ponder
// still wait for their stop or ponderhit before bestmove 0000.
TEST(UciNoMove, InfiniteAndPonderWaitForTheirEnd) {
  struct NoMove {
    const char* fen;
    const char* go;
    const char* end;
    const char* info;
  };
  const NoMove cases[] = {
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "go infinite", "stop",
       "info depth 0 score mate 0"},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go infinite", "stop", "info depth 0 score cp 0"},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go ponder wtime 1000 btime 1000", "ponderhit",
       "info depth 0 score cp 0"},
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
       "go ponder wtime 1000 btime 1000", "stop", "info depth 0 score mate 0"},
  };
  UciSession s;
  s.handshake();
  for (const NoMove& c : cases) {
    s.line(std::string("position fen ") + c.fen);
    s.line(c.go);
    EXPECT_EQ(s.nextline(), c.info) << c.go << transcriptof(s);
    EXPECT_EQ(s.nextline(0.5), std::nullopt)
        << c.go << ": bestmove before " << c.end << transcriptof(s);
    s.line(c.end);
    EXPECT_EQ(s.nextline(), "bestmove 0000") << c.go << transcriptof(s);
  }
}

// FENs the reader would take in a way of its own: each is refused with its
// reason, and the position before it stays.
TEST(UciBadFen, EveryMalformedFieldIsNamed) {
  struct Bad {
    const char* fen;
    const char* why;
  };
  const Bad cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "side to move x is neither w nor b"},
      {"4k3/8/8/8/8/8/4K3 w - - 0 1", "the board is not eight ranks of eight squares"},
      {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "the board is not eight ranks of eight squares"},
      {"4k3/8/8/8/8/8/8/4K3 w - - -5 1", "half-move clock -5 is negative"},
      {"4k3/8/8/8/8/8/8/4K3 w - - x 1", "half-move clock x is no number"},
      {"4k3/8/8/8/8/8/8/4K3 w - e9 0 1", "e9 is no en-passant square"},
      {"4k3/8/8/8/8/8/8/4K3 w - j3 0 1", "j3 is no en-passant square"},
  };
  UciSession s;
  s.handshake();
  s.line("position startpos moves e2e4");
  for (const Bad& c : cases) {
    s.line(std::string("position fen ") + c.fen);
    EXPECT_EQ(s.ready(),
              std::vector<std::string>{std::string("info string position: FEN "
                                                   "refused (") +
                                       c.why + "): " + c.fen + "; position not changed"})
        << transcriptof(s);
  }
  s.line("go depth 1");
  UciBoard board;
  board.setup("startpos", {"e2e4"});
  EXPECT_TRUE(board.legal(bestmoveof(s.untilbestmove()))) << transcriptof(s);
  // The fields that hold, and those a FEN may leave out, still pass.
  for (const char* fen : {"4k3/8/8/8/8/8/8/4K3 b - - 3 7", "4k3/8/8/8/8/8/8/4K3 w -",
                          "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"}) {
    s.line(std::string("position fen ") + fen);
    EXPECT_EQ(s.ready(), std::vector<std::string>{}) << fen << transcriptof(s);
  }
}

TEST(UciOptions, CheckValuesInAnyCase) {
  UciSession s;
  s.handshake();
  for (const char* value : {"FALSE", "True", "TRUE", "false", "fAlSe"}) {
    s.line(std::string("setoption name Ponder value ") + value);
    s.line(std::string("setoption name OwnBook value ") + value);
    EXPECT_EQ(s.ready(), std::vector<std::string>{}) << value << transcriptof(s);
  }
  s.line("setoption name Ponder value yes");
  EXPECT_EQ(s.ready(), std::vector<std::string>{
                           "info string setoption: Ponder takes true or false, not \"yes\""});
}

// A move chosen without a search (the only legal one, or the book's) comes
// with an info line (the book's names the move) and a ponder move.
TEST(UciNoSearch, TheOnlyMoveAndTheBookMoveComeWithALineAndAPonderMove) {
  const std::filesystem::path book =
      std::filesystem::path(TALVIK_BINARY).parent_path() / "openings.dat";
  UciSession s({"-uci"}, {book});
  s.handshake(true);
  const std::string only = "k7/8/8/8/8/8/1R6/7K b - - 0 1";
  s.line("setoption name OwnBook value false");
  for (const char* go : {"go depth 6", "go wtime 5000 btime 5000"}) {
    s.line("position fen " + only);
    s.line(go);
    const std::vector<std::string> lines = s.untilbestmove();
    EXPECT_EQ(infolines(lines).size(), 1u) << go << transcriptof(s);
    EXPECT_EQ(bestmoveof(lines), "a8a7") << transcriptof(s);
    UciBoard board;
    board.setup(only, {"a8a7"});
    EXPECT_TRUE(board.legal(pondermoveof(lines))) << go << transcriptof(s);
  }
  s.line("setoption name OwnBook value true");
  s.line("position startpos");
  s.line("go wtime 60000 btime 60000");
  const std::vector<std::string> lines = s.untilbestmove();
  EXPECT_EQ(infolines(lines, "info string"),
            std::vector<std::string>{"info string book move " + bestmoveof(lines)})
      << transcriptof(s);
  UciBoard board;
  board.setup("startpos", {bestmoveof(lines)});
  EXPECT_TRUE(board.legal(pondermoveof(lines))) << transcriptof(s);
}

// go mate N: the search ends, with its bestmove, once a mate in N or fewer
// moves is proven; without one it runs on until another limit ends it.
TEST(UciLimits, GoMateEndsOnceTheMateIsProven) {
  const std::string mateInTwo =
      "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1";
  UciSession s;
  s.handshake();
  s.line("position fen " + mateInTwo);
  s.line("go mate 2");
  const std::vector<std::string> lines = s.untilbestmove(20);
  ASSERT_FALSE(lines.empty()) << transcriptof(s);
  EXPECT_EQ(bestmoveof(lines), "d5f6") << transcriptof(s);
  EXPECT_EQ(infofield(infolines(lines).back(), "mate"), 2) << transcriptof(s);
  EXPECT_EQ(infolines(lines, "info string"), std::vector<std::string>{}) << transcriptof(s);
  EXPECT_LE(infofield(infolines(lines).back(), "depth"), 4) << "ended when proven";
  // No mate in one: the node limit ends the search.
  s.line("go mate 1 nodes 50000");
  const std::vector<std::string> limited = s.untilbestmove(20);
  ASSERT_FALSE(limited.empty()) << transcriptof(s);
  EXPECT_GE(infofield(infolines(limited, "info").back(), "nodes"), 50000) << transcriptof(s);
}

// The last of six searches of a won game: b3c3 leads to a position the game
// has had, and lets the other side repeat the position after f4e5 a third
// time. A value the tables stored for those positions before they occurred
// in the game must not make b3c3 look winning.
TEST(UciRepetitions, AStoredValueDoesNotHideARepetitionOfTheGame) {
  UciSession s;
  s.handshake();
  std::vector<std::string> last;
  for (const std::string& l : commandfile("repetition-in-won-position.uci")) {
    if (l == "uci") continue;
    s.line(l);
    if (l.rfind("go", 0) == 0) last = s.untilbestmove();
  }
  ASSERT_FALSE(last.empty()) << transcriptof(s);
  EXPECT_NE(bestmoveof(last), "b3c3") << transcriptof(s);
  EXPECT_GT(infofield(infolines(last).back(), "cp"), 100) << transcriptof(s);
}

}  // namespace
}  // namespace talvik::test
