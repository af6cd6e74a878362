// talvik-tools analyse on real games: the annotated PGN it writes reads back
// in the program's own loader with every move, the comments, variations
// and NAGs of its input are kept, its graphs are well-formed XML, and bad
// input is one clear message and status 1.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "frontend/run_program.h"
#include "frontend/savedgame.h"

namespace talvik::test {
namespace {

std::string datafile(const char* name) { return std::string(TALVIK_TEST_DATA) + "/" + name; }

ProgramRun analyse(std::vector<std::string> arguments,
                   std::vector<std::pair<std::string, std::string>> files = {}) {
  ProgramOptions options;
  options.binary = TALVIK_TOOLS_BINARY;
  options.arguments = {"analyse"};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.files = std::move(files);
  return runprogram(options);
}

std::string fileafter(const ProgramRun& run, const std::string& name) {
  for (const auto& [file, content] : run.filesAfter)
    if (file == name) return content;
  ADD_FAILURE() << name << " was not written";
  return "";
}

// The games of a PGN text, each from its first tag to the next game's.
std::vector<std::string> splitgames(const std::string& text) {
  std::vector<std::string> games;
  size_t at = text.find("[Event ");
  while (at != std::string::npos) {
    const size_t next = text.find("\n[Event ", at + 1);
    games.push_back(
        text.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
    at = next == std::string::npos ? next : next + 1;
  }
  return games;
}

// What the program's own loader makes of one game's text: its moves in
// coordinates.
std::vector<std::string> loadedmoves(const std::string& text, Position* start = nullptr) {
  initkeys();
  std::FILE* in = std::tmpfile();
  std::fputs(text.c_str(), in);
  std::rewind(in);
  auto g = std::make_unique<Game>();
  i32 cut = 0;
  EXPECT_EQ(readpgn(in, g.get(), &cut), loadDone);
  std::fclose(in);
  std::vector<std::string> moves;
  for (i32 i = 0; i < g->gamePlies; ++i) {
    const Move& m = g->gameRecord[i];
    char coordinates[6];
    movetext(m.fromFile, m.fromRank, m.toFile, m.toRank, m.promotion, coordinates);
    moves.push_back(coordinates);
  }
  if (start != nullptr) *start = g->editedStart;
  return moves;
}

// The text with its line ends as blanks, as a PGN reader sees it.
std::string oneline(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A small well-formedness check: balanced, properly nested elements with
// quoted attributes, one root, and no bare '<' or '&' in text.
bool wellformedxml(const std::string& x, std::string* why) {
  std::vector<std::string> open;
  int roots = 0;
  size_t i = 0;
  auto fail = [&](const std::string& what) {
    *why = what + " at byte " + std::to_string(i);
    return false;
  };
  while (i < x.size()) {
    if (x[i] == '&') {
      const size_t end = x.find(';', i);
      const std::string entity = end == std::string::npos ? "" : x.substr(i, end + 1 - i);
      if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" &&
          entity != "&apos;") {
        return fail("bare '&'");
      }
      i = end + 1;
    } else if (x.compare(i, 2, "<?") == 0) {
      const size_t end = x.find("?>", i);
      if (end == std::string::npos) return fail("unclosed declaration");
      i = end + 2;
    } else if (x[i] == '<') {
      const bool closing = x[i + 1] == '/';
      size_t j = i + (closing ? 2 : 1);
      std::string name;
      while (j < x.size() && (std::isalnum(static_cast<unsigned char>(x[j])) || x[j] == '-')) {
        name += x[j++];
      }
      if (name.empty()) return fail("a tag without a name");
      bool empty = false;
      while (j < x.size() && x[j] != '>') {
        if (x[j] == '"' || x[j] == '\'') {
          const size_t close = x.find(x[j], j + 1);
          if (close == std::string::npos) return fail("unclosed attribute value");
          if (x.substr(j, close - j).find('<') != std::string::npos) return fail("'<' in a value");
          j = close + 1;
          continue;
        }
        if (x[j] == '=' && x[j + 1] != '"' && x[j + 1] != '\'') return fail("unquoted value");
        if (x[j] == '/') empty = true;
        ++j;
      }
      if (j >= x.size()) return fail("unclosed tag");
      if (closing) {
        if (open.empty() || open.back() != name) return fail("</" + name + "> out of order");
        open.pop_back();
      } else if (!empty) {
        if (open.empty()) ++roots;
        open.push_back(name);
      } else if (open.empty()) {
        ++roots;
      }
      i = j + 1;
    } else {
      ++i;
    }
  }
  if (!open.empty()) return fail("<" + open.back() + "> never closed");
  if (roots != 1) return fail(std::to_string(roots) + " root elements");
  return true;
}

void expectwellformed(const std::string& svg, const std::string& name) {
  std::string why;
  EXPECT_TRUE(wellformedxml(svg, &why)) << name << ": " << why;
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos) << name;
  // A real parser as well, where one is at hand.
  if (std::system("python3 -c 'import xml.etree.ElementTree' >/dev/null 2>&1") != 0) return;
  // The picture goes to the parser's standard input, so that tests running
  // side by side share no file.
  std::FILE* parser =
      popen("python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.stdin)'", "w");
  ASSERT_NE(parser, nullptr);
  std::fputs(svg.c_str(), parser);
  EXPECT_EQ(pclose(parser), 0) << name << " does not parse";
}

// The checker itself tells well-formed text from the usual faults.
TEST(AnalyseTool, XmlCheckerRejectsWhatAParserWould) {
  std::string why;
  EXPECT_TRUE(
      wellformedxml("<?xml version=\"1.0\"?>\n<a x=\"1\"><b/>t&amp;<c y='2'></c></a>\n", &why))
      << why;
  for (const char* bad : {"<a><b></a></b>", "<a x=1/>", "<a>&</a>", "<a></a><b/>", "<a>",
                          "<a x=\"<\"/>", "<a></b>"}) {
    EXPECT_FALSE(wellformedxml(bad, &why)) << bad;
  }
}

TEST(AnalyseTool, RealGamesReadBackInTheProgramsLoaderWithEveryMove) {
  const ProgramRun run =
      analyse({datafile("games.pgn"), "--depth", "2", "--out", "out.pgn", "--svg", "graph.svg"});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.output, "");
  const std::vector<std::string> written = splitgames(fileafter(run, "out.pgn"));
  const std::vector<std::string> read = splitgames(readwholefile(datafile("games.pgn")));
  ASSERT_EQ(written.size(), 3u);
  ASSERT_EQ(read.size(), 3u);
  for (size_t i = 0; i < written.size(); ++i) {
    const std::vector<std::string> moves = loadedmoves(read[i]);
    EXPECT_GT(moves.size(), 30u);
    EXPECT_EQ(loadedmoves(written[i]), moves) << written[i];
    // One comment with the score per move, as [%eval] for interfaces, and
    // the best move only where it was not the move played.
    const std::string text = oneline(written[i]);
    EXPECT_EQ(count(text, "{[%eval ") + count(text, "{mate"), moves.size()) << text;
    const std::regex bestMove("([^ ]+?)[?!]* \\{[^}]* best=([^}]+)\\}");
    size_t withBest = 0;
    for (std::sregex_iterator m(text.begin(), text.end(), bestMove), end; m != end; ++m) {
      EXPECT_NE((*m)[1].str(), (*m)[2].str()) << m->str();
      ++withBest;
    }
    EXPECT_EQ(withBest, count(text, "best=")) << text;
    // Each side's summary before the moves.
    EXPECT_TRUE(std::regex_search(
        text, std::regex("\\]  \\{Talvik Version 4.14 at depth 2: White [0-9]+ inaccurac(y|ies), "
                         "[0-9]+ mistakes?, [0-9]+ blunders?, average loss [0-9]+\\.[0-9][0-9], "
                         "accuracy [0-9]+; Black [0-9]+ inaccurac")))
        << text;
    EXPECT_NE(written[i].find("[Annotator \"Talvik Version 4.14\"]\n"), std::string::npos);
  }
  EXPECT_NE(oneline(written[0]).find("17. Rd8# {mate} 1-0 "), std::string::npos) << written[0];
  for (const char* graph : {"graph.svg", "graph-2.svg", "graph-3.svg"}) {
    expectwellformed(fileafter(run, graph), graph);
  }
  EXPECT_NE(run.errors.find("analyse: game 3 of 3, 47 moves\n"), std::string::npos) << run.errors;
}

TEST(AnalyseTool, CommentsVariationsNagsAndFenStartsAreReadSafely) {
  const ProgramRun run = analyse({datafile("annotated.pgn"), "--depth", "3", "--svg", "g.svg"});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  const std::vector<std::string> written = splitgames(run.output);
  ASSERT_EQ(written.size(), 3u) << run.output;
  // The annotations of the input are kept where they stood, a rest-of-line
  // comment as a brace comment, a glyph as its NAG. (Its game comment
  // holds moves, which the program's own loader, reading every word,
  // would play: that the main line reads back whole is shown by a PGN
  // reader in the tools' own tests.)
  // The marks the search gives the moves are beside the point here.
  const std::string game =
      std::regex_replace(oneline(written[0]), std::regex("(\\S)(\\?\\?|\\?!|\\?) "), "$1 ");
  for (const char* kept :
       {"[Annotator \"Talvik Version 4.14\"]  {Talvik Version 4.14 at depth 3: White ",
        "} {Moves in a comment are no moves: 1. d4 d5 2. c4} 1. e4 {[%eval ",
        " 2... d6 $1 {[%eval ", " 3... Bg4 $6 {[%eval ",
        "} (3... exd4 4. Qxd4 (4. Nxd4 {a comment with a ) in it} Nf6) Nc6) 4. dxe5 {",
        " 5... dxe5 {the rest of this line is a comment: 6. Qb3} {[%eval ", " 7. Qb3 $1 {",
        " 9... b5 $5 {", " 16. Qb8+ $3 {", " 17. Rd8# {and mate} {mate} 1-0 "}) {
    EXPECT_NE(game.find(kept), std::string::npos) << kept << "\n" << game;
  }
  EXPECT_NE(written[0].find("[Event \"Paris \\\"Opera\\\" game\"]"), std::string::npos);
  Position start{};
  EXPECT_EQ(loadedmoves(written[1], &start),
            (std::vector<std::string>{"a7a8q", "g2h2 ", "a8h8 ", "h2g2 "}));
  EXPECT_EQ(start.at(0, 6), pawn);  // the FEN tag's a7 pawn, through the start comment
  EXPECT_NE(written[1].find("[FEN \"8/P7/8/8/8/8/6k1/4K3 w - - 0 1\"]"), std::string::npos);
  // Giving the queen away for a pawn is marked, on the graph as well: the
  // move named beside its dot and in its hover text.
  EXPECT_NE(written[2].find("3. Qxe5+??"), std::string::npos) << written[2];
  const std::string graph = fileafter(run, "g-3.svg");
  EXPECT_NE(graph.find("<title>3. Qxe5+?? -"), std::string::npos) << graph;
  EXPECT_NE(graph.find(">3. Qxe5+?\?</text>"), std::string::npos) << graph;
  EXPECT_NE(graph.find(">Result *; analysed by Talvik Version 4.14 at depth 3</text>"),
            std::string::npos)
      << graph;
  expectwellformed(graph, "g-3.svg");
}

// Clock comments as interfaces write them are kept (the input's own
// [%eval] gives way to the new one) in a form the program's own loader
// still reads whole, and castling keeps its check sign.
TEST(AnalyseTool, ClocksAreKeptAndCastlingKeepsItsCheck) {
  const std::string text =
      "[Event \"clock\"]\n\n1. e4 { [%clk 0:03:00] } 1... e5 { [%eval 0.3] [%clk 0:02:59] }\n"
      "2. Nf3 { [%clk 0:02:58] } *\n\n"
      "[Event \"castling\"]\n[FEN \"5k2/8/8/8/8/8/8/4K2R w K - 0 1\"]\n\n1. O-O+ Kg7 *\n";
  const ProgramRun run = analyse({"game.pgn", "--depth", "2"}, {{"game.pgn", text}});
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const std::vector<std::string> written = splitgames(run.output);
  ASSERT_EQ(written.size(), 2u) << run.output;
  const std::string clocked = oneline(written[0]);
  EXPECT_NE(clocked.find(" 1. e4 {[%clk 0:03:00]} {[%eval "), std::string::npos) << clocked;
  EXPECT_NE(clocked.find(" 1... e5 {[%clk 0:02:59]} {[%eval "), std::string::npos) << clocked;
  EXPECT_NE(clocked.find(" 2. Nf3 {[%clk 0:02:58]} {[%eval "), std::string::npos) << clocked;
  EXPECT_EQ(count(clocked, "[%eval "), 3u) << clocked;
  EXPECT_EQ(loadedmoves(written[0]), (std::vector<std::string>{"e2e4 ", "e7e5 ", "g1f3 "}));
  EXPECT_NE(oneline(written[1]).find("} 1. O-O+ {[%eval "), std::string::npos) << written[1];
}

TEST(AnalyseTool, StandardPgnReaderTakesTheOutput) {
  const char* reader = "/usr/games/pgn-extract";
  if (!std::filesystem::exists(reader)) GTEST_SKIP() << "no pgn-extract here";
  const ProgramRun run = analyse({datafile("games.pgn"), "--depth", "2", "--out", "out.pgn"});
  ASSERT_EQ(run.exitStatus, 0);
  ProgramOptions options;
  options.binary = reader;
  options.arguments = {"-s", "out.pgn"};
  options.files = {{"out.pgn", fileafter(run, "out.pgn")}};
  const ProgramRun check = runprogram(options);
  EXPECT_EQ(check.errors, "");
  EXPECT_EQ(count(check.output, "[Event "), 3u);
  EXPECT_NE(check.output.find("Rd8# { mate } 1-0"), std::string::npos) << check.output;
}

TEST(AnalyseTool, BadInputIsOneClearMessageAndStatusOne) {
  struct Case {
    const char* name;  // the file named on the command line
    const char* file;  // what game.pgn holds; null when it is not written
    const char* errors;
  };
  const Case cases[] = {
      {"nothing.pgn", nullptr, "Error (fopen(\"nothing.pgn\", \"rt\")): analyse\n"},
      {"game.pgn", "", "Error (no game in \"game.pgn\"): analyse\n"},
      {"game.pgn", "{only a comment} ; and another\n",
       "Error (no game in \"game.pgn\"): analyse\n"},
      {"game.pgn", "[FEN \"4k3/8/8/8/8/8/8/3KK3 w - - 0 1\"]\n\n1. Kc1 *\n",
       "Error (game 1 at line 1: the FEN tag's position is refused, White has more than one "
       "king): analyse\n"},
      {"game.pgn", "[FEN \"4k3/8/8/8/8/8/8/4K3 w - e4 0 1\"]\n\n1. Kd2 *\n",
       "Error (game 1 at line 1: the FEN tag's position is refused, the en-passant field is "
       "\"e4\", not - or a square): analyse\n"},
      {"game.pgn", "[Event \"x\"]\n\n1. e4 e5 2. Qxz9 *\n",
       "Error (game 1 at line 1: \"Qxz9\" is no legal move): analyse\n"},
      {"game.pgn", "1. e4 e5 2. Ke3 *\n",
       "Error (game 1 at line 1: \"Ke3\" is no legal move): analyse\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> files;
    if (c.file != nullptr) files.emplace_back("game.pgn", c.file);
    const ProgramRun run = analyse({c.name, "--depth", "2"}, files);
    const std::string file = c.file == nullptr ? "(none)" : c.file;
    EXPECT_EQ(run.exitStatus, 1) << file;
    EXPECT_EQ(run.errors, c.errors) << file;
    EXPECT_EQ(run.signalNumber, 0);
  }
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"g.pgn", "--depth", "2", "--time", "1"},
        {"g.pgn", "--frob"},
        {"g.pgn", "--depth", "x"},
        {"g.pgn", "--out"},
        {}}) {
    const ProgramRun run = analyse(arguments);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.output.find(arguments.empty() ? "usage: " : "Error ("), std::string::npos)
        << run.output;
  }
}

