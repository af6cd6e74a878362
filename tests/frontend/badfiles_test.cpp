// Files and numbers a careless or hostile user gives the real program: a
// folder, a device or a pipe to load, a file whose game never ends, a saved
// start position with rights its rooks no longer have, numbers longer than
// the reader's buffer. Each time the game in memory is saved afterwards and
// compared with what it must be.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "expected_text.h"
#include "frontend/run_program.h"
#include "frontend/savedgame.h"

namespace talvik::test {
namespace {

namespace fs = std::filesystem;

const std::string savedE4 = "[Event \"Talvik game\"]\n  1. e2e4  *\n";

std::string fileafter(const ProgramRun& run, const std::string& name) {
  for (const auto& [file, content] : run.filesAfter) {
    if (file == name) return content;
  }
  return "<not written>";
}

struct BadFile {
  const char* name;  // as typed after lo(ad)
  std::function<void(const fs::path&)> make;
};

void fifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }

const std::vector<BadFile> badFiles = {
    {".", [](const fs::path&) {}},
    {"folder.pgn", [](const fs::path& f) { fs::create_directory(f / "folder.pgn"); }},
    {"z.pgn", [](const fs::path& f) { fs::create_symlink("/dev/zero", f / "z.pgn"); }},
    {"z.fen", [](const fs::path& f) { fs::create_symlink("/dev/zero", f / "z.fen"); }},
    {"pipe.pgn", [](const fs::path& f) { fifo(f / "pipe.pgn"); }},
    {"pipe.fen", [](const fs::path& f) { fifo(f / "pipe.fen"); }},
    // Regular files whose game is not complete within the limit.
    {"tags.pgn",
     [](const fs::path& f) {
       std::string text;
       while (text.size() <= static_cast<size_t>(gameFileLimit)) text += "[Event \"again\"]\n";
       std::ofstream(f / "tags.pgn") << text << "1. d4 *\n";
     }},
    {"blank.fen",
     [](const fs::path& f) {
       std::ofstream(f / "blank.fen")
           << std::string(gameFileLimit, '\n') << "4k3/8/8/8/8/8/8/4K3 w - -\n";
     }},
};

TEST(BadFiles, AFileThatIsNoGameLeavesTheGameAsItWas) {
  for (const BadFile& bad : badFiles) {
    ProgramOptions options;
    options.prepare = bad.make;
    options.timeoutSeconds = 30;
    options.input = std::string("st e4 lo ") + bad.name + " sa g.pgn quit\n";
    const ProgramRun run = runprogram(options);
    EXPECT_FALSE(run.timedOut) << bad.name;
    EXPECT_EQ(run.output, bannertext() + stopMessage + "  1. e2e4 \nopen file: \n" +
                              "Error (fopen(\"" + bad.name + "\", \"rt\")): load\n" +
                              "save to file: \ngame \"g.pgn\" saved\n" + exiting)
        << bad.name;
    EXPECT_EQ(fileafter(run, "g.pgn"), savedE4) << bad.name;
  }
}

TEST(BadFiles, AFileThatIsNoGameInXboardModeToo) {
  for (const BadFile& bad : badFiles) {
    ProgramOptions options;
    options.arguments = {"-xboard"};
    options.prepare = bad.make;
    options.timeoutSeconds = 30;
    options.input = std::string("force\ne2e4\nload ") + bad.name + "\nsave g.pgn\nquit\n";
    const ProgramRun run = runprogram(options);
    EXPECT_FALSE(run.timedOut) << bad.name;
    EXPECT_EQ(run.output, bannertext() + "  1. e2e4 \n\nError (fopen(\"" + bad.name +
                              "\", \"rt\")): load\n\ngame \"g.pgn\" saved\n" + exiting)
        << bad.name;
    EXPECT_EQ(fileafter(run, "g.pgn"), savedE4) << bad.name;
  }
}

// An opening book that is a named pipe, a folder or a device is no book in
// every mode: the error line before the search (UCI mode's note), and the
// search goes on; nothing waits for a writer of the pipe.
TEST(BadFiles, ABookThatIsNoRegularFileIsNoBookInEveryMode) {
  const std::string refused = "Error (fopen(\"openings.dat\", \"rt\")): mtdriver\n";
  const struct {
    std::vector<std::string> arguments;
    std::string input;
    std::string shown;
    std::string lastLine;  // its beginning
  } modes[] = {
      {{}, "le 0 0 0 go quit\n", refused, "exiting..."},
      {{"-xboard"}, "new\ngo\nquit\n", refused, "exiting..."},
      {{"-uci"},
       "uci\nposition startpos\ngo depth 1\nquit\n",
       "info string no opening book openings.dat in the working folder\n",
       "bestmove "},
  };
  const BadFile books[] = {
      {"a pipe", [](const fs::path& f) { fifo(f / "openings.dat"); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f / "openings.dat"); }},
      {"a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f / "openings.dat"); }},
  };
  for (const BadFile& book : books) {
    for (const auto& mode : modes) {
      ProgramOptions options;
      options.arguments = mode.arguments;
      options.prepare = book.make;
      options.timeoutSeconds = 30;
      options.input = mode.input;
      const ProgramRun run = runprogram(options);
      const std::string what = std::string(book.name) + " " + mode.input;
      EXPECT_FALSE(run.timedOut) << what;
      EXPECT_EQ(run.exitStatus, 0) << what;
      EXPECT_NE(run.output.find(mode.shown), std::string::npos) << what << run.output;
      const size_t last = run.output.rfind('\n', run.output.size() - 2) + 1;
      EXPECT_EQ(run.output.substr(last, mode.lastLine.size()), mode.lastLine) << what;
    }
  }
}

TEST(BadFiles, AGameCompleteWithinTheLimitLoadsFromALongerFile) {
  // The first game of a large collection: the rest is never read.
  std::string text = "[Event \"first\"]\n1. d4 d5 *\n";
  while (text.size() <= static_cast<size_t>(gameFileLimit))
    text += "[Event \"more\"]\n1. e4 e5 *\n";
  ProgramOptions options;
  options.files = {{"many.pgn", text}};
  options.input = "lo many.pgn sa g.pgn quit\n";
  const ProgramRun run = runprogram(options);
  EXPECT_NE(run.output.find("game \"many.pgn\" loaded\n"), std::string::npos) << run.output;
  EXPECT_EQ(fileafter(run, "g.pgn"), "[Event \"Talvik game\"]\n  1. d2d4  d7d5  \n*\n");
}

// A saved start position (the start position after 1. e4, Black to move)
// with the given last numbers of the rank 6 and rank 5 lines (Black's and
// White's castling rights) and the given rank 1.
std::string startcomment(int blackRights, int whiteRights, const std::string& rank1) {
  char rank6[64];
  char rank5[64];
  std::snprintf(rank6, sizeof rank6, " 0  0  0  0  0  0  0  0 %2d \n", blackRights);
  std::snprintf(rank5, sizeof rank5, " 0  0  0  0  0  0  0  0 %2d \n", whiteRights);
  return std::string("{ Talvik edited position: $E\n") + "-4 -2 -3 -5 -6 -3 -2 -4 -1 \n" +
         "-1 -1 -1 -1 -1 -1 -1 -1  0 \n" + rank6 + rank5 + " 0  0  0  0  1  0  0  0  7 \n" +
         " 0  0  0  0  0  0  0  0  4 \n" + " 1  1  1  1  0  1  1  1  0 \n" + rank1 + "}\n";
}

TEST(BadFiles, SavedRightsWhoseRookIsGoneAreDroppedAsTheFenReaderDrops) {
  struct RightsCase {
    const char* what;
    std::string rank1;
    int whiteRights;  // kept after loading
  };
  const std::vector<RightsCase> cases = {
      {"no rook on h1", " 4  2  3  5  6  3  2  0  4 \n", 2},
      {"no rook on a1", " 0  2  3  5  6  3  2  4  4 \n", 1},
      {"no rooks", " 0  2  3  5  6  3  2  0  4 \n", 0},
  };
  for (const RightsCase& c : cases) {
    ProgramOptions options;
    options.files = {{"r.pgn", "[Event \"x\"]\n" + startcomment(3, 3, c.rank1) + "1. e5 *\n"}};
    options.input = "st d4 lo r.pgn sa g.pgn quit\n";
    const ProgramRun run = runprogram(options);
    EXPECT_EQ(run.exitStatus, 0) << c.what;
    EXPECT_NE(run.output.find("game \"r.pgn\" loaded\n"), std::string::npos) << run.output;
    EXPECT_EQ(
        fileafter(run, "g.pgn"),
        "[Event \"Talvik game\"]\n" + startcomment(3, c.whiteRights, c.rank1) + "  1. e7e5  *\n")
        << c.what;
  }
}

TEST(BadFiles, SavedPositionsTheAdmissionTestRefusesLeaveTheGame) {
  // A castling value outside 0..3 is no right a rook could lose.
  ProgramOptions options;
  options.files = {{"r.pgn", startcomment(3, 7, " 4  2  3  5  6  3  2  4  4 \n") + "*\n"}};
  options.input = "lo r.pgn quit\n";
  const ProgramRun run = runprogram(options);
  EXPECT_EQ(run.output, bannertext() + "open file: \nError (invalid position): load\n" + exiting);
  EXPECT_EQ(run.exitStatus, 0);
}

TEST(BadFiles, ANumberLongerThanTheReaderBufferIsOneNumber) {
  // The first value for a2 is far too large and leaves the pawn there; the
  // other seven (which take the h-pawn off) and the answers after them keep
  // their places.
  const std::string huge(3 * 4096, '9');
  ProgramOptions options;
  options.input = "st e4 edi 2 " + huge + " 1 1 1 0 1 1 0 0 3 3 -1 sa g.pgn quit\n";
  const ProgramRun run = runprogram(options);
  EXPECT_EQ(run.exitStatus, 0) << run.output.substr(run.output.size() - 500);
  EXPECT_EQ(run.output.find("Error"), std::string::npos) << run.output;
  EXPECT_EQ(fileafter(run, "g.pgn"),
            "[Event \"Talvik game\"]\n"
            "{ Talvik edited position: $E\n"
            "-4 -2 -3 -5 -6 -3 -2 -4 -1 \n"
            "-1 -1 -1 -1 -1 -1 -1 -1  5 \n"
            " 0  0  0  0  0  0  0  0  3 \n"
            " 0  0  0  0  0  0  0  0  3 \n"
            " 0  0  0  0  1  0  0  0  7 \n"
            " 0  0  0  0  0  0  0  0  4 \n"
            " 1  1  1  1  0  1  1  0  0 \n"
            " 4  2  3  5  6  3  2  4  4 \n"
            "}\n"
            "*\n");
}

TEST(BadFiles, ALongDecimalNumberIsOneNumber) {
  // Minutes of the level dialogue far beyond any clock are refused as a
  // whole; the bonus after them is still read as the bonus.
  const std::string huge(200, '7');
  ProgramOptions options;
  options.input = "le 40 " + huge + ".5 12 hel quit\n";
  const ProgramRun run = runprogram(options);
  HelpValues values;
  values.moves = 40;
  values.bonus = 12;
  EXPECT_TRUE(run.output.ends_with(helpscreen(values) + exiting)) << run.output;
  EXPECT_EQ(run.output.find("Error"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace talvik::test
