#include "position/san.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board.h"

namespace talvik::test {
namespace {

std::string sanof(Board* b, const std::string& coordinates) {
  MoveList list;
  const i32 last = legalmoves(b->side, &list, &b->pos, 0);
  for (i32 i = 0; i <= last; ++i) {
    if (text(list[i]) != coordinates) continue;
    char san[sanTextSize];
    movesan(&b->pos, b->side, &list, last, i, 1, san);
    return san;
  }
  return "(not legal)";
}

struct SanCase {
  const char* fen;
  const char* move;
  const char* san;
};

TEST(MoveSan, WritesWhatOtherProgramsWrite) {
  const SanCase cases[] = {
      {startFen, "e2e4", "e4"},
      {startFen, "g1f3", "Nf3"},
      // Captures, en passant, promotions with capture and check.
      {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", "exd5"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "exd6"},
      {"3rk3/4P3/8/8/8/8/8/4K3 w - -", "e7d8q", "exd8=Q+"},
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8r", "e8=R+"},
      {"7k/4P3/8/8/8/8/8/4K3 w - -", "e7e8n", "e8=N"},
      // Twins: by file, by rank, by both.
      {"4k3/8/8/8/8/2N5/8/4K1N1 w - -", "c3e2", "Nce2"},
      {"4k3/8/8/8/8/2N5/8/4K1N1 w - -", "g1e2", "Nge2"},
      {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a1a3", "R1a3"},
      {"4k3/8/8/R7/8/8/8/R3K3 w - -", "a5a3", "R5a3"},
      {"4k3/8/8/8/8/8/8/R4RK1 w - -", "a1d1", "Rad1"},
      {"7k/8/8/8/Q1Q5/8/Q7/4K3 w - -", "a4b3", "Qa4b3"},
      // A pinned twin does not count.
      {"4r1k1/8/8/8/8/8/4N3/1N2K3 w - -", "b1c3", "Nc3"},
      // Castling, check by castling, mate.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", "O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", "O-O-O"},
      {"5k2/8/8/8/8/8/8/4K2R w K -", "e1g1", "O-O+"},
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - -", "a1a8", "Ra8#"},
  };
  for (const SanCase& c : cases) {
    Board b = boardfromfen(c.fen);
    EXPECT_EQ(sanof(&b, c.move), c.san) << c.fen << " " << c.move;
  }
}

// Every legal move's text is distinct and the program's own reader finds
// the same move from it (without the check sign, which its castling reading
// does not take).
TEST(MoveSan, EveryTextNamesItsMoveAndNoOther) {
  const char* fens[] = {
      startFen,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
      "7k/8/8/8/Q1Q5/8/Q1Q5/4K3 w - -",
      "1k6/8/8/8/8/8/1pp5/N6K b - -",
  };
  for (const char* fen : fens) {
    Board b = boardfromfen(fen);
    MoveList list;
    const i32 last = legalmoves(b.side, &list, &b.pos, 0);
    std::set<std::string> seen;
    for (i32 i = 0; i <= last; ++i) {
      char san[sanTextSize];
      movesan(&b.pos, b.side, &list, last, i, 1, san);
      EXPECT_TRUE(seen.insert(san).second) << fen << ": " << san << " twice";
      std::string bare(san);
      while (bare.back() == '+' || bare.back() == '#') bare.pop_back();
      EXPECT_EQ(parsemove(bare.c_str(), b.side, &b.pos, &list, last), i) << fen << ": " << san;
    }
  }
}

}  // namespace
}  // namespace talvik::test
