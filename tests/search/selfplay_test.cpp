// Self-play: the driver plays whole games against itself at a shallow depth.
// Every move it returns must be legal, the game must end by the rules, and
// after every move the records kept move by move must equal those computed
// from scratch.
#include <gtest/gtest.h>

#include "position/consistency.h"
#include "search_fixture.h"

namespace talvik::test {

namespace {

// Plays the driver against itself on the fixture's board until a rule ends the game or this many
// plies have passed. Before each move playgame lists the legal moves and tests for an end; then it
// asks the driver for an index, plays that move and checks the records. The game's key history is
// shared: play extends it, the driver's request points to it, and the repetition test reads it.
constexpr i32 maxPlies = 300;

// The tests reject tooLong alone, which also stands for an index outside the move list.
enum class GameEnd { mate, stalemate, repetition, material, fiftyMoves, tooLong };

class SelfPlayTest : public SearchFixture {
 protected:
  // Counts earlier equal keys, so two matches make the third occurrence. Clearing the clock's low
  // bit keeps to the same side to move: at count 20 with clock 5, entries 16 and 18 are compared.
  bool repeatedthrice() const {
    const i32 k = game.history.keyHistoryCount;
    i32 count = 0;
    for (i32 j = k - (game.history.halfmoveClock & ~1); j <= k - 2 && count < 2; j += 2) {
      if (game.history.keyHistory[j] == game.history.keyHistory[k]) ++count;
    }
    return count == 2;
  }

  // Entries count from 1, and a file of -1 marks a piece no longer on the board.
  i32 livepieces(i32 sideIndex) const {
    i32 count = 0;
    for (i32 e = lists.count(sideIndex); e >= 1; --e) count += lists.file(sideIndex, e) != -1;
    return count;
  }

  // A bare king is 12000. King and three pawns also reach 15000, like king and knight, so the
  // piece count must tell them apart.
  bool nomatingmaterial() const {
    for (i32 weak = 0; weak <= 1; ++weak) {
      const i32 strong = 1 - weak;
      if (material[weak] == 12000 && (material[strong] == 12000 || material[strong] == 15000) &&
          livepieces(strong) <= 2) {
        return true;
      }
    }
    return false;
  }

  void play(const Move& move) {
    // makemove updates a key in place, so the new slot starts as a copy of the current one.
    game.history.keyHistory[game.history.keyHistoryCount + 1] =
        game.history.keyHistory[game.history.keyHistoryCount];
    ++game.history.keyHistoryCount;
    // Needs the position before the move, so it comes ahead of makemove.
    game.history.halfmoveClock = clockaftermove(&pos, side, &move, game.history.halfmoveClock);
    i32 entry = 0;
    makemove(&game.history.keyHistory[game.history.keyHistoryCount], side, &pos, &lists, &map,
             move.fromFile, move.fromRank, move.toFile, move.toRank, move.promotion, &material,
             &entry);
    side = -side;
  }

  GameEnd playgame(const char* fen, i32 plies) {
    setup(fen);
    for (i32 ply = 0; ply < maxPlies; ++ply) {
      lastIndex = legalmoves(side, &legal, &pos, 0);
      // Tested before the draws, so a mating move counts as mate even when the clock has reached
      // 100.
      if (lastIndex < 0)
        return safesquare(&pos, side, -1, 0) == 0 ? GameEnd::mate : GameEnd::stalemate;
      if (repeatedthrice()) return GameEnd::repetition;
      if (nomatingmaterial()) return GameEnd::material;
      if (game.history.halfmoveClock > 99) return GameEnd::fiftyMoves;
      const Position before = pos;
      request.depthSetting = onePly * plies;
      const i32 index = mtdriver(&control, side, &legal, lastIndex, &pos, 0, 0, noHardLimit);
      EXPECT_EQ(pos, before);
      EXPECT_TRUE(index >= 0 && index <= lastIndex) << index;
      // EXPECT_TRUE does not stop the game, so this return keeps a bad index from reaching legal.
      if (index < 0 || index > lastIndex) return GameEnd::tooLong;
      play(legal[index]);
      const char* whatIsWrong = "";
      EXPECT_EQ(
          positionok(&pos, &lists, &map, &game.history.keyHistory[game.history.keyHistoryCount],
                     &material, &whatIsWrong),
          1)
          << whatIsWrong << " after ply " << ply << " of " << fen;
    }
    return GameEnd::tooLong;
  }
};

TEST_F(SelfPlayTest, GamesFromSeveralOpeningsEndByTheRules) {
  const char* openings[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r1bqkbnr/pp1ppppp/2n5/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
      "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
      "8/5pk1/6p1/8/5P2/6P1/5K2/3b4 w - - 0 1",
      "4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1",
  };
  for (const char* fen : openings) {
    // Empties the tables, so no game depends on the one before.
    flushtables();
    const GameEnd end = playgame(fen, 2);
    EXPECT_NE(end, GameEnd::tooLong) << fen;
  }
}

// Deeper games from the Bratko-Kopec positions, for a soak by hand.
using SelfPlayLong = SelfPlayTest;

// The alias gives these games a suite name of their own, which a test filter can select.
TEST_F(SelfPlayLong, GamesFromBratkoKopecPositions) {
  for (const EpdCase& c : readepd(std::string(TALVIK_TEST_DATA) + "/bratko-kopec.epd")) {
    flushtables();
    EXPECT_NE(playgame(c.fen.c_str(), 3), GameEnd::tooLong) << c.id;
  }
}

}  // namespace

}  // namespace talvik::test
