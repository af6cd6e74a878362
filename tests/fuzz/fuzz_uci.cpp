// UCI mode's line handler fed a stream of lines, from a new game with small
// tables and no book: the input is a file, so the poll of a search reads it
// to its end; a search without a limit of its own then stops, one with a
// limit ends by itself. Words holding "hash" or "threads" in any case are
// blanked out, since setoption Hash would build tables of up to a gigabyte
// and Threads start dozens of threads for each input; and every positive
// number above maxNumber is written as maxNumber, so that every limit a go
// sets (depth, movetime, a clock, nodes) ends the search at once.
// The mode must end at quit or at the end of its input with a sound game.
#include <cctype>
#include <cstring>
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

bool holds(const std::uint8_t* word, std::size_t length, const char* part) {
  const std::size_t size = std::strlen(part);
  for (std::size_t i = 0; i + size <= length; ++i) {
    std::size_t same = 0;
    while (same < size && std::tolower(word[i + same]) == part[same]) ++same;
    if (same == size) return true;
  }
  return false;
}

constexpr std::uint8_t maxNumber = '3';

// A word of digits alone (a plus sign may lead) above maxNumber becomes
// maxNumber and blanks.
void capnumber(std::uint8_t* word, std::size_t length) {
  if (length > 1 && word[0] == '+') {
    word[0] = ' ';
    ++word;
    --length;
  }
  for (std::size_t i = 0; i < length; ++i) {
    if (!std::isdigit(word[i])) return;
  }
  if (length == 1 && word[0] <= maxNumber) return;
  word[0] = maxNumber;
  for (std::size_t i = 1; i < length; ++i) word[i] = ' ';
}

void tameinput(std::vector<std::uint8_t>* text) {
  std::vector<std::uint8_t>& t = *text;
  for (std::size_t start = 0; start < t.size();) {
    if (isblank(t[start])) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < t.size() && !isblank(t[end])) ++end;
    if (holds(&t[start], end - start, "hash") || holds(&t[start], end - start, "threads")) {
      for (std::size_t i = start; i < end; ++i) t[i] = ' ';
    } else {
      capnumber(&t[start], end - start);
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
  tameinput(&lines);
  fuzz::feedinput(lines.data(), lines.size());
  startoptions();
  const i32 action = runuci(false);
  fuzz::require(action == loopQuit, "the mode ended otherwise");
  fuzz::checkgame(game);
  return 0;
}
