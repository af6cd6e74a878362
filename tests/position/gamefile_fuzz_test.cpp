// Malformed game files: truncated, corrupted, binary, with huge numbers and
// overlong words. Every file must load cleanly or be rejected as an invalid
// position; a loaded game must be sound in every record (the sanitizer
// build watches the reads and writes).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board.h"
#include "frontend/savedgame.h"
#include "position/gamefile.h"

namespace talvik::test {
namespace {

const std::string savedGame =
    "[Event \"Talvik game\"]\n"
    "  1. e2e4  e7e5  \n"
    "  2. g1f3  b8c6  \n"
    "  3. f1b5  a7a6  \n"
    "  4. e1g1  *\n";

// Eight lines of nine numbers, rank 8 first: eight squares, then one slot. The -1 ending the first
// line puts Black on move, so e8g8 comes before e1c1.
const std::string editedGame =
    "[Event \"Talvik game\"]\n"
    "{ Talvik edited position: $E\n"
    "-4  0  0  0 -6  0  0 -4 -1 \n"
    "-1 -1 -1  0  0 -1 -1 -1  0 \n"
    " 0  0  0  0  0  0  0  0  3 \n"
    " 0  0  0  0  0  0  0  0  3 \n"
    " 0  0  0 -1  1  0  0  0  7 \n"
    " 0  0  0  0  0  0  0  0  4 \n"
    " 1  1  1  1  0  1  1  1  0 \n"
    " 4  0  0  0  6  0  0  4  4 \n"
    "}\n"
    "  1. e8g8  e1c1  \n"
    "  2. a8d8  *\n";

// PGN as other programs write it: tags, a comment, short move names, check signs and a result in
// place of "*".
const std::string foreignGame =
    "[Event \"Casual\"]\n[White \"A\"]\n[Black \"B\"]\n\n"
    "1. e4 c5 {Sicilian} 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 6. Be3 e5 7. Nb3 Be6 "
    "8. f3 Be7 9. Qd2 O-O 10. O-O-O Nbd7 11. g4 b5 12. g5 b4 13. Ne2 Ne8 14. f4 a5 "
    "15. f5 a4 16. Nbd4 exd4 17. Nxd4 b3 18. Kb1 bxc2+ 19. Nxc2 Bb3 20. axb3 axb3 "
    "21. Na3 Ra1+ 0-1\n";

const std::vector<std::string> fenLines = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -\n",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -\n",
};

// Numbers that break every range a slot has, and some that fit.
const std::vector<std::string> oddNumbers = {
    "2147483647", "-2147483648", "2147483648", "-2147483649", "4294967297", "99999999999999999999",
    "7",          "-7",          "9",          "-9",          "8",          "-8",
    "4",          "-1",          "0",          "2",           "-",          "+",
    "--1",        "1e5",         "0x10",
};

// A loaded game is sound in every record, its position would pass the
// admission test, and the generator runs on it.
void expectsound(const Game& g, const std::string& what) {
  // Both bounds are asserts because gamePlies indexes gameRecord just below; an assert leaves this
  // function before a bad value can read outside the array.
  ASSERT_GE(g.gamePlies, 0) << what;
  ASSERT_LE(g.gamePlies, loadPliesLimit) << what;
  EXPECT_EQ(g.gameRecord[g.gamePlies].fromFile, -1) << what;
  // One key is counted per ply; the start's key sits at index 0 and is not counted.
  EXPECT_EQ(g.history.keyHistoryCount, g.gamePlies) << what;
  EXPECT_TRUE(g.sideToMove == white || g.sideToMove == black) << what;
  const char* wrong = "";
  EXPECT_EQ(positionok(&g.position, &g.lists, &g.map, &g.key, &g.material, &wrong), 1)
      << what << ": " << wrong;
  // g is const and admitposition takes a pointer it may write through, so a copy is tested. Its
  // side slot is set from sideToMove, the side that is really on move.
  Position copy = g.position;
  copy.sidetomove() = g.sideToMove;
  EXPECT_EQ(admitposition(&copy, &wrong), 1) << what << ": " << wrong;
  MoveList list;
  // The generator works on a scratch copy; comparing it afterwards shows that generation put back
  // whatever it changed.
  Position pos = g.position;
  legalmoves(g.sideToMove, &list, &pos, 0);
  EXPECT_EQ(pos, g.position) << what;
}

std::FILE* streamof(const std::string& content) {
  // tmpfile opens in binary update mode, so zero bytes and line ends reach the loader unchanged.
  std::FILE* file = std::tmpfile();
  std::fwrite(content.data(), 1, content.size(), file);
  std::rewind(file);
  return file;
}

// Loads the text both ways; a clean outcome, and a sound game when loaded.
void loadboth(const std::string& text, Game* g) {
  // Both readers get the same Game, still holding what earlier loads left, so a field that a
  // reader forgets to reset can show up in expectsound.
  for (const bool asFen : {false, true}) {
    std::FILE* file = streamof(text);
    ASSERT_NE(file, nullptr);
    i32 cut = 0;
    const i32 outcome = asFen ? readfenfile(file, g) : readpgn(file, g, &cut);
    std::fclose(file);
    ASSERT_TRUE(outcome == loadDone || outcome == loadInvalid || outcome == loadStopped)
        << outcome;
    if (outcome == loadDone) expectsound(*g, (asFen ? "fen: " : "pgn: ") + text.substr(0, 60));
    // A failed assert in expectsound leaves only expectsound; without this question the second
    // reader would still run. The tests ask again to stop their loops and name the input.
    if (testing::Test::HasFailure()) return;
  }
}

// GoogleTest builds a new fixture for each test, so each one begins with a new Game and with the
// generator at its seed, whichever tests ran before.
class MalformedFiles : public testing::Test {
 protected:
  std::unique_ptr<Game> g = std::make_unique<Game>();
  // The fixed seed makes a failing round repeat with the same standard library.
  std::mt19937 random{20261218};

