// The threat resolution, on threat records set by hand.
#include <gtest/gtest.h>

#include "eval/frame.h"
#include "fixture.h"

namespace talvik::test {
namespace {

struct ResolutionCase {
  const char* name;
  i32 moverThreat;
  i32 moverThreat2;
  i32 opponentThreat;
  i32 pinned;     // pinnedFlag of the mover's top threat square
  i32 moverGain;  // added to the side to move's total
  i32 otherGain;  // added to the other side's total
};

constexpr ResolutionCase resolutionCases[] = {
    {"nothing pending", 0, 0, 0, 0, 0, 0},
    {"one threat below two", 1, 0, 0, 0, 0, 0},
    {"single threat saved", 1000, 0, 0, 0, 0, 0},
    {"two threats, the first saved", 1000, 600, 0, 0, 0, 300},
    {"pinned top threat", 1000, 600, 0, 1, 0, 500},
    {"halves truncate", 1001, 601, 0, 1, 0, 500},
    {"capture worth more than the top threat", 1000, 600, 800, 0, 800, 500},
    {"capture close to the top threat", 1000, 600, 400, 0, 400, 500},
    {"top threat worth saving", 1000, 200, 100, 0, 0, 100},
    {"top threat pinned", 1000, 200, 100, 1, 100, 500},
    {"capture equal to the top threat", 1000, 200, 500, 0, 500, 500},
    {"capture equal, no second threat", 1000, 0, 500, 0, 0, 0},
    {"capture with no threat of its own", 0, 0, 300, 0, 300, 0},
};

TEST(ThreatResolution, Cases) {
  Board b = board("4k3/8/8/8/8/8/8/4K3 w -");
  for (const i32 side : {white, black}) {
    for (const ResolutionCase& c : resolutionCases) {
      resetframe(&evalFrame, &b.pos, &b.lists, side);
      const i32 topSquare = sq("d4");
      evalFrame.threat = ThreatRecord{c.moverThreat, c.moverThreat2, topSquare, c.opponentThreat};
      if (c.pinned != 0) evalFrame.maps.pinned |= std::uint64_t{1} << topSquare;
      resolvethreats(&evalFrame);
      const i32 mover = sideindex(side);
      EXPECT_EQ(evalState.positionalScore[mover], c.moverGain) << c.name << " side " << side;
      EXPECT_EQ(evalState.positionalScore[1 - mover], c.otherGain) << c.name << " side " << side;
    }
  }
}

// The start square of the top threat indexes the board safely and is never
// decisive: with no mover threat a pinned flag there changes nothing.
TEST(ThreatResolution, StartSquareIsNeverDecisive) {
  Board b = board("4k3/8/8/8/8/8/8/4K3 w -");
  for (const i32 opponentThreat : {0, 300}) {
    resetframe(&evalFrame, &b.pos, &b.lists, white);
    evalFrame.threat.opponentThreat = opponentThreat;
    evalFrame.maps.pinned |= std::uint64_t{1} << evalFrame.threat.moverThreatSquare;
    resolvethreats(&evalFrame);
    EXPECT_EQ(evalState.positionalScore[1], opponentThreat);
    EXPECT_EQ(evalState.positionalScore[0], 0);
  }
}

}  // namespace
}  // namespace talvik::test
