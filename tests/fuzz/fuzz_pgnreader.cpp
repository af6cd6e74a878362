// The tools' PGN reader, which analyse reads its games with: whatever the
// text, every game it gives has one list of notes a move, each note in the
// form PGN writes it; written back, the games read as they were read; and a
// game checked against the rules is either refused with a reason or
// replayed whole into a sound position.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tools/pgngame.h"
#include "tools/pgnreader.h"
#include "tools/pgnwriter.h"

using namespace talvik;
using namespace talvik::tools;

namespace {

bool resultword(const std::string& r) {
  return r == "1-0" || r == "0-1" || r == "1/2-1/2" || r == "*";
}

// A NAG, a brace comment without a brace inside, or a variation whose
// parentheses balance outside its comments.
bool wellformednote(const PgnNote& n) {
  if (n.size() < 2) return false;
  if (n[0] == '$') return n.find_first_not_of("0123456789", 1) == std::string::npos;
  if (n[0] == '{') return n.back() == '}' && n.find('}') == n.size() - 1 && n[1] != ' ';
  if (n[0] != '(') return false;
  int depth = 0;
  bool inComment = false;
  for (size_t i = 0; i < n.size(); ++i) {
    const char c = n[i];
    if (inComment) {
      inComment = c != '}';
    } else if (c == '{') {
      inComment = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0 && i + 1 != n.size()) {
      return false;
    }
  }
  return depth == 0 && !inComment;
}

std::string writtenback(const std::vector<PgnGame>& games) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  fuzz::require(out != nullptr, "memory stream");
  for (const PgnGame& g : games) {
    writepgntags(out, g.tags);
    std::vector<PgnMoveText> moves;
    for (size_t i = 0; i < g.moves.size(); ++i) {
      moves.push_back(
          {std::to_string(i / 2 + 1) + (i % 2 == 0 ? "." : "..."), g.moves[i], g.notes[i]});
    }
    writemovetext(out, g.opening, moves, g.result);
  }
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startfuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<PgnGame> games = readpgntext(text);
  for (const PgnGame& g : games) {
    fuzz::require(g.notes.size() == g.moves.size(), "one note list a move");
    fuzz::require(resultword(g.result), "result");
    for (const std::string& move : g.moves) {
      fuzz::require(!move.empty() && move.find_first_of(" \t\r\n{}()$;") == std::string::npos,
                    "move word");
    }
    for (const PgnNote& n : g.opening) fuzz::require(wellformednote(n), "opening note");
    for (const std::vector<PgnNote>& notes : g.notes)
      for (const PgnNote& n : notes) fuzz::require(wellformednote(n), "note");
  }
  const std::vector<PgnGame> again = readpgntext(writtenback(games));
  fuzz::require(again.size() == games.size(), "games written back");
  for (size_t i = 0; i < games.size(); ++i) {
    fuzz::require(again[i].tags == games[i].tags, "tags written back");
    fuzz::require(again[i].moves == games[i].moves, "moves written back");
    fuzz::require(again[i].result == games[i].result, "result written back");
    fuzz::require(again[i].opening == games[i].opening, "opening notes written back");
    fuzz::require(again[i].notes == games[i].notes, "notes written back");
  }
  for (const PgnGame& g : games) {
    CheckedGame checked;
    std::string why;
    if (!checkgame(g, &checked, &why)) {
      fuzz::require(!why.empty(), "a refused game has its reason");
      continue;
    }
    fuzz::require(checked.moves.size() == g.moves.size(), "every move replayed");
    fuzz::require(checked.firstMove >= 1 && checked.firstMove <= maxMoveNumber, "move number");
    // The replay plays on the game's records without recording: the key
    // history holds every position, and the records agree with the board.
    fuzz::require(game.history.keyHistoryCount == static_cast<i32>(g.moves.size()), "key history");
    const char* wrong = "";
    fuzz::require(
        positionok(&game.position, &game.lists, &game.map, &game.key, &game.material, &wrong) == 1,
        wrong);
    fuzz::checkposition(game.position, game.sideToMove);
  }
  return 0;
}
