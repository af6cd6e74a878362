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
    std::filesystem::create_directory("moved");
    beside_ = (std::filesystem::current_path() / "moved" / "openings.dat").string();
  }
  void TearDown() override {
    bookLocation.installedBook = "";
    bookLocation.besideProgram[0] = '\0';
    ScratchFolder::TearDown();
  }
  // The copy found from the program's own folder.
  void besideprogram() {
    std::snprintf(bookLocation.besideProgram, sizeof bookLocation.besideProgram, "%s",
                  beside_.c_str());
  }

  std::string installed_;
  std::string beside_;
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

// An installed tree that was put under another prefix than the configured
// one finds its book from the program's folder, before the configured path.
TEST_F(InstalledBook, CopyBesideTheProgramComesBeforeTheConfiguredOne) {
  GeneratorGuard guard;
  BookPosition start;
  writefile(installed_, start.record("e4", 0));
  writefile(beside_, start.record("c4", 0));
  i32 result = -1;
  EXPECT_EQ(probeprinting(&start, &result), "");
  EXPECT_EQ(result, start.indexof("e4"));
  besideprogram();
  EXPECT_EQ(probeprinting(&start, &result), "");
  EXPECT_EQ(result, start.indexof("c4"));
  writefile("openings.dat", start.record("d4", 0));
  EXPECT_EQ(probeprinting(&start, &result), "");
  EXPECT_EQ(result, start.indexof("d4"));
  std::filesystem::remove("openings.dat");
  std::filesystem::remove(installed_);
  bookLocation.installedBook = "";
  EXPECT_EQ(probeprinting(&start, &result), "");
  EXPECT_EQ(result, start.indexof("c4"));
}

TEST(BookFromProgram, TheProgramsFolderJoinedToTheInstalledPath) {
  struct PathCase {
    const char* program;
    const char* book;
  };
  constexpr PathCase cases[] = {
      {"/home/me/.local/games/talvik", "/home/me/.local/games/../share/talvik/openings.dat"},
      {"/usr/games/talvik-tools", "/usr/games/../share/talvik/openings.dat"},
      {"/talvik", "/../share/talvik/openings.dat"},
      {"talvik", ""},
  };
  for (const PathCase& c : cases) {
    char book[bookPathSize];
    bookfromprogram(c.program, book, sizeof book);
    EXPECT_STREQ(book, c.book) << c.program;
  }
  char small[20];
  bookfromprogram("/usr/games/talvik", small, sizeof small);
  EXPECT_STREQ(small, "");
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
