// UCI mode's line handler fed a stream of lines, from a new game with small
// tables and no book: the input is a file, so the poll of a search reads it
// to its end and the search stops there (go infinite and go ponder end with
// the end of input too). Words holding "hash" in any case are blanked out,
// since setoption Hash would build tables of up to a gigabyte for each input.
// The mode must end at quit or at the end of its input with a sound game.
#include <cctype>
#include <vector>

#include "eval/eval.h"
#include "frontend/loop.h"
#include "frontend/options.h"
#include "frontend/poll.h"
#include "frontend/uci/uci.h"
#include "fuzz_support.h"

using namespace talvik;

namespace {

const char* const uciOptions[] = {"talvik", "-hash12", "-nobk", "-uci"};

bool isblank(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool holdshash(const std::uint8_t* word, std::size_t length) {
  static constexpr char hash[] = "hash";
  for (std::size_t i = 0; i + 4 <= length; ++i) {
    std::size_t same = 0;
    while (same < 4 && std::tolower(word[i + same]) == hash[same]) ++same;
    if (same == 4) return true;
  }
  return false;
}

void blankouthash(std::vector<std::uint8_t>* text) {
  std::vector<std::uint8_t>& t = *text;
  for (std::size_t start = 0; start < t.size();) {
    if (isblank(t[start])) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < t.size() && !isblank(t[end])) ++end;
    if (holdshash(&t[start], end - start)) {
      for (std::size_t i = start; i < end; ++i) t[i] = ' ';
    }
    start = end;
  }
}

void startoptions() {
  startsettings(&settings);
  scanoptions(&settings, 4, uciOptions);
  finishoptions(&settings);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startfuzzing();
  fillmaterialtable();
  searchControl.poll = pollinput;
  inputTest.readerBuffered = inputbuffered;
  startoptions();
  allocatesearchtables(&settings);
  fuzz::require(settings.loopAction < loopQuit, "tables");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InScratch inScratch;
  std::vector<std::uint8_t> lines(data, data + size);
  blankouthash(&lines);
  fuzz::feedinput(lines.data(), lines.size());
  startoptions();
  const i32 action = runuci(false);
  fuzz::require(action == loopQuit, "the mode ended otherwise");
  fuzz::checkgame(game);
  return 0;
}