// By time each position takes its share and then the next starts at once:
// two positions at one second are analysed in little more than two seconds.
TEST(AnalyseTool, ByTimeEachPositionTakesItsShareAndNoMore) {
  const auto started = std::chrono::steady_clock::now();
  const ProgramRun run =
      analyse({"game.pgn", "--time", "1", "--hash", "12"}, {{"game.pgn", "1. e4 *\n"}});
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_LT(wall.count(), 2.8);
}

// What is not a regular file is refused at once with the open's error line
// (a pipe without a writer would block the open, a device would be read
// for ever), and a file too long to be a game collection is not read whole.
TEST(AnalyseTool, OnlyRegularFilesOfBoundedSizeAreRead) {
  struct Case {
    const char* name;
    void (*prepare)(const std::filesystem::path& folder);
    const char* errors;
  };
  const Case cases[] = {
      {"fifo.pgn", [](const std::filesystem::path& f) { mkfifo((f / "fifo.pgn").c_str(), 0600); },
       "Error (fopen(\"fifo.pgn\", \"rt\")): analyse\n"},
      {"/dev/zero", nullptr, "Error (fopen(\"/dev/zero\", \"rt\")): analyse\n"},
      {"folder.pgn",
       [](const std::filesystem::path& f) { std::filesystem::create_directory(f / "folder.pgn"); },
       "Error (fopen(\"folder.pgn\", \"rt\")): analyse\n"},
      {"huge.pgn",
       [](const std::filesystem::path& f) {
         std::ofstream(f / "huge.pgn") << "1. e4 *\n";
         std::filesystem::resize_file(f / "huge.pgn", (64 << 20) + 1);
       },
       "Error (\"huge.pgn\" is longer than 67108864 bytes): analyse\n"},
  };
  for (const Case& c : cases) {
    ProgramOptions options;
    options.binary = TALVIK_TOOLS_BINARY;
    options.arguments = {"analyse", c.name, "--depth", "1"};
    if (c.prepare != nullptr) options.prepare = c.prepare;
    options.timeoutSeconds = 10;
    const ProgramRun run = runprogram(options);
    EXPECT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
    EXPECT_EQ(run.errors, c.errors);
  }
}

