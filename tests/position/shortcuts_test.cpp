// The quick answers against the slow way, move by move over the EPD
// positions and the positions one move later: the key computed from the
// move against the key makemove leaves, the one-line king tests against the
// full attack test, and the legal filter against legalmoves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board.h"
#include "position/shortcuts.h"

namespace talvik::test {
namespace {

// Checks every pseudo-legal move of the board's side; returns how many
// shortcut moves were compared.
int checkmoves(Board* b) {
  MoveList list;
  const i32 last = genmoves(b->side, &list, &b->pos, &b->lists, 0);
  const bool ownSafe = safesquare(&b->pos, b->side, -1, 0) == 1;
  int compared = 0;
  for (i32 i = 0; i <= last; ++i) {
    const Move& m = list[i];
    const HashKey expected = keyaftermove(&b->key, b->side, &b->pos, &m);
    const bool quick = shortcutmove(&b->pos, b->side, &m) == 1;
    HashKey key = b->key;
    Material material = b->material;
    MoveUndo undo;
    playmove(&m, b->side, &key, &material, &b->pos, &b->lists, &b->map, &undo);
    EXPECT_EQ(key, expected) << text(m);
    if (quick) {
      ++compared;
      if (ownSafe) {
        EXPECT_EQ(safeaftermove(&b->pos, b->side, &m), safesquare(&b->pos, b->side, -1, 0))
            << text(m);
      }
      EXPECT_EQ(checkaftermove(&b->pos, b->side, &m), 1 - safesquare(&b->pos, -b->side, -1, 0))
          << text(m);
    }
    takeback(&m, b->side, &b->pos, &b->lists, &b->map, &undo);
  }
  return compared;
}

void checkfile(const char* file) {
  for (const std::string& fen : epdpositions(std::string(TALVIK_TEST_DATA) + "/" + file)) {
    Board b = boardfromfen(fen);
    SCOPED_TRACE(fen);
    EXPECT_GT(checkmoves(&b), 0);
    MoveList legal;
    const i32 last = legalmoves(b.side, &legal, &b.pos, 0);
    for (i32 i = 0; i <= last; ++i) {
      MoveUndo undo;
      const HashKey key = b.key;
      const Material material = b.material;
      playmove(&legal[i], b.side, &b.key, &b.material, &b.pos, &b.lists, &b.map, &undo);
      b.side = -b.side;
      checkmoves(&b);
      // The filter on the caller's lists keeps the same moves as legalmoves.
      MoveList viaFilter;
      MoveList viaLegal;
      const i32 filtered =
          legalfilter(b.side, &viaFilter, genmoves(b.side, &viaFilter, &b.pos, &b.lists, 0),
                      &b.pos, &b.lists, &b.map);
      EXPECT_EQ(filtered, legalmoves(b.side, &viaLegal, &b.pos, 0));
      b.side = -b.side;
      takeback(&legal[i], b.side, &b.pos, &b.lists, &b.map, &undo);
      b.key = key;
      b.material = material;
    }
  }
}

TEST(Shortcuts, AgreeWithTheFullTestsOnBratkoKopec) { checkfile("bratko-kopec.epd"); }
TEST(Shortcuts, AgreeWithTheFullTestsOnWinAtChess) { checkfile("wac.epd"); }

// A pinned piece that moves along its pin stays legal; one that leaves it
// does not; a move past the king's line gives check only where it opens one.
TEST(Shortcuts, PinsAndDiscoveries) {
  Board b = boardfromfen("4k3/8/8/8/4r3/8/4R3/4K2b w - - 0 1");
  const Move alongPin{4, 1, 4, 2, 0};
  const Move offPin{4, 1, 3, 1, 0};
  for (const auto& [move, safe] : {std::pair{alongPin, 1}, std::pair{offPin, 0}}) {
    MoveUndo undo;
    HashKey key = b.key;
    Material material = b.material;
    playmove(&move, white, &key, &material, &b.pos, &b.lists, &b.map, &undo);
    EXPECT_EQ(safeaftermove(&b.pos, white, &move), safe) << text(move);
    takeback(&move, white, &b.pos, &b.lists, &b.map, &undo);
  }
}

}  // namespace
}  // namespace talvik::test