  std::vector<std::string> seeds() const {
    std::vector<std::string> all = {savedGame, editedGame, foreignGame};
    all.insert(all.end(), fenLines.begin(), fenLines.end());
    return all;
  }
  // Gives 0 to count - 1, so pick(8) gives 0 to 7. count must not be 0: count - 1 would wrap to
  // the largest size_t.
  size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); }
};

TEST_F(MalformedFiles, EveryTruncation) {
  for (const std::string& seed : seeds()) {
    for (size_t length = 0; length <= seed.size(); ++length) {
      loadboth(seed.substr(0, length), g.get());
      ASSERT_FALSE(HasFailure()) << seed.substr(0, length);
    }
  }
}

TEST_F(MalformedFiles, CorruptedBytes) {
  const std::vector<std::string> all = seeds();
  for (int round = 0; round < 3000; ++round) {
    std::string text = all[pick(all.size())];
    const size_t changes = 1 + pick(8);
    // Places may repeat and a byte may be replaced by itself, so sometimes fewer bytes differ than
    // changes says.
    for (size_t i = 0; i < changes; ++i) text[pick(text.size())] = static_cast<char>(pick(256));
    loadboth(text, g.get());
    ASSERT_FALSE(HasFailure()) << round;
  }
}

TEST_F(MalformedFiles, OddNumbersInTheStartComment) {
  // Each of the 72 numbers in turn replaced by every odd number.
  const size_t begin = editedGame.find("$E") + 2;
  // The first '}' closes the start comment, so the move numbers after it are left out.
  const size_t end = editedGame.find('}');
  std::vector<std::pair<size_t, size_t>> numbers;  // place and length in the text
  for (size_t at = begin; at < end;) {
    while (at < end && (editedGame[at] == ' ' || editedGame[at] == '\n')) ++at;
    size_t stop = at;
    while (stop < end && editedGame[stop] != ' ' && editedGame[stop] != '\n') ++stop;
    // After the last number only a line end is left: stop equals at, nothing is added, and at
    // reaches end.
    if (stop > at) numbers.emplace_back(at, stop - at);
    at = stop;
  }
  ASSERT_EQ(numbers.size(), 72u);
  for (const auto& [at, length] : numbers) {
    for (const std::string& odd : oddNumbers) {
      // Each try begins from the whole text: a replacement of another length would shift the
      // places found for the later numbers.
      std::string text = editedGame;
      text.replace(at, length, odd);
      loadboth(text, g.get());
      ASSERT_FALSE(HasFailure()) << odd << " at " << at;
    }
  }
}

TEST_F(MalformedFiles, BinaryNoise) {
  for (int round = 0; round < 500; ++round) {
    std::string text(pick(2000), '\0');
    for (char& c : text) c = static_cast<char>(pick(256));
    loadboth(text, g.get());
    ASSERT_FALSE(HasFailure()) << round;
  }
}

TEST_F(MalformedFiles, OverlongWordsAndLines) {
  const std::string longWord(100000, 'e');
  const std::string longNumber(5000, '9');
  const std::string fenRun(5000, 'P');
  for (const std::string& text : {
           longWord,
           "1. " + longWord + " e4 e5",
           "1. e4" + longWord + " e5",
           "[Event \"" + longWord + "\"] 1. d4",
           "$E " + longNumber + " 0 0",
           "$E" + longWord,
           fenRun + "/8/8/8/8/8/8/4K3 w - -",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w " + std::string(5000, 'K') + " -",
           "4k3/8/8/8/8/8/8/4K3 w - -" + longWord,
           std::string(300, '/') + " w - -",
           std::string(5000, '\n') + "4k3/8/8/8/8/8/8/4K3 w - -",
       }) {
    loadboth(text, g.get());
    ASSERT_FALSE(HasFailure()) << text.substr(0, 60);
  }
}

TEST_F(MalformedFiles, WordsSpliced) {
  // Pieces of the seeds glued together in random order: move sections that
  // start and end anywhere, several "new" and "$E" words, half comments.
  const std::vector<std::string> all = seeds();
  const std::vector<std::string> extras = {" new ", " $E ", " * ", " [ ",
                                           " 1. ",  " {",   "} ",  "\n"};
  for (int round = 0; round < 1000; ++round) {
    std::string text;
    const size_t parts = 1 + pick(6);
    for (size_t i = 0; i < parts; ++i) {
      const std::string& seed = all[pick(all.size())];
      const size_t from = pick(seed.size());
      // from is at most size - 1, and the length runs from 0 up to all that is left, so a piece
      // may be empty or reach the seed's end.
      text += seed.substr(from, pick(seed.size() - from + 1));
      text += extras[pick(extras.size())];
    }
    loadboth(text, g.get());
    ASSERT_FALSE(HasFailure()) << round << ": " << text;
  }
}

}  // namespace
}  // namespace talvik::test
