// Where the probe finds the compiled book: the working folder's first, the
// installed copy only when the working folder has none, and the error line
// only when neither opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scratch.h"

namespace talvik::test {

namespace {

class InstalledBook : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    std::filesystem::create_directory("share");
    installed_ = (std::filesystem::current_path() / "share" / "openings.dat").string();
    bookLocation.installedBook = installed_.c_str();
  }
  void TearDown() override {
    bookLocation.installedBook = "";
    ScratchFolder::TearDown();
  }

  std::string installed_;
};

std::string probeprinting(BookPosition* at, i32* result) {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  *result = at->probe();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

TEST_F(InstalledBook, WorkingFolderBookComesFirst) {
  GeneratorGuard guard;
  BookPosition start;
  writefile("openings.dat", start.record("d4", 0));
  writefile(installed_, start.record("e4", 0));
  i32 result = -1;
  EXPECT_EQ(probeprinting(&start, &result), "");
  EXPECT_EQ(result, start.indexof("d4"));
}

TEST_F(InstalledBook, InstalledCopyWhenTheWorkingFolderHasNone) {
  GeneratorGuard guard;
  BookPosition start;
  writefile(installed_, start.record("e4", 0));
  i32 result = -1;
  EXPECT_EQ(probeprinting(&start, &result), "");
  EXPECT_EQ(result, start.indexof("e4"));
  // A working-folder book without the position does not fall through.
  writefile("openings.dat", "");
  EXPECT_EQ(probeprinting(&start, &result), "");
  EXPECT_EQ(result, bookNoMove);
}

TEST_F(InstalledBook, NeitherGivesTheErrorLineAndNoMove) {
  GeneratorGuard guard;
  BookPosition start;
  i32 result = 0;
  EXPECT_EQ(probeprinting(&start, &result), "Error (fopen(\"openings.dat\", \"rt\")): mtdriver\n");
  EXPECT_EQ(result, bookNoMove);
}

// -crbk writes into the working folder, never over the installed copy.
TEST_F(InstalledBook, CreatingTheBookWritesTheWorkingFolder) {
  BookPosition start;
  writefile(installed_, start.record("e4", 0));
  writefile("openings.txt", "new d4 d5\n");
  runcreatebook();
  EXPECT_EQ(readfile(installed_), start.record("e4", 0));
  EXPECT_NE(readfile("openings.dat").find(start.record("d4", 0)), std::string::npos)
      << readfile("openings.dat");
}

}  // namespace

}  // namespace talvik::test
