// talvik-tools perft run as a program: its whole output but the time line.
#include <gtest/gtest.h>

#include <string>

#include "toolrun.h"

namespace {

using talvik::test::runtools;
using talvik::test::ToolRun;

// The output up to the time line, and the time line's shape.
std::string withouttime(const std::string& out) {
  const size_t at = out.rfind("time ");
  EXPECT_NE(at, std::string::npos);
  // The EXPECT above does not end the function, and substr would throw if it were given npos.
  if (at == std::string::npos) return out;
  const std::string timeLine = out.substr(at);
  // Elapsed time and speed change from run to run, so only the fixed words around the numbers are
  // checked.
  EXPECT_NE(timeLine.find(" s, "), std::string::npos) << timeLine;
  EXPECT_NE(timeLine.find(" nodes per second\n"), std::string::npos) << timeLine;
  return out.substr(0, at);
}

TEST(PerftTool, CountsPerRootMoveInLegalListOrder) {
  const ToolRun run = runtools("perft 2 rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(run.status, 0);
  // Each of the 20 first moves allows 20 replies, so the lines add up to 20 * 20 = 400.
  EXPECT_EQ(withouttime(run.out),
            "h2h3 20\nh2h4 20\ng2g3 20\ng2g4 20\ng1f3 20\ng1h3 20\nf2f3 20\nf2f4 20\n"
            "e2e3 20\ne2e4 20\nd2d3 20\nd2d4 20\nc2c3 20\nc2c4 20\nb2b3 20\nb2b4 20\n"
            "b1a3 20\nb1c3 20\na2a3 20\na2a4 20\nnodes 400\n");
}

TEST(PerftTool, PromotionsKeepTheirLetterAndFieldsMayBeMissing) {
  // The castling and en passant fields are left out. Four promotions and five king steps make 9
  // moves, each counting 1 at depth 1.
  const ToolRun run = runtools("perft 1 k7/4P3/8/8/8/8/8/4K3 w");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(withouttime(run.out),
            "e7e8q 1\ne7e8r 1\ne7e8b 1\ne7e8n 1\ne1d1 1\ne1d2 1\ne1e2 1\ne1f1 1\ne1f2 1\n"
            "nodes 9\n");
}

TEST(PerftTool, RejectedPositionIsOneErrorLineAndStatusOne) {
  const ToolRun run = runtools("perft 3 4k3/8/8/8/8/8/8/3KK3 w - -");
  EXPECT_EQ(run.status, 1);
  // The whole output is compared, so no move counts may come before the error line.
  EXPECT_EQ(run.out, "Error (invalid position, White has more than one king): perft\n");
}

TEST(PerftTool, RejectsABadDepth) {
  // 0 and 17 lie just outside the range, and "3x" must not be read as 3.
  for (const char* depth : {"0", "x", "3x", "-2", "17"}) {
    const ToolRun run = runtools(std::string("perft ") + depth + " 4k3/8/8/8/8/8/8/4K3 w - -");
    EXPECT_EQ(run.status, 1) << depth;
    EXPECT_EQ(run.out, std::string("Error (depth \"") + depth + "\" is not 1..16): perft\n");
  }
}

}  // namespace
