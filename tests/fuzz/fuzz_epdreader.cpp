// The tools' EPD reader, which epd reads its test suites with: whatever the
// lines, a line it takes has four position fields and a move to find or
// avoid; a position of the right shape is admitted or refused with a
// reason, an admitted one is sound, and every move named in it reads as a
// legal move or as none.
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "position/fen.h"
#include "tools/epdreader.h"
#include "tools/toolboard.h"
#include "tools/toolsearch.h"

using namespace talvik;
using namespace talvik::tools;

namespace {

void checkline(const std::string& text) {
  if (blankline(text)) return;
  EpdLine line;
  std::string why;
  if (!parseepd(text, &line, &why)) {
    fuzz::require(!why.empty(), "a refused line has its reason");
    return;
  }
  fuzz::require(!line.best.empty() || !line.avoid.empty(), "a move to find or avoid");
  int blanks = 0;
  for (const char c : line.fen) {
    fuzz::require(c != '\t' && c != ';', "position fields");
    blanks += c == ' ' ? 1 : 0;
  }
  fuzz::require(blanks == 3 && line.fen.front() != ' ' && line.fen.back() != ' ', "four fields");
  if (!fenshapefault(line.fen).empty()) return;
  Position pos{};
  const char* wrong = nullptr;
  if (readfen(line.fen.c_str(), &pos, &wrong) == 0) {
    fuzz::require(wrong != nullptr && *wrong != '\0', "a refused position has its reason");
    return;
  }
  const i32 side = pos.sidetomove();
  fuzz::checkposition(pos, side);
  MoveList legal;
  const i32 last = legalmoves(side, &legal, &pos, 0);
  for (const auto* names : {&line.best, &line.avoid}) {
    for (const std::string& name : *names) {
      const i32 index = readmovetoken(name.c_str(), side, &pos, &legal, last);
      fuzz::require(index >= -1 && index <= last, "a named move is legal or none");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startfuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  fuzz::require(in != nullptr, "memory stream");
  std::string text;
  bool tooLong = false;
  while (readepdline(in, &text, &tooLong)) {
    fuzz::require(text.size() <= epdLineLimit, "line bound");
    fuzz::require(text.find('\n') == std::string::npos, "one line");
    if (!tooLong) checkline(text);
  }
  std::fclose(in);
  return 0;
}
