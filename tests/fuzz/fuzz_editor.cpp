// The position editor's words, in the console dialogue (rank numbers,
// piece codes, castling values, side) and in the X-/WinBoard form (#, Ke1,
// x, c, .), read through the word reader: an edit that passes the
// admission test gives a sound game; any other leaves the game as it was.
#include <cstring>

#include "frontend/editdialogue.h"
#include "fuzz_support.h"

using namespace talvik;

namespace {

Game before;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startfuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InScratch inScratch;
  if (size == 0) return 0;
  // The first byte chooses the dialogue and the position edited: the start
  // position, or the start after 1. e4 with its en-passant slot.
  const bool console = (data[0] & 1) != 0;
  const bool afterE4 = (data[0] & 2) != 0;
  fuzz::feedinput(data + 1, size - 1);
  Position work;
  const char* wrong = nullptr;
  fuzz::require(readfen(afterE4 ? "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"
                                : "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
                        &work, &wrong) == 1,
                "start position");
  if (console) {
    editconsole(&work, 1);
  } else {
    editxboard(&work);
  }
  before = game;
  if (finishedit(&work, &game) == 1) {
    fuzz::checkgame(game);
  } else {
    fuzz::require(std::memcmp(&before, &game, sizeof game) == 0, "a failed edit changed the game");
  }
  return 0;
}
