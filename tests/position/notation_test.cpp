// Move texts and the move parser.
#include <gtest/gtest.h>

#include "board.h"

namespace talvik::test {
namespace {

TEST(MoveText, FiveCharactersWithBlankOrPromotionLetter) {
  char buffer[6] = "xxxxx";
  movetext(4, 1, 4, 3, 0, buffer);
  EXPECT_STREQ(buffer, "e2e4 ");
  movetext(0, 6, 0, 7, bishop, buffer);
  EXPECT_STREQ(buffer, "a7a8b");
  movetext(7, 1, 7, 0, knight, buffer);
  EXPECT_STREQ(buffer, "h2h1n");
  movetext(0, 6, 0, 7, rook, buffer);
  EXPECT_STREQ(buffer, "a7a8r");
  movetext(0, 6, 0, 7, queen, buffer);
  EXPECT_STREQ(buffer, "a7a8q");
}

struct ParseCase {
  const char* fen;
  const char* text;
  const char* move;  // the move found, "" for none
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
  return out << '"' << c.text << "\" in " << c.fen;
}

class ParseMove : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseMove, FindsTheMoveOfTheLegalList) {
  const ParseCase& c = GetParam();
  Board b = boardfromfen(c.fen);
  MoveList list;
  const i32 last = legalmoves(b.side, &list, &b.pos, 0);
  const MoveList before = list;
  const Position position = b.pos;
  const i32 index = parsemove(c.text, b.side, &b.pos, &list, last);
  EXPECT_EQ(index == -1 ? std::string() : text(list[index]), c.move) << c.text;
  EXPECT_EQ(b.pos, position);
  for (i32 i = 0; i <= last; ++i) EXPECT_EQ(list[i], before[i]);
}

constexpr const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
constexpr const char* promotion = "k7/4P3/8/8/8/8/8/4K3 w - -";
constexpr const char* twoKnights = "4k3/8/8/8/8/2N5/8/4K1N1 w - -";
constexpr const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
constexpr const char* blackCastles = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -";
constexpr const char* bFile = "4k3/8/8/8/8/2p5/1P1B4/4K3 w - -";

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseMove,
    testing::Values(
        ParseCase{start, "e4", "e2e4"}, ParseCase{start, "e2e4", "e2e4"},
        ParseCase{start, "e2-e4", "e2e4"}, ParseCase{start, "Nf3", "g1f3"},
        ParseCase{start, "g1f3", "g1f3"}, ParseCase{start, "Ng1f3", "g1f3"},
        ParseCase{start, "Nc3", "b1c3"}, ParseCase{start, "xe4", "e2e4"},
        ParseCase{start, "Ke2", ""}, ParseCase{start, "e5", ""}, ParseCase{start, "", ""},
        // suffixes after short algebraic are harmless
        ParseCase{start, "Nf3+", "g1f3"}, ParseCase{start, "e4!?", "e2e4"},
        // only lower-case a..h are files; 'P' names no piece
        ParseCase{start, "E4", ""}, ParseCase{start, "Pe4", ""}, ParseCase{start, "nf3", "g1f3"},
        // promotion needs its letter in both forms
        ParseCase{promotion, "e8=Q", "e7e8q"}, ParseCase{promotion, "e8/q", "e7e8q"},
        ParseCase{promotion, "e7e8q", "e7e8q"}, ParseCase{promotion, "e7-e8=Q", "e7e8q"},
        ParseCase{promotion, "e7-e8/q", "e7e8q"}, ParseCase{promotion, "e8=N", "e7e8n"},
        ParseCase{promotion, "e8=b", "e7e8b"}, ParseCase{promotion, "e8=R", "e7e8r"},
        ParseCase{promotion, "e8", ""}, ParseCase{promotion, "e7e8", ""},
        ParseCase{promotion, "e8=K", ""}, ParseCase{promotion, "e8=", ""},
        // a '=' or '/' at position 0 is no promotion mark
        ParseCase{promotion, "=e8", ""}, ParseCase{start, "=e4", ""},
        // two knights reach e2: the first in list order, or the named one
        ParseCase{twoKnights, "Ne2", "g1e2"}, ParseCase{twoKnights, "Nce2", "c3e2"},
        ParseCase{twoKnights, "Nge2", "g1e2"}, ParseCase{twoKnights, "N3e2", "c3e2"},
        ParseCase{twoKnights, "Nc3e2", "c3e2"},
        // castling
        ParseCase{castles, "o-o", "e1g1"}, ParseCase{castles, "O-O", "e1g1"},
        ParseCase{castles, "o-o-o", "e1c1"}, ParseCase{castles, "O-O-O", "e1c1"},
        ParseCase{blackCastles, "o-o", "e8g8"}, ParseCase{blackCastles, "o-o-o", "e8c8"},
        ParseCase{castles, "0-0", ""}, ParseCase{castles, "0-0-0", ""},
        ParseCase{castles, "O-O+", ""}, ParseCase{castles, "e1g1", "e1g1"},
        // a lower-case b is a file before it is a bishop
        ParseCase{bFile, "bxc3", "b2c3"}, ParseCase{bFile, "bc3", "b2c3"},
        ParseCase{bFile, "Bxc3", "d2c3"}, ParseCase{bFile, "Bc3", "d2c3"},
        ParseCase{bFile, "b3", "b2b3"},
        // long texts: only the first nine characters count
        ParseCase{start, "e2e4xxxxxxxxxxx", "e2e4"}, ParseCase{start, "xxxxxxxxxe4", ""}));

}  // namespace
}  // namespace talvik::test
