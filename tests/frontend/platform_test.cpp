// The input-waiting test on terminals, pipes and files, and the interrupt handler.
#include "frontend/platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/frontend.h"
#include "search/search.h"

namespace talvik::test {
namespace {

// A pipe whose ends the test holds, closed when it goes.
struct Pipe {
  // -1 marks an end that is not open, which the closing code skips.
  int ends[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    closewriter();
    if (ends[0] >= 0) close(ends[0]);
  }
  int reader() const { return ends[0]; }
  void send(const char* text) {
    // A failed assertion here returns from send() only; the calling test carries on.
    ASSERT_EQ(write(ends[1], text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
  }
  void closewriter() {
    if (ends[1] >= 0) close(ends[1]);
    // Forgetting the number keeps the destructor from closing it a second time, when it might
    // already belong to another open descriptor.
    ends[1] = -1;
  }
};

// A file in the temporary folder, removed when the test ends.
struct TempFile {
  char name[64] = "/tmp/talvik-platform-XXXXXX";
  int descriptor;
  // mkstemp overwrites the six X characters in place, so name afterwards holds the real path that
  // unlink needs.
  TempFile() { descriptor = mkstemp(name); }
  ~TempFile() {
    close(descriptor);
    unlink(name);
  }
};

bool bufferedNothing() { return false; }
bool bufferedSomething() { return true; }

// The kind starts undecided, so the first inputwaiting() call has to settle it. With the default
// reader, which holds nothing, the answer depends on the descriptor alone.
InputTest testof(int descriptor, bool (*buffered)() = bufferedNothing) {
  return InputTest{descriptor, inputUndecided, buffered};
}

TEST(InputKind, PipesSocketsFilesAndTerminals) {
  Pipe p;
  EXPECT_EQ(classifyinput(p.reader()), inputPipe);
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_EQ(classifyinput(pair[0]), inputPipe);
  close(pair[0]);
  close(pair[1]);
  TempFile f;
  EXPECT_EQ(classifyinput(f.descriptor), inputFile);
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  // Where no pseudo-terminal can be had, this part is passed over and the earlier checks still
  // count.
  if (terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0) {
    const int side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(side, 0);
    EXPECT_EQ(classifyinput(side), inputTerminal);
    close(side);
  }
  if (terminal >= 0) close(terminal);
}

TEST(InputWaiting, PipeHasBytesWaitingAndKeepsThem) {
  Pipe p;
  InputTest test = testof(p.reader());
  EXPECT_FALSE(inputwaiting(&test));
  EXPECT_EQ(test.kind, inputPipe);
  p.send("e2e4\n");
  EXPECT_TRUE(inputwaiting(&test));
  // Asking twice and then reading all 5 bytes shows that the test only looks and takes nothing
  // from the pipe.
  EXPECT_TRUE(inputwaiting(&test));
  char got[16] = {};
  ASSERT_EQ(read(p.reader(), got, sizeof got), 5);
  EXPECT_STREQ(got, "e2e4\n");
  EXPECT_FALSE(inputwaiting(&test));
}

TEST(InputWaiting, EndOfPipeIsWaiting) {
  Pipe p;
  InputTest test = testof(p.reader());
  EXPECT_FALSE(inputwaiting(&test));
  // With the only writer gone, a read would return at once with end of file, and that counts as
  // input waiting.
  p.closewriter();
  EXPECT_TRUE(inputwaiting(&test));
}

TEST(InputWaiting, WordsTheReaderHoldsAreWaiting) {
  Pipe p;
  // The pipe stays empty, so a true answer can come only from the reader's side.
  InputTest test = testof(p.reader(), bufferedSomething);
  EXPECT_TRUE(inputwaiting(&test));
}

TEST(InputWaiting, FileIsAlwaysWaiting) {
  TempFile f;
  InputTest test = testof(f.descriptor);
  EXPECT_TRUE(inputwaiting(&test));
  EXPECT_EQ(test.kind, inputFile);
}

TEST(InputWaiting, KindIsDecidedOnce) {
  TempFile f;
  // A duplicate is used because dup2 below replaces what it refers to, while the file's own
  // descriptor stays valid for TempFile to close.
  const int descriptor = dup(f.descriptor);
  InputTest test = testof(descriptor);
  ASSERT_TRUE(inputwaiting(&test));
  // The same descriptor now an empty pipe: still taken for a file.
  Pipe p;
  ASSERT_EQ(dup2(p.reader(), descriptor), descriptor);
  EXPECT_TRUE(inputwaiting(&test));
  EXPECT_EQ(test.kind, inputFile);
  close(descriptor);
}

TEST(InputWaiting, TerminalWaitsForAWholeLine) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    GTEST_SKIP() << "no pseudo-terminal";
  }
  const int side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(side, 0);
  InputTest test = testof(side);
  EXPECT_FALSE(inputwaiting(&test));
  EXPECT_EQ(test.kind, inputTerminal);
  // A terminal in its usual line mode holds typed characters back until the newline, so "e4" alone
  // is not yet readable. After the newline all 3 bytes are.
  ASSERT_EQ(write(terminal, "e4", 2), 2);
  usleep(50000);
  EXPECT_FALSE(inputwaiting(&test));
  ASSERT_EQ(write(terminal, "\n", 1), 1);
  usleep(50000);
  EXPECT_TRUE(inputwaiting(&test));
  char got[16] = {};
  EXPECT_EQ(read(side, got, sizeof got), 3);
  EXPECT_STREQ(got, "e4\n");
  close(side);
  close(terminal);
}

TEST(Interrupt, HandlerClearsTheFlagsAndTheProgramGoesOn) {
  struct sigaction before;
  ASSERT_EQ(sigaction(SIGINT, nullptr, &before), 0);
  ASSERT_TRUE(installinterrupthandler());
  // The second round shows that the handler is still in place after one signal; had the default
  // action come back, raise would end the test program.
  for (int round = 0; round < 2; round++) {
    searchRunning = 1;
    auto232Mode = 1;
    ASSERT_EQ(raise(SIGINT), 0);
    EXPECT_EQ(searchRunning, 0);
    EXPECT_EQ(auto232Mode, 0);
  }
  sigaction(SIGINT, &before, nullptr);
}

TEST(Interrupt, BlockedReadResumes) {
  Pipe p;
  searchRunning = 1;  // the child's copy is cleared by the signal
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!installinterrupthandler()) _exit(2);
    char got = 0;
    // The read must restart after the handler returns. If it failed with EINTR instead, count
    // would be -1 and the child would exit with 1.
    const ssize_t count = read(p.reader(), &got, 1);
    _exit(count == 1 && got == 'x' && searchRunning == 0 ? 0 : 1);
  }
  // The child needs this time to install its handler and block in read; a signal arriving before
  // the handler is installed would end it.
  usleep(300000);
  ASSERT_EQ(kill(child, SIGINT), 0);
  usleep(100000);
  p.send("x");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the interrupt ended the reader";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The signal cleared only the child's copy, so the parent's is still 1 here.
  searchRunning = 0;
}

TEST(CalendarClock, WholeSeconds) {
  // Reading the clock before and after leaves room for a second to tick over during the test.
  const std::time_t before = std::time(nullptr);
  const std::time_t now = calendarseconds();
  EXPECT_GE(now, before);
  EXPECT_LE(now, std::time(nullptr));
}

}  // namespace
}  // namespace talvik::test
