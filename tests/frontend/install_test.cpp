// The whole way from a fresh clone to a game: the README's set-up with an
// install prefix, cmake --install into a temporary prefix, and the installed
// program started from an empty folder, where it plays a book move from the
// installed book without an error line; and the same with a prefix given
// only at install time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "run_program.h"

namespace talvik::test {
namespace {

namespace fs = std::filesystem;

// Runs a shell command with its output in log; true when it succeeds.
bool shell(const std::string& command, const fs::path& log) {
  const std::string line = command + " >>'" + log.string() + "' 2>&1";
  return std::system(line.c_str()) == 0;
}

TEST(InstallLong, InstalledProgramPlaysItsBookFromAnEmptyFolder) {
  const fs::path root = makescratchfolder();
  ASSERT_FALSE(root.empty());
  const fs::path log = root / "install.log";
  const fs::path source = root / "src";
  const fs::path prefix = root / "prefix";
  const std::string quotedSource = "'" + source.string() + "'";
  if (!shell("git clone -q '" + std::string(TALVIK_SOURCE_DIR) + "' " + quotedSource, log)) {
    GTEST_SKIP() << "the source folder is no git repository to clone:\n" << readwholefile(log);
  }
  ASSERT_TRUE(shell("cd " + quotedSource +
                        " && cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release"
                        " -DTALVIK_TESTS=OFF -DCMAKE_INSTALL_PREFIX='" +
                        prefix.string() +
                        "'"
                        " && cmake --build build/release -j 2"
                        " && cmake --install build/release --prefix '" +
                        prefix.string() + "'",
                    log))
      << readwholefile(log);
  for (const char* file :
       {"games/talvik", "games/talvik-tools", "share/talvik/openings.dat",
        "share/talvik/openings.txt", "share/man/man6/talvik.6", "share/doc/talvik/README.md"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }

  ProgramOptions options;
  options.binary = (prefix / "games" / "talvik").string();
  options.input = "e4\nquit\n";
  const ProgramRun run = runprogram(options);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_NE(run.output.find("\n  1. ... "), std::string::npos) << run.output;
  // A searched move would print its iterations; the book's comes at once.
  EXPECT_EQ(run.output.find("new iteration"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Error"), std::string::npos) << run.output;
  EXPECT_TRUE(run.filesAfter.empty());

  ProgramOptions version;
  version.binary = options.binary;
  version.arguments = {"--version"};
  EXPECT_EQ(runprogram(version).output, "Talvik Version 4.14\n");

  std::error_code ignored;
  fs::remove_all(root, ignored);
}

// The installed program plays a book move from an empty folder: no error
// line, no search.
void expectsbookmove(const fs::path& program) {
  ProgramOptions options;
  options.binary = program.string();
  options.input = "e4\nquit\n";
  const ProgramRun run = runprogram(options);
  EXPECT_EQ(run.exitStatus, 0) << program;
  EXPECT_NE(run.output.find("\n  1. ... "), std::string::npos) << program << run.output;
  EXPECT_EQ(run.output.find("new iteration"), std::string::npos) << program << run.output;
  EXPECT_EQ(run.output.find("Error"), std::string::npos) << program << run.output;
}

// A default configure, then an install under a prefix that was not
// configured, and the installed tree moved elsewhere after that: the
// program finds its book from its own folder each time.
TEST(InstallLong, InstalledUnderAnotherPrefixTheProgramStillFindsItsBook) {
  const fs::path root = makescratchfolder();
  ASSERT_FALSE(root.empty());
  const fs::path log = root / "install.log";
  const fs::path source = root / "src";
  const fs::path prefix = root / "prefix";
  const fs::path moved = root / "moved";
  const std::string quotedSource = "'" + source.string() + "'";
  if (!shell("git clone -q '" + std::string(TALVIK_SOURCE_DIR) + "' " + quotedSource, log)) {
    GTEST_SKIP() << "the source folder is no git repository to clone:\n" << readwholefile(log);
  }
  ASSERT_TRUE(shell("cd " + quotedSource +
                        " && cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTALVIK_TESTS=OFF"
                        " && cmake --build build -j 2"
                        " && cmake --install build --prefix '" +
                        prefix.string() + "'",
                    log))
      << readwholefile(log);
  ASSERT_TRUE(fs::is_regular_file(prefix / "share/talvik/openings.dat"));
  // The installed manual page names the files where this install put them.
  const std::string manual = readwholefile(prefix / "share/man/man6/talvik.6");
  EXPECT_NE(manual.find((prefix / "share/talvik/openings.dat").string()), std::string::npos);
  EXPECT_NE(manual.find((prefix / "share/doc/talvik/README.md").string()), std::string::npos);
  EXPECT_EQ(manual.find("/usr/local/share"), std::string::npos);
  expectsbookmove(prefix / "games" / "talvik");
  fs::rename(prefix, moved);
  expectsbookmove(moved / "games" / "talvik");

  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
}  // namespace talvik::test
