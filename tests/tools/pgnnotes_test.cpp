// The annotations of PGN as the tools' reader keeps them and their writer
// writes them back: a game written back reads as it was read, and the
// annotated games of analyse keep every annotation of their input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/run_program.h"
#include "tools/pgnreader.h"
#include "tools/pgnwriter.h"

namespace talvik::tools {
namespace {

using Notes = std::vector<PgnNote>;

std::string datafile(const char* name) { return std::string(TALVIK_TEST_DATA) + "/" + name; }

// The games written back as PGN, with move numbers as a plain game has
// them.
std::string writtenback(const std::vector<PgnGame>& games) {
  std::FILE* out = std::tmpfile();
  for (const PgnGame& g : games) {
    writepgntags(out, g.tags);
    std::vector<PgnMoveText> moves;
    for (size_t i = 0; i < g.moves.size(); ++i) {
      const std::string number = std::to_string(i / 2 + 1) + (i % 2 == 0 ? "." : "...");
      moves.push_back({number, g.moves[i], g.notes[i]});
    }
    writemovetext(out, g.opening, moves, g.result);
  }
  std::rewind(out);
  std::string text;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

void expectsamegames(const std::vector<PgnGame>& a, const std::vector<PgnGame>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].tags, b[i].tags);
    EXPECT_EQ(a[i].moves, b[i].moves);
    EXPECT_EQ(a[i].result, b[i].result);
    EXPECT_EQ(a[i].opening, b[i].opening);
    EXPECT_EQ(a[i].notes, b[i].notes);
  }
}

TEST(PgnNotes, EachAnnotationGoesWithItsMoveInTheFormPgnWritesIt) {
  struct Case {
    const char* text;
    std::vector<std::string> moves;
    Notes opening;
    std::vector<Notes> notes;
  };
  const Case cases[] = {
      {"{first}  1.e4! e5?! 2. Nf3 $14 *",
       {"e4", "e5", "Nf3"},
       {"{first}"},
       {{"$1"}, {"$6"}, {"$14"}}},
      {"1. e4 !! {a\n   b  } ; rest of line }\n e5 ?? *",
       {"e4", "e5"},
       {},
       {{"$3", "{a b}", "{rest of line}"}, {"$4"}}},
      {"1. e4 {} { } e5 *", {"e4", "e5"}, {}, {{}, {}}},
      {"1. e4 (1. d4 {a ) here} (1. c4 $2) ; x\n d5) e5 *",
       {"e4", "e5"},
       {},
       {{"(1. d4 {a ) here} (1. c4 $2) {x} d5)"}, {}}},
      {"1. e4 (1. d4\n% an escape line ( {\n1... d5 *", {"e4"}, {}, {{"(1. d4 1... d5)"}}},
      {"1. e4 e5 {not closed", {"e4", "e5"}, {}, {{}, {"{not closed}"}}},
      {"1. e4 e.p. e5 $ 2. Nf3 *", {"e4", "e5", "Nf3"}, {}, {{}, {}, {}}},
      // Every number in front of a word goes; glyphs stay on a word that
      // would read as no move without them.
      {"1.1.e4 1...e5?? 1/2-1/2?? e.p.! *",
       {"e4", "e5", "1/2-1/2??", "e.p.!"},
       {},
       {{}, {"$4"}, {}, {}}},
  };
  for (const Case& c : cases) {
    const std::vector<PgnGame> games = readpgntext(c.text);
    ASSERT_EQ(games.size(), 1u) << c.text;
    EXPECT_EQ(games[0].moves, c.moves) << c.text;
    EXPECT_EQ(games[0].opening, c.opening) << c.text;
    EXPECT_EQ(games[0].notes, c.notes) << c.text;
  }
}

TEST(PgnNotes, GamesWrittenBackReadAsTheyWereRead) {
  for (const char* name : {"annotated.pgn", "games.pgn"}) {
    const std::vector<PgnGame> games = readpgntext(test::readwholefile(datafile(name)));
    ASSERT_GE(games.size(), 3u) << name;
    expectsamegames(readpgntext(writtenback(games)), games);
  }
}

TEST(PgnNotes, CommentsWrittenBackHaveTheirCommandsInFront) {
  struct Case {
    const char* note;
    const char* written;
  };
  const Case cases[] = {
      {"{[%clk 0:03:00]}", "{[%clk 0:03:00]}"},
      {"{[%eval 0.17] [%clk 0:03:00]}", "{[%clk 0:03:00]}"},
      {"{[%eval #-3]}", ""},
      {"{good move [%clk 0:01:00] indeed [%emt 0:00:05]}",
       "{[%clk 0:01:00][%emt 0:00:05] good move indeed}"},
      {"{[%evaluation is no command] x}", "{[%evaluation is no command] x}"},
      {"{an open [% bracket}", "{an open [% bracket}"},
      {"$4", "$4"},
      {"(1. d4 {[%eval 0.1]})", "(1. d4 {[%eval 0.1]})"},
  };
  for (const Case& c : cases) EXPECT_EQ(commentwithout(c.note, "eval"), c.written) << c.note;
}

// analyse writes every annotation of its input back with its move, its
// own comment after them (before a variation), and the main line whole.
TEST(PgnNotes, AnalyseKeepsTheAnnotationsOfItsInput) {
  test::ProgramOptions options;
  options.binary = TALVIK_TOOLS_BINARY;
  options.arguments = {"analyse", datafile("annotated.pgn"), "--depth", "2"};
  const test::ProgramRun run = test::runprogram(options);
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const std::vector<PgnGame> input = readpgntext(test::readwholefile(datafile("annotated.pgn")));
  const std::vector<PgnGame> output = readpgntext(run.output);
  ASSERT_EQ(output.size(), input.size());
  for (size_t g = 0; g < input.size(); ++g) {
    // The moves as written and as standard notation writes them.
    std::vector<std::string> written = input[g].moves;
    for (std::string& move : written)
      for (char& c : move)
        if (c == '0') c = 'O';
    EXPECT_EQ(output[g].moves, written);
    EXPECT_EQ(output[g].result, input[g].result);
    ASSERT_EQ(output[g].notes.size(), input[g].notes.size());
    for (size_t i = 0; i < input[g].notes.size(); ++i) {
      Notes kept;
      int own = 0;
      for (const PgnNote& note : output[g].notes[i]) {
        const bool ours = note.rfind("{[%eval ", 0) == 0 || note.rfind("{mate", 0) == 0;
        if (ours) {
          ++own;
          // Before any variation of the input.
          EXPECT_TRUE(kept.empty() || kept.back()[0] != '(') << output[g].moves[i];
        } else {
          kept.push_back(note);
        }
      }
      EXPECT_EQ(own, 1) << output[g].moves[i];
      // The analysis's own marks may come before the input's NAGs.
      while (!kept.empty() &&
             (kept.front() == "$2" || kept.front() == "$4" || kept.front() == "$6") &&
             kept != input[g].notes[i]) {
        kept.erase(kept.begin());
      }
      EXPECT_EQ(kept, input[g].notes[i]) << output[g].moves[i];
    }
  }
}

}  // namespace
}  // namespace talvik::tools
