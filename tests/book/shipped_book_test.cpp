// The book the program ships: every word of it is accepted, every piece
// move names its piece without relying on list order, the main openings
// are in it for both colours, and its marks keep the program out of lines
// that are bad for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scratch.h"

namespace talvik::test {

namespace {

const std::string shippedBook = std::string(TALVIK_SOURCE_DIR) + "/book/openings.txt";

// The words of a book text with comments removed, as createbook sees them,
// and what it prints for the comments.
struct BookText {
  std::vector<std::string> words;
  std::string commentOutput;
};

BookText readbooktext(const std::string& text) {
  BookText book;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string::size_type at = 0;
    while (true) {
      const std::string::size_type start = line.find_first_not_of(" \t", at);
      if (start == std::string::npos) break;
      std::string::size_type end = line.find_first_of(" \t", start);
      if (end == std::string::npos) end = line.size();
      const std::string word = line.substr(start, end - start);
      if (word[0] == '#') {
        book.commentOutput += "#" + line.substr(end) + "\n";
        break;
      }
      book.words.push_back(word);
      at = end;
    }
  }
  return book;
}

bool startswith(const std::string& word, const char* prefix) {
  return word.compare(0, std::strlen(prefix), prefix) == 0;
}

bool ismark(const std::string& word) {
  return startswith(word, "ne") || startswith(word, "wh") || startswith(word, "bl");
}

class ShippedBook : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    text_ = readfile(shippedBook);
    ASSERT_FALSE(text_.empty()) << shippedBook;
    writefile("openings.txt", text_);
  }
  std::string text_;
};

TEST_F(ShippedBook, CompilesWithNoWordRejected) {
  const BookText book = readbooktext(text_);
  EXPECT_EQ(runcreatebook(), bookProcessing + book.commentOutput + bookCreated);
  size_t moveWords = 0;
  for (const std::string& word : book.words) moveWords += ismark(word) ? 0 : 1;
  const std::string records = readfile("openings.dat");
  EXPECT_EQ(static_cast<size_t>(std::count(records.begin(), records.end(), '\n')), moveWords);
  // A book of a few hundred lines, each starting from the start position.
  size_t lines = 0;
  for (const std::string& word : book.words) lines += startswith(word, "ne") ? 1 : 0;
  EXPECT_GE(lines, 300u);
}

// A piece move written without its origin takes the first fitting piece of
// the list, which may not be the piece the line meant; so in the shipped
// book such a move must fit exactly one piece.
TEST_F(ShippedBook, EveryPieceMoveFitsOnePiece) {
  const BookText book = readbooktext(text_);
  BookPosition at;
  int lineNumber = 0;
  for (const std::string& word : book.words) {
    if (startswith(word, "ne")) {
      at = BookPosition();
      ++lineNumber;
      continue;
    }
    if (ismark(word)) continue;
    const i32 index = at.indexof(word);
    ASSERT_GE(index, 0) << "line " << lineNumber << ": " << word;
    const Move move = at.moves[index];
    std::string core;
    for (const char c : word) {
      if (std::strchr("x+#!?", c) == nullptr) core += c;
    }
    const char* pieces = " PNBRQK";
    const char* letter = std::strchr(pieces + 1, word[0]);
    if (letter != nullptr && core.size() == 3) {
      const i32 type = static_cast<i32>(letter - pieces);
      int fitting = 0;
      for (i32 i = 0; i <= at.lastIndex; ++i) {
        const Move& m = at.moves[i];
        fitting += m.toFile == move.toFile && m.toRank == move.toRank &&
                           at.pos.at(m.fromFile, m.fromRank) == at.side * type
                       ? 1
                       : 0;
      }
      EXPECT_EQ(fitting, 1) << "line " << lineNumber << ": " << word;
    }
    at.play(move);
    at.refresh();
  }
}

struct Covered {
  const char* name;
  std::vector<std::string> line;
};

