// talvik-tools eval and the term table it prints: the rows add up to the
// score evaluate returns, on every position of the test suites.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "eval/frame.h"
#include "fenboard.h"
#include "toolrun.h"

namespace talvik::test {
namespace {

// What readtable recovers from the printed text. scoreSeen tells a missing score line from a
// printed score of 0, since score is 0 in both cases.
struct TableSums {
  int rows = 0;
  long long sum = 0;    // of the rows' White-Black column
  long long score = 0;  // the score line
  bool scoreSeen = false;
};

// The rows between the heading and the rule, and the score line after it.
TableSums readtable(const std::string& text) {
  // A line-by-line scan with one state flag: the heading switches it on and the dashed rule
  // switches it off. Text before the heading, such as the board, matches no branch and is skipped.
  TableSums t;
  std::istringstream in(text);
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (line.rfind("group ", 0) == 0) {
      inTable = true;
    } else if (line.find("-----------") != std::string::npos) {
      // Must come before the row branch, or the rule itself would be counted and parsed as a row.
      inTable = false;
    } else if (inTable) {
      ++t.rows;
      // The number is whatever follows the last blank, so the padding between columns does not
      // matter. A row that ends in something other than a number makes stoll throw, which fails
      // the test.
      t.sum += std::stoll(line.substr(line.find_last_of(' ') + 1));
    } else if (line.rfind("score ", 0) == 0) {
      t.score = std::stoll(line.substr(line.find_last_of(' ') + 1));
      t.scoreSeen = true;
    }
  }
  return t;
}

std::vector<std::string> suitepositions() {
  std::vector<std::string> fens;
  for (const char* name : {"/wac.epd", "/bratko-kopec.epd"}) {
    for (const std::string& fen : epdpositions(std::string(TALVIK_TEST_DATA) + name))
      fens.push_back(fen);
  }
  return fens;
}

constexpr int termRows = termCount + 1;  // the material curve and every term

TEST(EvalTermTable, RowsAddUpToTheScoreOnEverySuitePosition) {
  initkeys();
  fillmaterialtable();
  const std::vector<std::string> fens = suitepositions();
  // Without this floor a missing or empty suite file would leave the loop below with little or
  // nothing to check, and the test would still pass.
  ASSERT_GT(fens.size(), 300u);
  for (const std::string& fen : fens) {
    Board b;
    const char* what = "";
    ASSERT_EQ(readboard(fen, &b, &what), 1) << fen << ": " << what;
    // The table is traced from evalFrame, which this call fills, so no other evaluation may come
    // between it and tracetermtable.
    const i32 score = evaluate(&b.key, &b.material, &b.pos, &b.lists, b.side, 0);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    const i32 sum = tracetermtable(&evalFrame, &b.material, score, out);
    // A stream open for both writing and reading needs a reposition between the two; this one also
    // goes back to the first byte.
    std::rewind(out);
    std::string text;
    // c stays an int so that EOF remains distinct from a byte of value 255.
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
    std::fclose(out);
    const TableSums t = readtable(text);
    // The row count catches a term left out of the table while its value is 0, which the sums
    // could not show.
    EXPECT_EQ(t.rows, termRows) << fen;
    EXPECT_TRUE(t.scoreSeen) << fen;
    EXPECT_EQ(t.score, score) << fen;
    EXPECT_EQ(t.sum, score) << fen << "\n" << text;
    // The sum tracetermtable returns is checked apart from the one added up from its printed rows.
    EXPECT_EQ(sum, score) << fen;
  }
}

// Scores are White's view whoever is to move: after 1 e4 it is Black's turn and the expected score
// is still +418.
TEST(EvalTool, BoardThenTableWhoseRowsGiveTheScore) {
  struct Case {
    const char* fen;
    long long score;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 418},
      {"4k3/8/8/8/4P3/8/8/4K3 w - -", 2153},
      {"4k3/8/8/8/8/8/8/R3K3 w Q -", 9798},
  };
  for (const Case& c : cases) {
    // Standard error is merged in, so a stray message ahead of the board breaks the prefix check
    // below.
    const ToolRun run = runtools(std::string("eval ") + c.fen + " 2>&1");
    EXPECT_EQ(run.status, 0) << c.fen << "\n" << run.out;
    EXPECT_EQ(run.out.rfind("\n     a   b   c   d   e   f   g   h\n   +---+", 0), 0u) << run.out;
    const TableSums t = readtable(run.out);
    EXPECT_EQ(t.rows, termRows) << c.fen;
    EXPECT_EQ(t.score, c.score) << c.fen << "\n" << run.out;
    EXPECT_EQ(t.sum, c.score) << c.fen << "\n" << run.out;
    // The text read is shown back, and the score also in pawns, the scale
    // analyse shows.
    EXPECT_NE(run.out.find(std::string("\nfen ") + c.fen + "\n"), std::string::npos) << run.out;
    char pawns[64];
    // Two decimals with a forced sign: 2153 becomes 2.153 and prints as +2.15, and 0 prints as
    // +0.00.
    std::snprintf(pawns, sizeof pawns, "\nin pawns: %+.2f, the scale of analyse (1000 is the",
                  c.score / 1000.0);
    EXPECT_NE(run.out.find(pawns), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nlazy entry: margin "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nphase "), std::string::npos) << run.out;
  }
}

