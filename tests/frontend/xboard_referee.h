// The game as an X-/WinBoard interface sees it, kept with the program's own
// position routines, so that a test can tell whether a move the program
// announces is legal and which result lines a position calls for.
#pragma once

#include <string>
#include <vector>

#include "position/position.h"

namespace talvik::test {

class Referee {
 public:
  Referee() {
    initkeys();
    newgame();
  }

  void newgame() {
    record.clear();
    replay();
  }

  i32 side() const { return sideToMove; }
  int plies() const { return static_cast<int>(record.size()); }
  // The number a move about to be played is printed with.
  long movenumber() const { return (plies() + 2) / 2; }
  i32 lastindex() const { return lastIndex; }

  // The five-character coordinate text of a legal move (a blank or the
  // promotion letter in fifth place).
  std::string text(i32 index) const {
    char buffer[6];
    const Move& m = legal[index];
    movetext(m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion, buffer);
    return buffer;
  }

  // The index of the legal move whose coordinate text is exactly the given
  // one, or -1: the parser reads the text, and the text it would print for
  // that move must be the same five characters.
  i32 find(const std::string& coordinate) const {
    if (lastIndex < 0 || coordinate.size() != 5) return -1;
    std::string word = coordinate;
    while (!word.empty() && word.back() == ' ') word.pop_back();
    const i32 index = parsemove(word.c_str(), sideToMove, &pos, &legal, lastIndex);
    if (index < 0 || text(index) != coordinate) return -1;
    return index;
  }

  void play(i32 index) {
    record.push_back(legal[index]);
    apply(legal[index]);
    examine();
  }

  // As the program's take-back: to gamePlies - count, or to the start when
  // that leaves the range of a game.
  void takeback(int count) {
    const int target = plies() - count;
    record.resize(target >= 1 ? static_cast<size_t>(target) : 0);
    replay();
  }

  // The result lines the position calls for in X-/WinBoard mode, in the
  // order they are printed; a mate or stalemate line comes alone.
  std::vector<std::string> results() const {
    if (lastIndex < 0) {
      if (safesquare(&pos, sideToMove, -1, 0) == 0) {
        return {sideToMove == white ? "0-1 {Black mates}" : "1-0 {White mates}"};
      }
      return {"1/2-1/2 {Stalemate}"};
    }
    std::vector<std::string> lines;
    if (repeated()) lines.push_back("1/2-1/2 {Draw by repetition}");
    if (nomatingmaterial()) lines.push_back("1/2-1/2 {Neither player has mating material}");
    if (halfmoveClock > 99) lines.push_back("1/2-1/2 {Rule of 50 moves}");
    return lines;
  }

  bool mated() const { return lastIndex < 0; }
  bool incheck() const { return safesquare(&pos, sideToMove, -1, 0) == 0; }

  // Material of the side minus the other side's, in pieceValue units.
  i32 balance(i32 side) const {
    i32 total = 0;
    for (i32 i = 0; i < 64; i++) {
      const i32 code = pos[i];
      total += code > 0 ? pieceValue[code] : -pieceValue[-code];
    }
    return total * side;
  }

 private:
  void replay() {
    initboard(&pos);
    setposition(&key, &pos, &lists, &map, &material);
    sideToMove = white;
    keys.assign(1, key);
    halfmoveClock = 0;
    for (const Move& m : record) apply(m);
    examine();
  }

  void apply(const Move& m) {
    const bool resets =
        pos.at(m.toFile, m.toRank) != 0 || pos.at(m.fromFile, m.fromRank) == pawn * sideToMove;
    halfmoveClock = resets ? 0 : halfmoveClock + 1;
    i32 capturedEntry = 0;
    makemove(&key, sideToMove, &pos, &lists, &map, m.fromFile, m.fromRank, m.toFile, m.toRank,
             m.promotion, &material, &capturedEntry);
    keys.push_back(key);
    sideToMove = -sideToMove;
  }

  void examine() { lastIndex = legalmoves(sideToMove, &legal, &pos, 0); }

  // The third occurrence with the same side to move since the last capture
  // or pawn move.
  bool repeated() const {
    const int current = static_cast<int>(keys.size()) - 1;
    const int span = halfmoveClock - halfmoveClock % 2;
    int equal = 0;
    for (int i = current - span; i <= current - 2; i += 2) {
      if (i >= 0 && keys[i] == keys[current]) equal++;
    }
    return equal >= 2;
  }

  // A bare king against a king, or a king with one knight or bishop.
  bool nomatingmaterial() const {
    int pieces[2] = {0, 0};
    int minors[2] = {0, 0};
    int others[2] = {0, 0};
    for (i32 i = 0; i < 64; i++) {
      const i32 code = pos[i];
      if (code == 0) continue;
      const int owner = code > 0 ? 1 : 0;
      const i32 type = code > 0 ? code : -code;
      pieces[owner]++;
      if (type == knight || type == bishop) minors[owner]++;
      if (type != king && type != knight && type != bishop) others[owner]++;
    }
    for (int bare = 0; bare < 2; bare++) {
      const int other = 1 - bare;
      if (pieces[bare] == 1 && others[other] == 0 && minors[other] <= 1) return true;
    }
    return false;
  }

  Position pos{};
  PieceList lists{};
  SquareIndexMap map{};
  HashKey key{};
  Material material{};
  i32 sideToMove = white;
  MoveList legal{};
  i32 lastIndex = -1;
  int halfmoveClock = 0;
  std::vector<Move> record;
  std::vector<HashKey> keys;
};

}  // namespace talvik::test