TEST_F(ShippedBook, HasMovesForBothColoursInTheMainOpenings) {
  GeneratorGuard guard;
  runcreatebook();
  const std::vector<Covered> cases = {
      {"start", {}},
      {"1. e4", {"e4"}},
      {"1. d4", {"d4"}},
      {"1. c4", {"c4"}},
      {"1. Nf3", {"Nf3"}},
      {"1. f4", {"f4"}},
      {"1. b3", {"b3"}},
      {"Ruy Lopez", {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7"}},
      {"Berlin", {"e4", "e5", "Nf3", "Nc6", "Bb5", "Nf6", "O-O", "Nxe4", "d4", "Nd6"}},
      {"Italian", {"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5", "c3", "Nf6"}},
      {"Two knights", {"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6", "Ng5"}},
      {"Scotch", {"e4", "e5", "Nf3", "Nc6", "d4", "exd4", "Nxd4"}},
      {"Petroff", {"e4", "e5", "Nf3", "Nf6", "Nxe5", "d6", "Nf3", "Nxe4"}},
      {"King's gambit", {"e4", "e5", "f4", "exf4", "Nf3"}},
      {"French", {"e4", "e6", "d4", "d5", "Nc3", "Bb4", "e5", "c5"}},
      {"French Tarrasch", {"e4", "e6", "d4", "d5", "Nd2"}},
      {"French advance", {"e4", "e6", "d4", "d5", "e5", "c5", "c3", "Nc6", "Nf3"}},
      {"Caro-Kann", {"e4", "c6", "d4", "d5", "Nc3", "dxe4", "Nxe4", "Bf5"}},
      {"Caro-Kann advance", {"e4", "c6", "d4", "d5", "e5", "Bf5"}},
      {"Najdorf", {"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6"}},
      {"Dragon",
       {"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "g6", "Be3", "Bg7"}},
      {"Scheveningen", {"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "e6"}},
      {"Sveshnikov",
       {"e4", "c5", "Nf3", "Nc6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "e5", "Ndb5", "d6"}},
      {"Alapin", {"e4", "c5", "c3"}},
      {"Pirc", {"e4", "d6", "d4", "Nf6", "Nc3", "g6"}},
      {"Scandinavian", {"e4", "d5", "exd5", "Qxd5", "Nc3"}},
      {"Alekhine", {"e4", "Nf6", "e5", "Nd5", "d4", "d6"}},
      {"Queen's gambit declined", {"d4", "d5", "c4", "e6", "Nc3", "Nf6", "Bg5", "Be7"}},
      {"Queen's gambit accepted", {"d4", "d5", "c4", "dxc4", "Nf3", "Nf6", "e3"}},
      {"Slav", {"d4", "d5", "c4", "c6", "Nf3", "Nf6", "Nc3", "dxc4"}},
      {"Semi-Slav", {"d4", "d5", "c4", "c6", "Nf3", "Nf6", "Nc3", "e6"}},
      {"Nimzo-Indian", {"d4", "Nf6", "c4", "e6", "Nc3", "Bb4"}},
      {"Queen's Indian", {"d4", "Nf6", "c4", "e6", "Nf3", "b6"}},
      {"King's Indian",
       {"d4", "Nf6", "c4", "g6", "Nc3", "Bg7", "e4", "d6", "Nf3", "O-O", "Be2", "e5"}},
      {"Gruenfeld", {"d4", "Nf6", "c4", "g6", "Nc3", "d5", "cxd5", "Nxd5", "e4", "Nxc3", "bxc3"}},
      {"Benoni", {"d4", "Nf6", "c4", "c5", "d5", "e6", "Nc3", "exd5", "cxd5", "d6"}},
      {"Benko", {"d4", "Nf6", "c4", "c5", "d5", "b5"}},
      {"Dutch", {"d4", "f5", "g3", "Nf6", "Bg2"}},
      {"Catalan", {"d4", "Nf6", "c4", "e6", "g3", "d5", "Bg2"}},
      {"London", {"d4", "d5", "Bf4", "Nf6", "e3"}},
      {"English", {"c4", "e5", "Nc3", "Nf6"}},
      {"Symmetrical English", {"c4", "c5", "Nc3", "Nc6", "g3"}},
      {"Reti", {"Nf3", "d5", "c4"}},
      {"King's Indian attack", {"Nf3", "d5", "g3", "Nf6", "Bg2"}},
  };
  for (const Covered& opening : cases) {
    BookPosition at(opening.line);
    const i32 chosen = at.probe();
    EXPECT_NE(chosen, bookNoMove) << opening.name;
  }
}

struct Avoided {
  const char* name;
  std::vector<std::string> line;
  std::vector<std::string> neverPlayed;
};

// Moves the book marks as good for the other side: the program, whichever
// side it plays, never chooses them from the book, and has a book answer
// when the opponent plays them.
TEST_F(ShippedBook, MarkedMovesAreNeverChosenAndArePunished) {
  GeneratorGuard guard;
  runcreatebook();
  const std::vector<Avoided> cases = {
      {"1. e4 e5 2. Nf3", {"e4", "e5", "Nf3"}, {"f5", "d5", "f6"}},
      {"1. e4 e5", {"e4", "e5"}, {"Qh5", "Qf3"}},
      {"1. e4 e5 2. Nf3 Nc6 3. Bc4", {"e4", "e5", "Nf3", "Nc6", "Bc4"}, {"Nd4"}},
      {"1. d4", {"d4"}, {"e5", "g5"}},
      {"1. d4 d5", {"d4", "d5"}, {"e4"}},
      {"start", {}, {"g4", "f3", "h4", "Nh3", "Na3"}},
  };
  constexpr int tries = 40;
  for (const Avoided& position : cases) {
    BookPosition at(position.line);
    std::set<i32> never;
    for (const std::string& text : position.neverPlayed) {
      never.insert(at.indexof(text));
      BookPosition after(position.line);
      after.play(after.moves[after.indexof(text)]);
      after.refresh();
      EXPECT_NE(after.probe(), bookNoMove) << position.name << " " << text;
    }
    for (int i = 0; i < tries; ++i) {
      const i32 chosen = at.probe();
      EXPECT_NE(chosen, bookNoMove) << position.name;
      EXPECT_EQ(never.count(chosen), 0u) << position.name;
    }
  }
}

// Book games of the probe against itself from many generator states: every
// game stays in the book for several moves and every move is legal.
TEST_F(ShippedBook, BookGamesRunSeveralMovesDeep) {
  GeneratorGuard guard;
  runcreatebook();
  constexpr int games = 20;
  constexpr int shortestGame = 8;
  for (int game = 0; game < games; ++game) {
    BookPosition at;
    int plies = 0;
    for (i32 chosen = at.probe(); chosen != bookNoMove; chosen = at.probe()) {
      ASSERT_GE(chosen, 0);
      ASSERT_LE(chosen, at.lastIndex);
      at.play(at.moves[chosen]);
      at.refresh();
      ++plies;
      ASSERT_LT(plies, 200);
    }
    EXPECT_GE(plies, shortestGame) << "game " << game;
  }
}

}  // namespace

}  // namespace talvik::test
