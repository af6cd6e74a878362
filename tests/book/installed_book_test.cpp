// Where the probe finds the compiled book: the working folder's first, the
// installed copy only when the working folder has none, and the error line
// only when neither opens.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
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

// The probe run in a child process: what it prints, then "move N". Empty
// when the child has not ended within the time, as a probe that blocks.
std::string probeinchild(BookPosition* at, int seconds) {
  int out[2];
  if (pipe(out) != 0) return "";
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    const i32 result = at->probe();
    std::printf("move %d\n", static_cast<int>(result));
    std::fflush(stdout);
    _exit(0);
  }
  close(out[1]);
  std::string text;
  pollfd watched = {out[0], POLLIN, 0};
  bool ended = false;
  while (poll(&watched, 1, seconds * 1000) > 0) {
    char buffer[256];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) {
      ended = true;  // the child closed its output, as it does at its end
      break;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
  close(out[0]);
  if (!ended) kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return ended ? text : "";
}

// A working-folder book that is no regular file is passed over as a missing
// one at once: a named pipe without a writer, a folder, a device.
TEST_F(InstalledBook, AWorkingFolderBookThatIsNoRegularFileIsPassedOver) {
  BookPosition start;
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"a pipe", [] { ASSERT_EQ(mkfifo("openings.dat", 0644), 0); }},
      {"a folder", [] { std::filesystem::create_directory("openings.dat"); }},
      {"a device", [] { std::filesystem::create_symlink("/dev/zero", "openings.dat"); }},
  };
  const std::string refused = "Error (fopen(\"openings.dat\", \"rt\")): mtdriver\n";
  const std::string noMove = "move " + std::to_string(bookNoMove) + "\n";
  const std::string e4 = "move " + std::to_string(start.indexof("e4")) + "\n";
  for (const auto& c : cases) {
    c.make();
    std::filesystem::remove(installed_);
    EXPECT_EQ(probeinchild(&start, 10), refused + noMove) << c.name;
    writefile(installed_, start.record("e4", 0));
    EXPECT_EQ(probeinchild(&start, 10), e4) << c.name;
    std::filesystem::remove(installed_);
    std::filesystem::remove("openings.dat");
  }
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