// A write that fails (a full disk, a file-size limit whose signal is left
// as it comes, standard output on a full device) is reported, and the run
// ends with status 1 instead of claiming success.
TEST(AnalyseTool, FailedWriteIsReportedWithStatusOne) {
  const std::string tools = TALVIK_TOOLS_BINARY;
  struct Case {
    std::vector<std::string> arguments;  // of the shell, or of the tool when fileSizeLimit is set
    long fileSizeLimit;
    const char* errors;
  };
  const Case cases[] = {
      {{"-c", "exec \"$0\" analyse game.pgn --depth 1 --out /dev/full", tools},
       0,
       "Error (fwrite(\"/dev/full\")): analyse\n"},
      {{"-c", "ulimit -f 1 && exec \"$0\" analyse game.pgn --depth 1 --out out.pgn", tools},
       0,
       "Error (fwrite(\"out.pgn\")): analyse\n"},
      {{"analyse", "game.pgn", "--depth", "1", "--out", "out.pgn"},
       300,
       "Error (fwrite(\"out.pgn\")): analyse\n"},
      {{"-c", "exec \"$0\" analyse game.pgn --depth 1 >/dev/full", tools},
       0,
       "Error (fwrite(\"standard output\")): analyse\n"},
  };
  const std::string games = readwholefile(datafile("games.pgn"));
  for (const Case& c : cases) {
    ProgramOptions options;
    options.binary = c.fileSizeLimit != 0 ? tools : "/bin/sh";
    options.arguments = c.arguments;
    options.fileSizeLimit = c.fileSizeLimit;
    options.files = {{"game.pgn", games}};
    const ProgramRun run = runprogram(options);
    EXPECT_EQ(run.signalNumber, 0) << c.arguments[1];
    EXPECT_EQ(run.exitStatus, 1) << c.arguments[1];
    const size_t at = run.errors.find(c.errors);
    EXPECT_NE(at, std::string::npos) << c.arguments[1] << "\n" << run.errors;
    // Stopped at the first game whose text did not fit.
    EXPECT_EQ(run.errors.find("game 3 of 3"), std::string::npos) << run.errors;
  }
}

