// talvik-tools epd: one line per position with the move in standard
// notation and whether it solves the line, the summary, and damaged lines
// reported by number and skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "frontend/run_program.h"

namespace talvik::test {
namespace {

// Puts "epd" in front of the arguments and hands the suite text over as suite.epd. An empty text
// hands over no file, so a case that passes "" runs without one.
ProgramRun epd(std::vector<std::string> arguments, const std::string& suite = "") {
  ProgramOptions options;
  options.binary = TALVIK_TOOLS_BINARY;
  options.arguments = {"epd"};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  if (!suite.empty()) options.files = {{"suite.epd", suite}};
  return runprogram(options);
}

// The output with the run's measures (nodes, times, rates) blanked, so that
// the rest can be compared exactly.
std::string withoutmeasures(const std::string& out) {
  // Takes the position lines, where nodes and time share a line. " +" also swallows the padding
  // before the numbers, so column widths that vary with the node count do not matter, while the
  // depth before them is still compared.
  std::string s =
      std::regex_replace(out, std::regex("nodes +[0-9]+ time +[0-9.]+ s"), "nodes N time T s");
  // The summary has nodes, time and rate on lines of their own, which the first pattern cannot
  // match because it wants a space, not a newline, before "time".
  s = std::regex_replace(s,
                         std::regex("\nnodes [0-9]+\ntime [0-9.]+ s\nnodes per second [0-9]+\n"),
                         "\nnodes N\ntime T s\nnodes per second R\n");
  return s;
}

constexpr const char* suite =
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - bm Qg6; id \"WAC.001\";\n"
    "\n"
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - am Bb5; id \"am test\";\n"
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#;\n";

TEST(EpdTool, OneLinePerPositionThenTheSummary) {
  const ProgramRun run = epd({"suite.epd", "--depth", "4"}, suite);
  EXPECT_EQ(run.exitStatus, 0) << run.output;
  // The first column is the id, or the line number where there is none. Under am the listed move
  // is the one to avoid, so playing Bb5 counts as missed and the operation is repeated at the end
  // of the line. A missed position alone leaves the exit status at 0.
  EXPECT_EQ(withoutmeasures(run.output),
            "WAC.001      Qg6      solved depth  4 nodes N time T s\n"
            "am test      Bb5      missed depth  4 nodes N time T s  am Bb5\n"
            "line 4       Rd8#     solved depth  4 nodes N time T s\n"
            "solved 2 of 3\n"
            "nodes N\ntime T s\nnodes per second R\n");
}

TEST(EpdTool, DamagedLinesAreReportedByNumberAndSkipped) {
  const std::string damaged = std::string(suite) +
                              "not a position\n"
                              "4k3/8/8/8/8/8/8/3KK3 w - - bm Kc2;\n"
                              "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd9;\n"
                              "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - id \"x\";\n"
                              "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8; id \"open;\n"
                              "7k/5Q2/6K1/8/8/8/8/8 b - - bm Kg8;\n"
                              "6k1/5ppp/8/8/8/8/5PPP/3R2K1 x - - bm Rd8;\n";
  const ProgramRun run = epd({"suite.epd", "--depth", "2"}, damaged);
  // Skipped lines turn the status to 1 although the three good positions are still searched. They
  // stay out of the total, hence "of 3" and not "of 10".
  EXPECT_EQ(run.exitStatus, 1);
  const std::string out = withoutmeasures(run.output);
  // Each message is looked for anywhere in the output, so this test does not fix their order or
  // the lines of the good positions.
  for (const char* line : {"Error (line 5: fewer than four position fields): epd\n",
                           "Error (line 6: invalid position, White has more than one king): epd\n",
                           "Error (line 7: \"Rd9\" is no legal move): epd\n",
                           "Error (line 8: no bm or am operation): epd\n",
                           "Error (line 9: a string without its closing quote): epd\n",
                           "Error (line 10: no legal move in the position): epd\n",
                           "Error (line 11: invalid position, the side to move is \"x\", not w "
                           "or b): epd\n",
                           "solved 1 of 3\nskipped 7 lines\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

TEST(EpdTool, MissingOrEmptyFileAndBadOptions) {
  struct Case {
    std::vector<std::string> arguments;
    const char* suite;
    const char* out;
  };
  // The option cases pass a good suite, so that the option is the only thing to complain about.
  // "2s" shows that a number with trailing letters is refused, not cut to 2, and a file of blank
  // lines counts as one without positions.
  const Case cases[] = {
      {{"none.epd"}, "", "Error (fopen(\"none.epd\", \"rt\")): epd\n"},
      {{"suite.epd"}, "\n\n", "Error (no positions in \"suite.epd\"): epd\n"},
      {{"suite.epd", "--depth", "0"}, suite, "Error (--depth needs a whole number 1..31): epd\n"},
      {{"suite.epd", "--time", "2s"}, suite, "Error (--time needs a whole number 1..3600): epd\n"},
      {{"suite.epd", "--depth", "3", "--time", "1"},
       suite,
       "Error (--depth and --time exclude each other): epd\n"},
      {{"suite.epd", "--out", "x"}, suite, "Error (unknown option --out): epd\n"},
      {{"suite.epd", "--hash", "99"}, suite, "Error (--hash needs a whole number 1..32): epd\n"},
      {{}, "", "usage: talvik-tools epd FILE [--depth N | --time S] [--hash N]\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = epd(c.arguments, c.suite);
    EXPECT_EQ(run.exitStatus, 1) << c.out;
    // Comparing the whole output also proves that no position was searched and no summary printed
    // before the error.
    EXPECT_EQ(run.output, c.out);
  }
}

// What is not a regular file is refused at once with the open's error line,
// and a line longer than any EPD line is reported and skipped unkept.
TEST(EpdTool, OnlyRegularFilesAreReadAndEveryLineIsBounded) {
  struct Case {
    const char* name;
    void (*prepare)(const std::filesystem::path& folder);
  };
  // Each name would trouble a plain open and read in its own way: opening a fifo for reading waits
  // for a writer, /dev/zero never ends and never gives a newline, and a folder may open but cannot
  // be read. /dev/zero already exists, so it needs no preparation.
  const Case cases[] = {
      {"fifo.epd", [](const std::filesystem::path& f) { mkfifo((f / "fifo.epd").c_str(), 0600); }},
      {"/dev/zero", nullptr},
      {"folder.epd",
       [](const std::filesystem::path& f) {
         std::filesystem::create_directory(f / "folder.epd");
       }},
  };
  for (const Case& c : cases) {
    ProgramOptions options;
    options.binary = TALVIK_TOOLS_BINARY;
    options.arguments = {"epd", c.name, "--depth", "1"};
    if (c.prepare != nullptr) options.prepare = c.prepare;
    // Turns a hang on the fifo or on /dev/zero into a failed check instead of a test run that
    // never ends.
    options.timeoutSeconds = 10;
    const ProgramRun run = runprogram(options);
    EXPECT_FALSE(run.timedOut) << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
    EXPECT_EQ(run.output, "Error (fopen(\"" + std::string(c.name) + "\", \"rt\")): epd\n");
  }
  // 5000 bytes are 904 over the limit of 4096. If the rest were taken for a new line, it would be
  // reported as a second damaged line.
  const std::string longLine = std::string(5000, 'x') + "\n" + suite;
  const ProgramRun run = epd({"suite.epd", "--depth", "2"}, longLine);
  EXPECT_EQ(run.exitStatus, 1);
  const std::string out = withoutmeasures(run.output);
  // rfind with position 0 matches only at the start, so this is a prefix test: the error comes
  // first and the WAC.001 line follows it directly, with nothing from the tail of the long line
  // between them.
  EXPECT_EQ(out.rfind("Error (line 1: longer than 4096 bytes): epd\nWAC.001 ", 0), 0u) << out;
  EXPECT_NE(out.find("\nsolved 1 of 3\nskipped 1 lines\n"), std::string::npos) << out;
}

// A report that cannot be written is a failed run.
TEST(EpdTool, FailedWriteIsReportedWithStatusOne) {
  ProgramOptions options;
  options.binary = "/bin/sh";
  // The argument after the command string becomes $0 in the shell, so the path needs no quoting
  // inside the script. exec replaces the shell, which makes the exit status that of the tool
  // itself. Writing to /dev/full fails as on a full disk.
  options.arguments = {"-c", "exec \"$0\" epd suite.epd --depth 1 >/dev/full",
                       TALVIK_TOOLS_BINARY};
  options.files = {{"suite.epd", suite}};
  const ProgramRun run = runprogram(options);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors, "Error (fwrite(\"standard output\")): epd\n");
}

// By time each position takes its share and no more, and the time printed
// is the time it took: the run as a whole lasts what the lines add up to,
// plus the start-up.
TEST(EpdTool, TimeReportedIsTheTimeTaken) {
  const std::string twoPositions =
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - am a3;\n"
      "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - am a3;\n";
  // A steady clock cannot jump when the system time is set during the run.
  const auto started = std::chrono::steady_clock::now();
  const ProgramRun run = epd({"suite.epd", "--time", "1", "--hash", "12"}, twoPositions);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(run.exitStatus, 0) << run.output;
  std::smatch total;
  // The newline before "time" picks the summary's total, since the position lines have their time
  // in mid-line.
  ASSERT_TRUE(std::regex_search(run.output, total, std::regex("\ntime ([0-9.]+) s\n")))
      << run.output;
  const double reported = std::stod(total[1]);
  // Two positions at one second each, with 0.3 s of slack for stopping late. There is no lower
  // bound, as a search may end early.
  EXPECT_LE(reported, 2.0 + 0.3) << run.output;
  // Guards against a time printed too low: with 2.1 s reported, the whole run must take less than
  // 2.9 s, start-up included.
  EXPECT_LT(wall.count(), reported + 0.8) << run.output;
}

}  // namespace
}  // namespace talvik::test
