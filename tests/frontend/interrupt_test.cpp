// The program driven live through pipes: pondering answered by a move,
// 'move now', Ctrl-C, and the time share ending a search. Promptness is
// judged against the share the search would otherwise use, with room to
// spare for a loaded machine.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "expected_text.h"
#include "frontend/run_program.h"
#include "frontend/session.h"

namespace talvik::test {
namespace {

using test::Session;
using Clock = std::chrono::steady_clock;

// Generous bounds: nothing here waits this long unless the program hangs.
constexpr double patience = 60;
// A stopped search must give its move within this many seconds, far below
// the 55-second share of the first move under the default time control.
constexpr double prompt = 5;

double secondssince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The console program playing White under the default time control, its
// search under way: the first iterations are printed.
void startownsearch(Session& session) {
  session.send("go\n");
  ASSERT_TRUE(session.waitfor("- time for this move: 55 sec -", patience)) << session.transcript();
  ASSERT_TRUE(session.waitfor("new iteration with depth 4\n", patience)) << session.transcript();
}

TEST(Pondering, XboardMoveDuringPonderingIsAnsweredAndPonderingResumes) {
  Session session({"-xboard", "-nobk"});
  ASSERT_TRUE(session.started());
  session.send("new\nlevel 0 0 0\nset 2 4\npost\ne2e4\n");
  ASSERT_TRUE(session.waitfor("My move is: ", patience)) << session.transcript();
  ASSERT_TRUE(session.waitfor("\n", patience));
  // The ponder search reports its iterations while it waits for White.
  ASSERT_TRUE(session.waitfor(" \n", patience)) << session.transcript();
  session.collect(1);
  EXPECT_FALSE(session.seen("  2. ")) << "the program moved without a move of White";
  const Clock::time_point sent = Clock::now();
  session.send("d2d4\n");
  ASSERT_TRUE(session.waitfor("  2. d2d4 \n", patience)) << session.transcript();
  EXPECT_LT(secondssince(sent), prompt) << "pondering did not stop for the move";
  ASSERT_TRUE(session.waitfor("  2. ... ", patience)) << session.transcript();
  ASSERT_TRUE(session.waitfor("My move is: ", patience)) << session.transcript();
  ASSERT_TRUE(session.waitfor("\n", patience));
  // Pondering on White's next move: its first thinking line follows.
  ASSERT_TRUE(session.waitfor(" \n", patience)) << session.transcript();
  session.send("quit\n");
  EXPECT_EQ(session.finish(patience), 0);
  EXPECT_NE(session.transcript().find(exiting), std::string::npos);
}

TEST(Pondering, ConsoleBannerInterruptAndResume) {
  Session session({"-nobk"});
  ASSERT_TRUE(session.started());
  session.send("hard\nlevel\n0\n0\n0\nset\n2\n4\ne2e4\n");
  ASSERT_TRUE(session.waitfor("  1. ... ", patience)) << session.transcript();
  ASSERT_TRUE(session.waitfor(
      "\nTalvik is pondering... Ctrl-C or hit any key to stop it\n\nnew iteration with depth 2\n",
      patience))
      << session.transcript();
  ASSERT_TRUE(session.waitfor("best move: ", patience)) << session.transcript();
  session.interrupt();
  ASSERT_TRUE(session.waitfor("iteration interrupted - total time: ", prompt))
      << session.transcript();
  // Interrupted, the program waits for White without pondering again.
  session.collect(1);
  EXPECT_FALSE(session.seen("Talvik is pondering")) << session.transcript();
  session.send("d2d4\n");
  ASSERT_TRUE(session.waitfor("  2. d2d4 \n", patience)) << session.transcript();
  ASSERT_TRUE(session.waitfor("  2. ... ", patience)) << session.transcript();
  ASSERT_TRUE(session.waitfor("Talvik is pondering... ", patience)) << session.transcript();
  session.send("quit\n");
  EXPECT_EQ(session.finish(patience), 0);
}

TEST(MoveNow, AnyWordStopsTheOwnSearch) {
  Session session({"-mvnw", "-nobk"});
  ASSERT_TRUE(session.started());
  startownsearch(session);
  const Clock::time_point sent = Clock::now();
  session.send("zzz\n");
  ASSERT_TRUE(session.waitfor("iteration interrupted - total time: ", patience))
      << session.transcript();
  ASSERT_TRUE(session.waitfor("  1. ", patience)) << session.transcript();
  EXPECT_LT(secondssince(sent), prompt);
  // The word that stopped the search is then read as a command.
  ASSERT_TRUE(session.waitfor(unknowncommand("zzz"), patience)) << session.transcript();
  session.send("quit\n");
  EXPECT_EQ(session.finish(patience), 0);
}

TEST(MoveNow, WordThatCameWithTheCommandStopsTheSearch) {
  Session session({"-mvnw", "-nobk"});
  ASSERT_TRUE(session.started());
  // Both words reach the reader at once: the second waits in its buffer,
  // not in the pipe, while the program searches.
  const Clock::time_point sent = Clock::now();
  session.send("go\nzzz\n");
  ASSERT_TRUE(session.waitfor("iteration interrupted - total time: ", patience))
      << session.transcript();
  ASSERT_TRUE(session.waitfor("  1. ", patience)) << session.transcript();
  EXPECT_LT(secondssince(sent), prompt);
  ASSERT_TRUE(session.waitfor(unknowncommand("zzz"), patience)) << session.transcript();
  session.send("quit\n");
  EXPECT_EQ(session.finish(patience), 0);
}

TEST(MoveNow, WithoutItAWordWaitsForTheMove) {
  Session session({"-nobk"});
  ASSERT_TRUE(session.started());
  startownsearch(session);
  session.send("zzz\n");
  session.collect(prompt);
  EXPECT_FALSE(session.seen("iteration interrupted")) << session.transcript();
  EXPECT_FALSE(session.seen("Error (unknown command): zzz")) << session.transcript();
  session.interrupt();
  ASSERT_TRUE(session.waitfor(unknowncommand("zzz"), patience)) << session.transcript();
  session.send("quit\n");
  EXPECT_EQ(session.finish(patience), 0);
}

TEST(Interrupt, CtrlCMakesTheProgramMoveAndGoOn) {
  Session session({"-nobk"});
  ASSERT_TRUE(session.started());
  startownsearch(session);
  const Clock::time_point sent = Clock::now();
  session.interrupt();
  ASSERT_TRUE(session.waitfor("iteration interrupted - total time: ", patience))
      << session.transcript();
  ASSERT_TRUE(session.waitfor("  1. ", patience)) << session.transcript();
  EXPECT_LT(secondssince(sent), prompt);
  // Interrupted again while it waits for a word: the read goes on.
  session.collect(0.3);
  session.interrupt();
  session.collect(0.3);
  session.send("quit\n");
  EXPECT_EQ(session.finish(patience), 0);
  EXPECT_NE(session.transcript().find(exiting), std::string::npos);
}

TEST(TimeShare, EndsTheSearchWhenUsedUp) {
  Session session({"-nobk"});
  ASSERT_TRUE(session.started());
  // One move in 9 seconds: the first move's share is 9 - 5 = 4 seconds; at
  // a minimum depth of 31 plies only the clock can end the search.
  session.send("level\n1\n0.15\n0\nset\n31\n4\n");
  const Clock::time_point sent = Clock::now();
  session.send("go\n");
  ASSERT_TRUE(session.waitfor("- time for this move: 4 sec -", patience)) << session.transcript();
  ASSERT_TRUE(session.waitfor("time over\niteration interrupted - total time: ", patience))
      << session.transcript();
  ASSERT_TRUE(session.waitfor("  1. ", patience)) << session.transcript();
  const double took = secondssince(sent);
  EXPECT_GT(took, 2.5);
  EXPECT_LT(took, 4 + prompt);
  session.send("quit\n");
  EXPECT_EQ(session.finish(patience), 0);
}

TEST(Interrupt, InputFromAFileStopsEverySearchAtItsFirstPoll) {
  test::ProgramOptions options;
  options.arguments = {"-mvnw", "-nobk"};
  options.input = "go\nquit\n";
  options.inputFromFile = true;
  options.timeoutSeconds = static_cast<int>(patience);
  const test::ProgramRun run = test::runprogram(options);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0);
  // Stopped at its first poll, a thousand nodes in: the search never gets
  // past the first few iterations (the printed seconds may have ticked).
  EXPECT_NE(run.output.find("iteration interrupted - total time: "), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("new iteration with depth 5"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(exiting), std::string::npos);
}

}  // namespace
}  // namespace talvik::test
