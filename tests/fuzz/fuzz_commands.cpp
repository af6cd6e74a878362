// The whole command loop fed a stream of words, in console mode or in
// X-/WinBoard mode (the first byte chooses), from a new game with small
// tables, no clock and 'move now' on: the input is a file, so every search
// stops at its first poll past the minimum depth, which is kept at two
// plies. Words that would leave the working folder (a name with '/'), wait
// for another program (Auto232), raise the depth (se(t)) or set a clock
// (le(vel), under which a search runs deeper before it looks at its input)
// are blanked out. The loop must end at the end of its input with a sound
// game.
#include <cstring>
#include <vector>

#include "eval/eval.h"
#include "frontend/loop.h"
#include "frontend/options.h"
#include "frontend/poll.h"
#include "frontend/record.h"
#include "fuzz_support.h"
#include "platform/platform.h"

using namespace talvik;

namespace {

// The program's clock after a new game, as the program sets it at start-up.
constexpr i32 startClock = 3595;
// Search depths in eighths of a ply: two plies, captures two beyond.
constexpr i32 fuzzDepth = 16;
constexpr i32 fuzzQuiescenceDepth = 16;

const char* const consoleOptions[] = {"talvik", "-hash12", "-mvnw", "-nobk"};
const char* const xboardOptions[] = {"talvik", "-hash12", "-mvnw", "-nobk", "-xboard"};

bool isblank(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether the two letters stand anywhere in the word: the word reader splits
// a word where a number ends ("200au0" is 200 and "au0"), so a command can
// begin inside what looks like one word here.
bool holds(const std::uint8_t* word, std::size_t length, const char* pair) {
  for (std::size_t i = 0; i + 1 < length; ++i) {
    if (word[i] == pair[0] && word[i + 1] == pair[1]) return true;
  }
  return false;
}

// Blanks every word that holds "au", "se" or "le" or a '/'.
void blankoutwords(std::vector<std::uint8_t>* text) {
  std::vector<std::uint8_t>& t = *text;
  for (std::size_t start = 0; start < t.size();) {
    if (isblank(t[start])) {
      ++start;
      continue;
    }
    std::size_t end = start;
    bool slash = false;
    for (; end < t.size() && !isblank(t[end]); ++end) {
      if (t[end] == '/') slash = true;
    }
    const std::size_t length = end - start;
    if (slash || holds(&t[start], length, "au") || holds(&t[start], length, "se") ||
        holds(&t[start], length, "le")) {
      std::memset(&t[start], ' ', length);
    }
    start = end;
  }
}

void startoptions(bool xboard) {
  startsettings(&settings);
  if (xboard) {
    scanoptions(&settings, 5, xboardOptions);
  } else {
    scanoptions(&settings, 4, consoleOptions);
  }
  finishoptions(&settings);
  settings.depthSetting = fuzzDepth;
  settings.quiescenceDepth = fuzzQuiescenceDepth;
  settings.totalTime = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startfuzzing();
  fillmaterialtable();
  searchControl.poll = pollinput;
  inputTest.readerBuffered = inputbuffered;
  startoptions(false);
  allocatesearchtables(&settings);
  fuzz::require(settings.loopAction < loopQuit, "tables");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InScratch inScratch;
  if (size == 0) return 0;
  std::vector<std::uint8_t> words(data + 1, data + size);
  blankoutwords(&words);
  fuzz::feedinput(words.data(), words.size());
  startoptions((data[0] & 1) != 0);
  auto232Mode = 0;
  settings.clockStart = startClock;
  newgame();
  const i32 action = commandloop();
  fuzz::require(action == loopQuit || action == loopFail, "the loop ended otherwise");
  const char* wrong = "";
  fuzz::require(
      positionok(&game.position, &game.lists, &game.map, &game.key, &game.material, &wrong) == 1,
      wrong);
  fuzz::checkposition(game.position, game.sideToMove);
  return 0;
}