// The whole output is compared, so an extra line, or a board printed before the error, fails the
// case. A call with no position at all also ends with status 1, but with the usage line.
TEST(EvalTool, RefusedOrMissingPositionIsOneErrorLineAndStatusOne) {
  struct Case {
    const char* arguments;
    const char* out;
  };
  const Case cases[] = {
      {"eval 4k3/8/8/8/8/8/8/3KK3 w - -",
       "Error (invalid position, White has more than one king): eval\n"},
      {"eval 4k3/8/8/8/8/8/4r3/4K3 b - -",
       "Error (invalid position, the side not to move is in check): eval\n"},
      // Text that is no FEN is refused for what is wrong with it, not read
      // leniently into some position.
      {"eval garbage", "Error (invalid position, the board field has 1 rank, not 8): eval\n"},
      {"eval 4k3/8/8/8/8/8/8/8/4K3 w",
       "Error (invalid position, the board field has 9 ranks, not 8): eval\n"},
      {"eval 4k3/8/8/8/8/8/8/4K4 w",
       "Error (invalid position, rank 1 of the board field has 9 squares, not 8): eval\n"},
      {"eval 4k3/8/8/8/8/8/8/4X3 w",
       "Error (invalid position, 'X' in the board field is no piece letter): eval\n"},
      {"eval 4k3/8/8/8/8/8/8/4K3",
       "Error (invalid position, no side to move after the board): eval\n"},
      {"eval 4k3/8/8/8/8/8/8/4K3 white",
       "Error (invalid position, the side to move is \"white\", not w or b): eval\n"},
      {"eval 4k3/8/8/8/8/8/8/4K3 w KK -",
       "Error (invalid position, the castling field is \"KK\", not - or letters of KQkq): eval\n"},
      {"eval 4k3/8/8/8/8/8/8/4K3 w - e4",
       "Error (invalid position, the en-passant field is \"e4\", not - or a square): eval\n"},
      {"eval 4k3/8/8/8/8/8/8/4K3 w - - 0 x",
       "Error (invalid position, the move count \"x\" is no number): eval\n"},
      {"eval 4k3/8/8/8/8/8/8/4K3 w - - 0 1 more",
       "Error (invalid position, text after the six fields of FEN): eval\n"},
      {"eval", "usage: talvik-tools eval FEN...\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = runtools(std::string(c.arguments) + " 2>&1");
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
  }
}

// --help tells the unit and has a line on every row of the term table.
TEST(EvalTool, HelpExplainsTheUnitAndEveryTermOfTheTable) {
  const ToolRun help = runtools("eval --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: talvik-tools eval FEN...\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("\nunit: 1000 is the material of one pawn"), std::string::npos)
      << help.out;
  const ToolRun run = runtools("eval rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  std::istringstream in(run.out);
  int rows = 0;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("group ", 0) == 0) {
      inTable = true;
    } else if (line.find("-----------") != std::string::npos) {
      inTable = false;
    } else if (inTable) {
      // The term's name is read by position, 14 characters from column 16, and its padding is
      // trimmed. A change to the table's column widths has to be matched here.
      std::string name = line.substr(16, 14);
      name.erase(name.find_last_not_of(' ') + 1);
      // The line break and two blanks in front and the blank behind make the whole name match at
      // the start of a help line, not as part of a longer name or inside a sentence.
      EXPECT_NE(help.out.find("\n  " + name + " "), std::string::npos) << name;
      ++rows;
    }
  }
  // Also fails when no table was printed, in which case the loop would have compared nothing.
  EXPECT_EQ(rows, termRows);
}

}  // namespace
}  // namespace talvik::test
