// -crbk through the real program where the old book is at stake: a source
// that is no regular file, one that never ends, one too long, and a disk
// that fills up while the new book is written. The old "openings.dat" must
// come out byte for byte, with no half-written file left beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "book/book.h"
#include "expected_text.h"
#include "frontend/run_program.h"
#include "scratch.h"

namespace talvik::test {

namespace {

namespace fs = std::filesystem;

const std::string oldBook = "2129221332 3019585587 0 3 1 3 3 0\n";  // 1. d4 from the start
const std::string refused = "Error (fopen(\"openings.txt\", \"rt\")): createbook\n";

ProgramRun compile(ProgramOptions options) {
  options.arguments = {"-crbk", "-nobk"};
  options.input = "quit\n";
  options.timeoutSeconds = 30;
  options.files.emplace_back("openings.dat", oldBook);
  return runprogram(options);
}

// The regular files of the folder after the run, by name.
std::vector<std::string> names(const ProgramRun& run) {
  std::vector<std::string> found;
  for (const auto& entry : run.filesAfter) found.push_back(entry.first);
  std::sort(found.begin(), found.end());
  return found;
}

std::string content(const ProgramRun& run, const std::string& name) {
  for (const auto& [file, text] : run.filesAfter) {
    if (file == name) return text;
  }
  return "<missing>";
}

TEST(ReplaceBook, ASourceThatIsNoRegularFileLeavesTheOldBook) {
  struct SourceCase {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const std::vector<SourceCase> cases = {
      {"folder", [](const fs::path& f) { fs::create_directory(f / "openings.txt"); }},
      {"link to /dev/zero",
       [](const fs::path& f) { fs::create_symlink("/dev/zero", f / "openings.txt"); }},
      {"pipe without a writer",
       [](const fs::path& f) { ASSERT_EQ(mkfifo((f / "openings.txt").c_str(), 0600), 0); }},
  };
  for (const SourceCase& source : cases) {
    ProgramOptions options;
    options.prepare = source.make;
    const ProgramRun run = compile(options);
    EXPECT_FALSE(run.timedOut) << source.what;
    EXPECT_EQ(run.output, refused + bannertext() + exiting) << source.what;
    EXPECT_EQ(names(run), std::vector<std::string>{"openings.dat"}) << source.what;
    EXPECT_EQ(content(run, "openings.dat"), oldBook) << source.what;
  }
}

TEST(ReplaceBook, ASourceLongerThanAnyBookIsRefusedWhole) {
  ProgramOptions options;
  options.files = {{"openings.txt", "new e4\n" + std::string(bookSourceLimit, ' ')}};
  const ProgramRun run = compile(options);
  EXPECT_EQ(run.output, refused + bannertext() + exiting);
  EXPECT_EQ(content(run, "openings.dat"), oldBook);
  EXPECT_EQ(names(run), (std::vector<std::string>{"openings.dat", "openings.txt"}));
}

TEST(ReplaceBook, ADiskThatFillsUpLeavesTheOldBook) {
  // The shipped book compiles to far more than the limit.
  ProgramOptions options;
  options.files = {
      {"openings.txt", readfile(std::string(TALVIK_SOURCE_DIR) + "/book/openings.txt")}};
  options.fileSizeLimit = 4096;
  const ProgramRun run = compile(options);
  EXPECT_NE(run.output.find("Error (fwrite(\"openings.dat\")): createbook\n"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("openings book created"), std::string::npos);
  EXPECT_EQ(content(run, "openings.dat"), oldBook);
  EXPECT_EQ(names(run), (std::vector<std::string>{"openings.dat", "openings.txt"}));
}

TEST(ReplaceBook, ASuccessfulCompileReplacesTheBookWholeWithTheUsualPermissions) {
  ProgramOptions options;
  options.files = {{"openings.txt", "new e4\n"}};
  const ProgramRun run = compile(options);
  EXPECT_EQ(run.output, bookProcessing + bookCreated + bannertext() + exiting);
  EXPECT_EQ(content(run, "openings.dat"), "2129221332 3019585587 0 4 1 4 3 0\n");
  EXPECT_EQ(names(run), (std::vector<std::string>{"openings.dat", "openings.txt"}));
}

using CreateBookInPlace = ScratchFolder;

TEST_F(CreateBookInPlace, TheNewBookHasThePermissionsOfAFileWrittenByFopen) {
  const mode_t mask = umask(022);
  writefile("openings.txt", "new e4\n");
  runcreatebook();
  umask(mask);
  struct stat status;
  ASSERT_EQ(stat("openings.dat", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

}  // namespace

}  // namespace talvik::test
