// The match runner (tools/match.py) and its referee (talvik-tools referee):
// the referee's judgement of legality and of every end of a game by the
// rules, and one short game between two copies of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/run_program.h"
#include "frontend/uci/uci_dialogue.h"

namespace talvik::test {
namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) found.push_back(l);
  return found;
}

std::vector<std::string> referee(const std::string& input) {
  ProgramOptions options;
  options.binary = TALVIK_TOOLS_BINARY;
  options.arguments = {"referee"};
  options.input = input;
  const ProgramRun run = runprogram(options);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  return lines(run.output);
}

struct Judged {
  const char* commands;  // a start line, then moves
  std::vector<std::string> answers;
};

TEST(MatchReferee, JudgesLegalityAndEveryEndByTheRules) {
  const Judged cases[] = {
      {"start startpos moves f2f3 e7e5 g2g4\nmove d8h4\nmove e2e4\n",
       {"ok none f3 e5 g4", "legal Qh4# checkmate", "illegal"}},
      {"start fen 7k/8/6K1/8/8/8/8/5Q2 w - - 0 1\nmove f1f7\n",
       {"ok none", "legal Qf7 stalemate"}},
      // Knights out and back: the start position for the third time.
      {"start startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1\nmove f6g8\n",
       {"ok none Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1", "legal Ng8 repetition"}},
      // The same knight moves after a double step: the first position (e3 en
      // passant square, no capture possible) is the one after it too.
      {"start startpos moves e2e4 g8f6 g1f3 f6g8 f3g1 g8f6 g1f3 f6g8\nmove f3g1\n",
       {"ok none e4 Nf6 Nf3 Ng8 Ng1 Nf6 Nf3 Ng8", "legal Ng1 repetition"}},
      {"start fen 8/8/8/8/8/2b5/8/KB5k w - - 0 1\n", {"ok none"}},
      {"start fen 8/8/8/8/8/3b4/8/KB5k w - - 0 1\n", {"ok material"}},
      {"start fen 8/8/8/8/8/8/1n6/K6k w - - 0 1\n", {"ok material"}},
      {"start fen 8/8/8/8/8/8/1p6/K6k w - - 0 1\n", {"ok none"}},
      {"start fen 8/8/8/8/8/8/1r6/K6k w - - 0 1\nmove a1b2\n", {"ok none", "legal Kxb2 material"}},
      {"start startpos moves e2e5\n", {"error opening move e2e5 cannot be played"}},
      {"start fen 8/8/8/8/8/8/8/8 w - - 0 1\n", {"error invalid FEN (White has no king)"}},
      // Moves only in the form the program prints them.
      {"start startpos\nmove e2e4 \nmove E7E5\nmove e7e5q\nmove e7e5\n",
       {"ok none", "legal e4 none", "illegal", "illegal", "legal e5 none"}},
      {"start fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1\nmove a7a8\nmove a7a8q\n",
       {"ok none", "illegal", "legal a8=Q+ none"}},
  };
  for (const Judged& c : cases) {
    EXPECT_EQ(referee(c.commands), c.answers) << c.commands;
  }
  // Fifty moves: each side's rook goes round its file, White's in six moves
  // and Black's in five, so that no position occurs a third time before the
  // hundredth half-move.
  std::string shuffle = "start fen k7/6r1/8/8/8/8/4R3/K7 w - - 0 1\n";
  const char* whiteMoves[] = {"e2e3", "e3e4", "e4e5", "e5e6", "e6e7", "e7e2"};
  const char* blackMoves[] = {"g7g6", "g6g5", "g5g4", "g4g3", "g3g7"};
  for (int move = 0; move < 50; move++) {
    shuffle +=
        std::string("move ") + whiteMoves[move % 6] + "\nmove " + blackMoves[move % 5] + "\n";
  }
  const std::vector<std::string> answers = referee(shuffle);
  ASSERT_EQ(answers.size(), 101u);
  for (size_t i = 1; i < 100; i++) EXPECT_EQ(answers[i].substr(answers[i].rfind(' ')), " none");
  EXPECT_EQ(answers.back(), "legal Rg7 fifty");
}

TEST(MatchRunner, PlaysAShortGameBetweenTwoCopies) {
  ProgramOptions options;
  options.binary = "/usr/bin/python3";
  const std::string engine = std::string(TALVIK_BINARY) + " -uci";
  options.arguments = {TALVIK_SOURCE_DIR "/tools/match.py",
                       "--first",
                       engine,
                       "--second",
                       engine,
                       "--first-option",
                       "OwnBook=false",
                       "--second-option",
                       "OwnBook=false",
                       "--referee",
                       TALVIK_TOOLS_BINARY,
                       "--tc",
                       "1+0.01",
                       "--games",
                       "1"};
  const ProgramRun run = runprogram(options);
  EXPECT_EQ(run.exitStatus, 0) << run.output << run.errors;
  const std::vector<std::string> out = lines(run.output);
  ASSERT_EQ(out.size(), 5u) << run.output;
  EXPECT_EQ(out[0].rfind("game 1/1 (openings line 5): Talvik 4.14 - Talvik 4.14 ", 0), 0u)
      << run.output;
  EXPECT_EQ(out[1].rfind("Talvik 4.14 vs Talvik 4.14 at 1+0.01: 1 games in ", 0), 0u);
  EXPECT_EQ(out[2].rfind("wins ", 0), 0u);
  EXPECT_EQ(out[3].rfind("elo difference ", 0), 0u);
  // The game ended by the rules, never by a fault of either side.
  for (const char* fault : {"lost on time", "illegal move", " ended ("}) {
    EXPECT_EQ(run.output.find(fault), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace talvik::test
