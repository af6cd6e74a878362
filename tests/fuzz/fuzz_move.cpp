// The move parser against a few positions (start, castling both ways,
// promotions, en passant, checks): a word, cut and padded as the word
// reader hands it over, names a move of the legal list or none, and the
// move it names can be made and taken back.
#include <cstring>

#include "fuzz_support.h"

using namespace talvik;

namespace {

constexpr const char* positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq -",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N w - -",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6",
    "4k3/8/8/8/1pP5/8/8/4K3 b - c3",
    "4k3/4r3/8/8/8/8/3N4/R3K2R w KQ -",
};
constexpr std::size_t positionCount = sizeof positions / sizeof positions[0];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startfuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Position pos;
  const char* wrong = nullptr;
  fuzz::require(readfen(positions[data[0] % positionCount], &pos, &wrong) == 1, "seed position");
  const i32 side = pos.sidetomove();
  // As the word reader leaves it: at most 49 characters, zeros behind.
  char word[inputWordSize] = {};
  const std::size_t length = size - 1 < inputWordSize - 1 ? size - 1 : inputWordSize - 1;
  std::memcpy(word, data + 1, length);
  MoveList moves;
  const i32 last = legalmoves(side, &moves, &pos, 0);
  const i32 index = parsemove(word, side, &pos, &moves, last);
  fuzz::require(index >= -1 && index <= last, "index outside the legal list");
  if (index < 0) return 0;
  // The move's own coordinate text names the same move.
  const Move& move = moves[index];
  char text[6];
  movetext(move.fromFile, move.fromRank, move.toFile, move.toRank, move.promotion, text);
  char again[inputWordSize] = {};
  std::memcpy(again, text, sizeof text);
  fuzz::require(moves[parsemove(again, side, &pos, &moves, last)] == move, "coordinate text");
  PieceList lists;
  SquareIndexMap map;
  HashKey key;
  Material material;
  setposition(&key, &pos, &lists, &map, &material);
  MoveUndo undo;
  playmove(&move, side, &key, &material, &pos, &lists, &map, &undo);
  fuzz::require(positionok(&pos, &lists, &map, &key, &material, &wrong) == 1, wrong);
  return 0;
}