// Tag bytes that are no UTF-8 leave the picture well-formed, and a FEN
// tag's move number as large as a 32-bit number goes counts on past it; one
// beyond it is refused.
TEST(AnalyseTool, ForeignTagBytesAndHugeMoveNumbersAreSafe) {
  const std::string text =
      "[White \"M\xfcller\"]\n[Black \"\xed\xa0\x80 \xc3 ok \xc3\xbc\"]\n"
      "[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 2147483647\"]\n\n"
      "2147483647. Kd2 Kd7 2147483648. Kc3 *\n\n"
      "[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 2147483648\"]\n\n1. Kd2 *\n";
  const ProgramRun run =
      analyse({"game.pgn", "--depth", "1", "--svg", "g.svg"}, {{"game.pgn", text}});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.errors.find("Error (game 2 at line 7: the FEN tag's move number is beyond "
                            "2147483647): analyse\n"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(oneline(run.output).find("2147483648. Kc3"), std::string::npos) << run.output;
  const std::string graph = fileafter(run, "g.svg");
  expectwellformed(graph, "g.svg");
  EXPECT_NE(graph.find("M\xef\xbf\xbdller"), std::string::npos) << graph;
  EXPECT_NE(graph.find("ok \xc3\xbc"), std::string::npos) << graph;
  EXPECT_NE(graph.find(">2147483648<"), std::string::npos) << graph;
}

// What analyse writes to standard error when that is a terminal.
std::string terminalprogress(const std::string& game) {
  const std::string folder = makescratchfolder();
  std::ofstream(folder + "/game.pgn") << game;
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return "no terminal";
  const pid_t child = fork();
  if (child == 0) {
    const int side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    const int nothing = open("/dev/null", O_RDWR);
    if (side < 0 || nothing < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(side, 2);
    execl(TALVIK_TOOLS_BINARY, TALVIK_TOOLS_BINARY, "analyse", "game.pgn", "--depth", "1",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;  // the terminal's far side closed with the program
    text.append(buffer, static_cast<size_t>(got));
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(terminal);
  std::filesystem::remove_all(folder);
  return text;
}

// On a terminal the progress names the position and estimates the time
// left; into a pipe it is one line a game (as the tests above see it).
TEST(AnalyseTool, ProgressOnATerminalEstimatesTheTimeLeft) {
  const std::string text = terminalprogress("1. e4 e5 2. Nf3 *\n\n1. d4 *\n");
  EXPECT_NE(text.find("\ranalyse: game 1 of 2, position 1 of 4, time left unknown"),
            std::string::npos)
      << text;
  EXPECT_TRUE(std::regex_search(
      text, std::regex("\ranalyse: game 2 of 2, position 2 of 2, about 0:0[0-9] left")))
      << text;
  EXPECT_EQ(text.find("analyse: game 1 of 2, 3 moves"), std::string::npos) << text;
}

// Without --depth or --time every position is searched to depth 8, the
// same on any machine; the summary says so.
TEST(AnalyseTool, DefaultSearchIsAFixedDepth) {
  const ProgramRun run = analyse(
      {"game.pgn"}, {{"game.pgn", "[FEN \"7k/8/6K1/8/8/8/8/R7 w - - 0 1\"]\n\n1. Ra8# 1-0\n"}});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_NE(run.output.find("{Talvik Version 4.14 at depth 8: White 0 inaccuracies,"),
            std::string::npos)
      << run.output;
}

// Searched backward with the tables kept, the game's own moves are seen
// deeper than the moves beside them, and at depth 4 the Opera game's
// 9...b5 and 11...Nbd7 look like errors; a mark stands only where a search
// of the move on its own sees the loss too, as it does for 14...Qe6.
TEST(AnalyseTool, AMarkStandsOnlyWhereASearchOnItsOwnSeesTheLossToo) {
  const ProgramRun run =
      analyse({"opera.pgn", "--depth", "4"},
              {{"opera.pgn", "[Event \"Paris\"]\n\n1.e4 e5 2.Nf3 d6 3.d4 Bg4 4.dxe5 Bxf3 5.Qxf3 dxe5 6.Bc4 Nf6 7.Qb3 Qe7 8.Nc3 c6 9.Bg5 b5 10.Nxb5 cxb5 11.Bxb5+ Nbd7 12.O-O-O Rd8 13.Rxd7 Rxd7 14.Rd1 Qe6 15.Bxd7+ Nxd7 16.Qb8+ Nxb8 17.Rd8# 1-0\n"}});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  const std::string text = oneline(run.output);
  for (const char* unmarked : {" 9... b5 {", " 11... Nbd7 {"})
    EXPECT_NE(text.find(unmarked), std::string::npos) << unmarked << "\n" << text;
  EXPECT_NE(text.find(" 14... Qe6?"), std::string::npos) << text;
}

// 25. Re7+ of Kasparov-Topalov, Wijk aan Zee 1999, pays off far beyond
// the depth: searched from the first position forward it looks like a rook
// lost and is marked; searched backward with the tables kept, the
// positions further on lend it their values and it is not.
using AnalyseLong = ::testing::Test;
TEST_F(AnalyseLong, ASacrificeWhosePointLiesBeyondTheDepthIsNotMarked) {
  const ProgramRun run = analyse({datafile("kasparov-topalov-24.pgn"), "--depth", "6"});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_NE(run.output.find("25. Re7+ {[%eval "), std::string::npos) << run.output;
}

// A damaged game among good ones is reported and left out; the others are
// written.
TEST(AnalyseTool, DamagedGameIsSkippedAndTheOthersWritten) {
  const std::string text =
      "[Event \"one\"]\n\n1. e4 e5 *\n\n[Event \"two\"]\n\n1. e4 e5 2. Bb6 *\n\n"
      "[Event \"three\"]\n\n1. d4 d5 *\n";
  const ProgramRun run = analyse({"game.pgn", "--depth", "2"}, {{"game.pgn", text}});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.errors.find("Error (game 2 at line 5: \"Bb6\" is no legal move): analyse\n"),
            std::string::npos)
      << run.errors;
  const std::vector<std::string> written = splitgames(run.output);
  ASSERT_EQ(written.size(), 2u) << run.output;
  EXPECT_EQ(written[0].rfind("[Event \"one\"]", 0), 0u);
  EXPECT_EQ(written[1].rfind("[Event \"three\"]", 0), 0u);
}

// Games without tags end at their result; each is written with the seven
// tags a PGN game must have.
TEST(AnalyseTool, GamesWithoutTagsAreSplitAtTheirResults) {
  const std::string text = "1. e4 e5 *\n1. d4 d5 1/2-1/2\n1.c4 e5 0-1";
  const ProgramRun run = analyse({"game.pgn", "--depth", "2"}, {{"game.pgn", text}});
  EXPECT_EQ(run.exitStatus, 0) << run.errors;
  const std::vector<std::string> written = splitgames(run.output);
  ASSERT_EQ(written.size(), 3u) << run.output;
  EXPECT_EQ(loadedmoves(written[1]), (std::vector<std::string>{"d2d4 ", "d7d5 "}));
  EXPECT_EQ(loadedmoves(written[2]), (std::vector<std::string>{"c2c4 ", "e7e5 "}));
  EXPECT_EQ(written[1].rfind("[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
                             "[White \"?\"]\n[Black \"?\"]\n[Result \"1/2-1/2\"]\n",
                             0),
            0u)
      << written[1];
  EXPECT_NE(written[2].find("0-1\n"), std::string::npos);
}

}  // namespace
}  // namespace talvik::test
