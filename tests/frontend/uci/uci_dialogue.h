// A UCI dialogue with the talvik binary over pipes, held the way an engine
// interface holds one, and a board kept with the program's own position
// routines on which every bestmove is checked.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "frontend/session.h"
#include "position/fen.h"
#include "position/position.h"

namespace talvik::test {

inline std::vector<std::string> splitwords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The coordinate word of a move as UCI writes it: e2e4, e7e8q.
inline std::string coordinateword(const Move& m) {
  char text[6];
  movetext(m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion, text);
  std::string word = text;
  while (!word.empty() && word.back() == ' ') word.pop_back();
  return word;
}

// The position a position command describes, with its legal moves.
class UciBoard {
 public:
  UciBoard() { initkeys(); }

  // "startpos" or a FEN, then coordinate moves; false when the FEN is
  // refused or a move is not legal.
  bool setup(const std::string& start, const std::vector<std::string>& moves) {
    if (start == "startpos") {
      initboard(&pos);
      side = white;
    } else {
      const char* whatIsWrong = nullptr;
      if (readfen(start.c_str(), &pos, &whatIsWrong) == 0) return false;
      side = pos.sidetomove();
    }
    setposition(&key, &pos, &lists, &map, &material);
    examine();
    for (const std::string& word : moves) {
      if (!play(word)) return false;
    }
    return true;
  }

  bool legal(const std::string& word) const { return find(word) >= 0; }

  bool play(const std::string& word) {
    const i32 index = find(word);
    if (index < 0) return false;
    const Move m = list[index];
    i32 capturedEntry = 0;
    makemove(&key, side, &pos, &lists, &map, m.fromFile, m.fromRank, m.toFile, m.toRank,
             m.promotion, &material, &capturedEntry);
    side = -side;
    examine();
    return true;
  }

  i32 lastindex() const { return lastIndex; }

 private:
  i32 find(const std::string& word) const {
    for (i32 i = 0; i <= lastIndex; i++) {
      if (coordinateword(list[i]) == word) return i;
    }
    return -1;
  }
  void examine() { lastIndex = legalmoves(side, &list, &pos, 0); }

  Position pos{};
  PieceList lists{};
  SquareIndexMap map{};
  HashKey key{};
  Material material{};
  i32 side = white;
  MoveList list{};
  i32 lastIndex = -1;
};

class UciSession : public PipeDriver {
 public:
  explicit UciSession(const std::vector<std::string>& arguments = {"-uci"},
                      const std::vector<std::filesystem::path>& copies = {})
      : PipeDriver(arguments, copies) {}

  // Sends one line; the line end is added here.
  void line(const std::string& text) { send(text); }

  // The lines up to and including the next one that starts with prefix;
  // empty when none comes in time.
  std::vector<std::string> until(const std::string& prefix, double seconds = generousSeconds) {
    std::vector<std::string> lines;
    for (;;) {
      const std::optional<std::string> next = nextline(seconds);
      if (!next) return {};
      lines.push_back(*next);
      if (next->rfind(prefix, 0) == 0) return lines;
    }
  }

  std::vector<std::string> untilbestmove(double seconds = generousSeconds) {
    return until("bestmove", seconds);
  }

  // The handshake as an interface begins it; the test folder has no book
  // unless one was copied in, so the book is switched off unless wanted.
  std::vector<std::string> handshake(bool book = false) {
    line("uci");
    std::vector<std::string> lines = until("uciok");
    if (!book) line("setoption name OwnBook value false");
    return lines;
  }

  // isready answered by readyok: the program is alive and has nothing left
  // to say before it (the lines before readyok are returned).
  std::vector<std::string> ready() {
    line("isready");
    std::vector<std::string> lines = until("readyok");
    if (!lines.empty()) lines.pop_back();
    return lines;
  }
};

// The move of a bestmove line, and its ponder move ("" when none).
inline std::string bestmoveof(const std::vector<std::string>& lines) {
  if (lines.empty()) return "";
  const std::vector<std::string> words = splitwords(lines.back());
  return words.size() >= 2 && words[0] == "bestmove" ? words[1] : "";
}

inline std::string pondermoveof(const std::vector<std::string>& lines) {
  if (lines.empty()) return "";
  const std::vector<std::string> words = splitwords(lines.back());
  return words.size() >= 4 && words[2] == "ponder" ? words[3] : "";
}

// The number behind name in an info line, or -1.
inline long long infofield(const std::string& line, const std::string& name) {
  const std::vector<std::string> words = splitwords(line);
  for (size_t i = 0; i + 1 < words.size(); i++) {
    if (words[i] == name) return std::stoll(words[i + 1]);
  }
  return -1;
}

inline std::vector<std::string> infolines(const std::vector<std::string>& lines,
                                          const std::string& prefix = "info depth") {
  std::vector<std::string> found;
  for (const std::string& l : lines) {
    if (l.rfind(prefix, 0) == 0) found.push_back(l);
  }
  return found;
}

}  // namespace talvik::test
