// Whole games between two copies of the program in UCI mode, refereed here
// as a match runner referees them: each side's clock runs from go to
// bestmove and gains its increment, every move is checked legal, and the
// game must end by the rules, never by a clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/uci/uci_dialogue.h"
#include "frontend/xboard_referee.h"

namespace talvik::test {
namespace {

// A game longer than this is not ending by the rules any more.
constexpr int maxPlies = 1200;
// One reply may take at most this long before the referee gives up on it.
constexpr double replySeconds = 60;

struct Outcome {
  std::vector<std::string> results;  // the result lines the final position calls for
  int plies = 0;
  long long leastClock[2] = {0, 0};  // the lowest clock each side had after a move
};

Outcome playgame(long long baseMs, long long incrementMs) {
  const std::filesystem::path book =
      std::filesystem::path(TALVIK_BINARY).parent_path() / "openings.dat";
  UciSession engines[2] = {UciSession({"-uci"}, {book}), UciSession({"-uci"}, {book})};
  for (UciSession& e : engines) {
    e.handshake(true);
    e.line("ucinewgame");
  }
  Referee referee;
  std::string moves;
  long long clock[2] = {baseMs, baseMs};
  Outcome outcome;
  outcome.leastClock[0] = outcome.leastClock[1] = baseMs;
  while (!referee.mated() && referee.results().empty()) {
    if (referee.plies() >= maxPlies) {
      ADD_FAILURE() << "no end by the rules after " << maxPlies << " plies";
      break;
    }
    const int side = referee.side() == white ? 1 : 0;
    UciSession& engine = engines[side];
    engine.line("position startpos" + (moves.empty() ? std::string() : " moves" + moves));
    const auto start = std::chrono::steady_clock::now();
    engine.line("go wtime " + std::to_string(clock[1]) + " btime " + std::to_string(clock[0]) +
                " winc " + std::to_string(incrementMs) + " binc " + std::to_string(incrementMs));
    const std::vector<std::string> lines = engine.untilbestmove(replySeconds);
    const long long spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count();
    clock[side] -= spent;
    if (clock[side] < 0) {
      ADD_FAILURE() << (side == 1 ? "White" : "Black") << " lost on time at ply "
                    << referee.plies() << " (" << spent << " ms spent)";
      break;
    }
    clock[side] += incrementMs;
    if (clock[side] - incrementMs < outcome.leastClock[side]) {
      outcome.leastClock[side] = clock[side] - incrementMs;
    }
    const std::string move = bestmoveof(lines);
    std::string padded = move;
    while (padded.size() < 5) padded += ' ';
    const i32 index = referee.find(padded);
    if (index < 0) {
      ADD_FAILURE() << "illegal move " << move << " at ply " << referee.plies() << "\n"
                    << engine.transcript();
      break;
    }
    referee.play(index);
    moves += " " + move;
  }
  for (UciSession& e : engines) {
    e.line("quit");
    EXPECT_EQ(e.finish(), 0);
  }
  outcome.results =
      referee.mated() ? std::vector<std::string>{"mate or stalemate"} : referee.results();
  outcome.plies = referee.plies();
  return outcome;
}

void report(const Outcome& o, long long baseMs, long long incrementMs) {
  std::printf("game at %lld + %lld ms: %d plies, %s; lowest clocks White %lld ms, Black %lld ms\n",
              baseMs, incrementMs, o.plies, o.results.empty() ? "?" : o.results[0].c_str(),
              o.leastClock[1], o.leastClock[0]);
}

TEST(UciGames, TwoCopiesPlayAGameAtTwoSecondsAndFiftyMilliseconds) {
  const Outcome o = playgame(2000, 50);
  report(o, 2000, 50);
  EXPECT_FALSE(o.results.empty());
}

TEST(UciGamesLong, TwoCopiesPlayTwoGamesAtOneSecondAndTenMilliseconds) {
  for (int game = 0; game < 2; game++) {
    const Outcome o = playgame(1000, 10);
    report(o, 1000, 10);
    EXPECT_FALSE(o.results.empty());
  }
}

}  // namespace
}  // namespace talvik::test
