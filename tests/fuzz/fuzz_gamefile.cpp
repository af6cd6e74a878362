// The game-file loader (PGN, FEN, the saved start position "$E"), through
// lo(ad)'s own entry on a file in the working folder: a game it loads is
// sound in every record; anything else leaves the game as it was.
#include <cstring>
#include <fstream>

#include "frontend/savedgame.h"
#include "fuzz_support.h"

using namespace talvik;

namespace {

Game before;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startfuzzing();
  initboard(&game.position);
  game.sideToMove = white;
  game.gamePlies = 0;
  game.gameRecord[0].fromFile = -1;
  setposition(&game.key, &game.position, &game.lists, &game.map, &game.material);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InScratch inScratch;
  if (size == 0) return 0;
  // The first byte says how the file is named, so how it is read.
  const char* name = data[0] & 1 ? "game.fen" : "game.pgn";
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  before = game;
  const i32 outcome = loadgame(name, &game);
  if (outcome == loadDone) {
    fuzz::checkgame(game);
  } else {
    fuzz::require(std::memcmp(&before, &game, sizeof game) == 0, "a failed load changed the game");
  }
  return 0;
}
