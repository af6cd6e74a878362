// talvik-tools perft DEPTH FEN...: the leaves of the legal move tree, counted
// per root move in the order of the legal list, so that a wrong subtree can
// be found by comparing with another program's divide.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "position/fen.h"
#include "position/perft.h"
#include "position/position.h"
#include "toolboard.h"
#include "tools.h"

namespace talvik::tools {

namespace {

// The depth argument, or 0 when it is not a whole number 1..maxPerftDepth.
i32 perftdepth(const char* text) {
  char* end = nullptr;
  const long depth = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || depth < 1 || depth > maxPerftDepth) return 0;
  return static_cast<i32>(depth);
}

}  // namespace

int perft(int argc, char** argv) {
  if (argc < 1) {
    std::printf("usage: talvik-tools perft DEPTH FEN...\n");
    return 1;
  }
  const i32 depth = perftdepth(argv[0]);
  if (depth == 0) {
    std::printf("Error (depth \"%s\" is not 1..%d): perft\n", argv[0], maxPerftDepth);
    return 1;
  }
  initkeys();
  ToolBoard board;
  if (argc < 2) {
    starttoolboard(&board);
  } else if (!readtoolboard(joinedwords(argc - 1, argv + 1), "perft", &board)) {
    return 1;
  }
  Position& pos = board.pos;
  PieceList& lists = board.lists;
  SquareIndexMap& map = board.map;
  const HashKey& key = board.key;
  const Material& material = board.material;
  const i32 side = pos.sidetomove();

  const auto started = std::chrono::steady_clock::now();
  MoveList list;
  const i32 last = legalmoves(side, &list, &pos, 0);
  std::uint64_t nodes = 0;
  for (i32 i = 0; i <= last; ++i) {
    HashKey childKey = key;
    Material childMaterial = material;
    MoveUndo undo;
    playmove(&list[i], side, &childKey, &childMaterial, &pos, &lists, &map, &undo);
    const std::uint64_t leaves =
        depth == 1 ? 1
                   : perftleaves(&pos, &lists, &map, &childKey, &childMaterial, -side, depth - 1);
    takeback(&list[i], side, &pos, &lists, &map, &undo);
    nodes += leaves;
    char text[6];
    movetext(list[i].fromFile, list[i].fromRank, list[i].toFile, list[i].toRank, list[i].promotion,
             text);
    if (text[4] == ' ') text[4] = '\0';
    std::printf("%s %" PRIu64 "\n", text, leaves);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
  // A clock too coarse to see the run still gives a finite rate.
  constexpr double shortestTime = 1e-6;
  const double seconds = elapsed.count() > shortestTime ? elapsed.count() : shortestTime;
  std::printf("nodes %" PRIu64 "\n", nodes);
  std::printf("time %.3f s, %.0f nodes per second\n", elapsed.count(), nodes / seconds);
  return 0;
}

}  // namespace talvik::tools
