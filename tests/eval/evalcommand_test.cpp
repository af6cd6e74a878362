// ev(al) in the real program: the whole output of a scripted session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_text.h"
#include "frontend/run_program.h"

namespace talvik::test {
namespace {

// Feeds a command script to the real program and compares everything it prints, from banner to
// exit text, so a change in wording, spacing or a single evaluation figure fails. Both sessions
// end with ev, which gives position and material per side and then their difference as the side to
// move sees it; equal sides here give 0.
TEST(EvalCommand, StartPosition) {
  const auto run = talvik::test::runprogram({}, "ev\nqu\n");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.output, bannertext() + diagram(startRanks) +
                            "White to move\n"
                            "- White: position=2642 material=39000 / Black: position=2642 "
                            "material=39000\n"
                            "- global evaluation for White: 0\n" +
                            exiting);
}

TEST(EvalCommand, AfterE4E5Nf3) {
  const std::vector<std::string> ranks = {
      "rnbqkbnr", "pppp-ppp", "--------", "----p---",
      "----P---", "-----N--", "PPPP-PPP", "RNBQKB-R",
  };
  const auto run = talvik::test::runprogram({}, "st\ne4\ne5\nNf3\nev\nqu\n");
  EXPECT_EQ(run.exitStatus, 0);
  // Material is equal, so the global figure is the position difference from Black's view: 2970 -
  // 3622 = -652.
  EXPECT_EQ(run.output, bannertext() + stopMessage +
                            "  1. e2e4 \n"
                            "  1. ... e7e5 \n"
                            "  2. g1f3 \n" +
                            diagram(ranks) +
                            "  2. g1f3  is the last move\n"
                            "Black to move\n"
                            "- White: position=3622 material=39000 / Black: position=2970 "
                            "material=39000\n"
                            "- global evaluation for Black: -652\n" +
                            exiting);
}

}  // namespace
}  // namespace talvik::test
