// The operating-system services: the input-waiting test on terminals, pipes
// and files, the interrupt handler's installation, the clocks, and the file
// calls.
#include "platform/platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "scratchfolder.h"

namespace talvik::test {
namespace {

// A pipe whose ends the test holds, closed when it goes.
struct Pipe {
  // The value -1 marks an end that is not open. Both closing places test for it, so a pipe that
  // could not be made closes nothing.
  int ends[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(ends), 0); }
  ~Pipe() {
    closewriter();
    if (ends[0] >= 0) close(ends[0]);
  }
  int reader() const { return ends[0]; }
  void send(const char* text) {
    // A failed assertion here leaves only this helper, not the test that called it. The
    // terminating null is not sent, so "e2e4\n" puts 5 bytes in the pipe.
    ASSERT_EQ(write(ends[1], text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
  }
  void closewriter() {
    if (ends[1] >= 0) close(ends[1]);
    // The destructor calls this again after a test has closed the writer. Without the mark it
    // would close a descriptor number that may by then belong to something else.
    ends[1] = -1;
  }
};

// A file in the temporary folder, removed when the test ends.
struct TempFile {
  // mkstemp writes the final name over the six X's, so this must be a writable array, and unlink
  // later finds the file by it.
  char name[64] = "/tmp/talvik-platform-XXXXXX";
  int descriptor;
  TempFile() { descriptor = mkstemp(name); }
  ~TempFile() {
    close(descriptor);
    unlink(name);
  }
};

// The two fixed answers a test can give to whether the word reader still holds input of its own.
bool bufferedNothing() { return false; }
bool bufferedSomething() { return true; }

InputTest testof(int descriptor, bool (*buffered)() = bufferedNothing) {
  // The kind starts undecided, so the first inputwaiting call has to classify the descriptor;
  // tests read the outcome from the kind field afterwards.
  return InputTest{descriptor, inputUndecided, buffered};
}

TEST(InputKind, PipesSocketsFilesAndTerminals) {
  Pipe p;
  EXPECT_EQ(classifyinput(p.reader()), inputPipe);
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  // A socket counts as a pipe: either can be empty while its other end is still open.
  EXPECT_EQ(classifyinput(pair[0]), inputPipe);
  close(pair[0]);
  close(pair[1]);
  TempFile f;
  EXPECT_EQ(classifyinput(f.descriptor), inputFile);
  // The other side can be opened only after grantpt and unlockpt. O_NOCTTY keeps the terminal from
  // becoming the controlling one of the test program. Where no pseudo-terminal is to be had, this
  // part is passed over and the checks above still count.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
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
  // Asked twice, since the question must not use up input: the read below still has to get all 5
  // bytes.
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
  // With its only writer gone, a read returns 0 at once instead of blocking, so the end of input
  // counts as waiting.
  p.closewriter();
  EXPECT_TRUE(inputwaiting(&test));
}

TEST(InputWaiting, WordsTheReaderHoldsAreWaiting) {
  Pipe p;
  InputTest test = testof(p.reader(), bufferedSomething);
  // The pipe is empty and its writer is open, so only the buffered callback can make this true.
  EXPECT_TRUE(inputwaiting(&test));
}

TEST(InputWaiting, FileIsAlwaysWaiting) {
  TempFile f;
  InputTest test = testof(f.descriptor);
  // The file is empty, so this holds even at its end: a read from a regular file does not wait for
  // data to arrive.
  EXPECT_TRUE(inputwaiting(&test));
  EXPECT_EQ(test.kind, inputFile);
}

TEST(InputWaiting, KindIsDecidedOnce) {
  TempFile f;
  // A duplicate gives the test a number it can point elsewhere with dup2, while TempFile still
  // closes its own.
  const int descriptor = dup(f.descriptor);
  InputTest test = testof(descriptor);
  ASSERT_TRUE(inputwaiting(&test));
  // The same descriptor now an empty pipe: still taken for a file.
  Pipe p;
  ASSERT_EQ(dup2(p.reader(), descriptor), descriptor);
  // Classifying again would find an empty pipe with an open writer and answer false.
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
  // Bytes written to this side arrive as if typed. In its default line mode the terminal holds
  // "e4" back until the newline comes, so a read would still block.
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

// Counts the signals that reached it.
volatile std::sig_atomic_t signalsSeen = 0;
// A handler may do little more than write a volatile sig_atomic_t, so the checks are left to the
// code that raised the signal.
void countsignal(int) { signalsSeen = signalsSeen + 1; }

TEST(Interrupt, HandlerStaysInstalledAndTheProgramGoesOn) {
  struct sigaction before;
  // A null new action only reads the current one, which is put back at the end so that later tests
  // meet SIGINT as it was.
  ASSERT_EQ(sigaction(SIGINT, nullptr, &before), 0);
  ASSERT_TRUE(installinterrupthandler(countsignal));
  signalsSeen = 0;
  // The second round matters: a handler dropped after its first signal would let the next SIGINT
  // end the test program. raise returns only after the handler has run, so the count can be
  // checked at once.
  for (int round = 1; round <= 2; round++) {
    ASSERT_EQ(raise(SIGINT), 0);
    EXPECT_EQ(signalsSeen, round);
  }
  sigaction(SIGINT, &before, nullptr);
}

TEST(Interrupt, BlockedReadResumes) {
  Pipe p;
  signalsSeen = 0;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child reports through its exit status: 2 when its setup failed, 1 for a wrong result, 0
    // for success. _exit leaves without running the exit handlers and stream flushes inherited
    // from the test program.
    if (!installinterrupthandler(countsignal)) _exit(2);
    char got = 0;
    // The signal arrives while this call blocks. Had the handler been installed without restarting
    // system calls, the read would return -1 with EINTR and the child would exit with 1.
    const ssize_t count = read(p.reader(), &got, 1);
    _exit(count == 1 && got == 'x' && signalsSeen == 1 ? 0 : 1);
  }
  // Gives the child time to install its handler and block in the read; a SIGINT that came earlier
  // would end it.
  usleep(300000);
  ASSERT_EQ(kill(child, SIGINT), 0);
  // Lets the handler run before the byte is sent, so that the read is interrupted while it still
  // has nothing to return.
  usleep(100000);
  p.send("x");
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the interrupt ended the reader";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileSizeSignal, AWritePastTheLimitFailsAndTheProgramGoesOn) {
  TempFile f;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // An ignored signal is inherited from the parent process, so the default is set first;
    // otherwise the test could pass without ignorefilesizesignal doing anything.
    signal(SIGXFSZ, SIG_DFL);
    // Soft and hard limit are both 4 bytes. The first write fills bytes 0 to 3 and succeeds; the
    // second starts at the limit and must fail with EFBIG. The limit is set in a child because it
    // would bind the rest of the tests too.
    const rlimit limit = {4, 4};
    if (!ignorefilesizesignal() || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    const ssize_t first = write(f.descriptor, "e2e4", 4);
    const ssize_t second = write(f.descriptor, " e7e5", 5);
    _exit(first == 4 && second < 0 && errno == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(CalendarClock, WholeSeconds) {
  const std::time_t before = std::time(nullptr);
  // Taken between two readings of the system's own clock, so a second that passes meanwhile does
  // not fail the test.
  const std::time_t now = calendarseconds();
  EXPECT_GE(now, before);
  EXPECT_LE(now, std::time(nullptr));
}

TEST(MonotonicClock, MillisecondsThatFollowASleep) {
  const std::time_t before = monotonicmillis();
  usleep(120000);
  const std::time_t after = monotonicmillis();
  // usleep waits at least the time asked. A clock counting seconds would show 0 or 1 here, one
  // counting microseconds at least 120000, so the two bounds catch either unit.
  EXPECT_GE(after - before, 120);
  // Far more than any loaded machine adds, far less than a unit too large.
  EXPECT_LT(after - before, 60000);
}

TEST(Terminal, OnlyATerminalIsOne) {
  Pipe p;
  // fclose closes the descriptor under the stream, so the stream gets a duplicate and Pipe keeps
  // its own.
  std::FILE* pipeEnd = fdopen(dup(p.reader()), "r");
  ASSERT_NE(pipeEnd, nullptr);
  EXPECT_FALSE(isterminal(pipeEnd));
  std::fclose(pipeEnd);
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    GTEST_SKIP() << "no pseudo-terminal";
  }
  std::FILE* side = std::fopen(ptsname(terminal), "r");
  ASSERT_NE(side, nullptr);
  EXPECT_TRUE(isterminal(side));
  std::fclose(side);
  close(terminal);
}

// The file calls, each test in a folder of its own.
using Files = ScratchFolder;

// Names are relative and so land in the test's scratch folder. An existing file is emptied and
// rewritten in place, keeping its inode, which the stamp test relies on.
void writefile(const char* name, const char* text) {
  std::FILE* file = std::fopen(name, "w");
  ASSERT_NE(file, nullptr);
  std::fputs(text, file);
  std::fclose(file);
}

// A file that cannot be opened gives a text of its own, so that a comparison fails visibly instead
// of matching an empty file.
std::string contentsof(const char* name) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) return "(missing)";
  std::string text;
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

bool exists(const char* name) {
  struct stat status;
  return stat(name, &status) == 0;
}

TEST_F(Files, OnlyARegularFileIsOpenedAndNothingBlocks) {
  writefile("game.pgn", "1. e4 e5\n");
  ASSERT_EQ(mkdir("folder", 0755), 0);
  // A named pipe without a writer: an open that waited for one would hang.
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  const struct {
    const char* name;
    bool opens;
  } cases[] = {
      {"game.pgn", true}, {"missing.pgn", false}, {"folder", false},
      {"pipe", false},    {"/dev/null", false},
  };
  for (const auto& c : cases) {
    std::FILE* file = openregularfile(c.name);
    EXPECT_EQ(file != nullptr, c.opens) << c.name;
    if (file == nullptr) continue;
    // The stream reads and blocks as any other (no O_NONBLOCK left behind).
    EXPECT_EQ(fcntl(fileno(file), F_GETFL) & O_NONBLOCK, 0) << c.name;
    char line[16] = {};
    ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "1. e4 e5\n");
    std::fclose(file);
  }
}

TEST_F(Files, SizeOfAnOpenFile) {
  writefile("empty.txt", "");
  // Two moves of 4 characters, a space and a newline make 10 bytes.
  writefile("moves.txt", "e2e4 e7e5\n");
  const struct {
    const char* name;
    long long size;
  } cases[] = {{"empty.txt", 0}, {"moves.txt", 10}};
  for (const auto& c : cases) {
    std::FILE* file = std::fopen(c.name, "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(filesize(file), c.size) << c.name;
    std::fclose(file);
  }
}

FileStamp stampof(const char* name) {
  FileStamp stamp{};
  std::FILE* file = std::fopen(name, "r");
  EXPECT_NE(file, nullptr) << name;
  if (file == nullptr) return stamp;
  EXPECT_TRUE(filestamp(file, &stamp));
  std::fclose(file);
  return stamp;
}

TEST_F(Files, AStampChangesWithTheFileAndOnlyThen) {
  writefile("book.dat", "1 2 0 5 2 5 4 0\n");
  const FileStamp first = stampof("book.dat");
  // Eight digits, seven spaces and a newline make 16 bytes.
  EXPECT_EQ(first.size, 16);
  EXPECT_EQ(stampof("book.dat"), first);
  // The same size and data time, written anew in place (past a tick of the
  // file system's clock, which its status time shows) or as another file.
  usleep(50000);
  writefile("book.dat", "1 2 0 4 2 4 4 0\n");
  // The access time is left alone and the data time is set back to the first stamp's. The stamp
  // counts nanoseconds, so it is split into whole seconds and the remainder.
  const timespec times[2] = {{0, UTIME_OMIT},
                             {first.modified / 1000000000, first.modified % 1000000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, "book.dat", times, 0), 0);
  const FileStamp rewritten = stampof("book.dat");
  EXPECT_EQ(rewritten.modified, first.modified);
  EXPECT_NE(rewritten, first);
  writefile("book.new", "1 2 0 4 2 4 4 0\n");
  // Both files exist until the rename, so they cannot share an inode number, and the name now
  // leads to the new one.
  ASSERT_EQ(rename("book.new", "book.dat"), 0);
  EXPECT_NE(stampof("book.dat").inode, rewritten.inode);
}

TEST_F(Files, ReplaceableAreNoFileAndAWritableRegularFile) {
  writefile("book.dat", "old");
  writefile("readonly.dat", "old");
  ASSERT_EQ(chmod("readonly.dat", 0444), 0);
  ASSERT_EQ(mkdir("folder", 0755), 0);
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  EXPECT_TRUE(mayreplacefile("missing.dat"));
  EXPECT_TRUE(mayreplacefile("book.dat"));
  EXPECT_FALSE(mayreplacefile("folder"));
  EXPECT_FALSE(mayreplacefile("pipe"));
  // The superuser may write any file.
  if (geteuid() != 0) {
    EXPECT_FALSE(mayreplacefile("readonly.dat"));
  }
  // A name below a file is neither there nor missing.
  EXPECT_FALSE(mayreplacefile("book.dat/inside"));
}

TEST_F(Files, TemporaryFileIsNewAndHasTheUsualPermissions) {
  const mode_t saved = umask(027);
  char first[] = "book.XXXXXX";
  char second[] = "book.XXXXXX";
  std::FILE* a = createtemporaryfile(first);
  std::FILE* b = createtemporaryfile(second);
  // Put back before any assertion can leave the test, since the mask belongs to the whole process.
  umask(saved);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_STRNE(first, "book.XXXXXX");
  EXPECT_STRNE(first, second);
  EXPECT_GE(std::fputs("record\n", a), 0);
  EXPECT_TRUE(syncfile(a));
  std::fclose(a);
  std::fclose(b);
  EXPECT_EQ(contentsof(first), "record\n");
  struct stat status;
  ASSERT_EQ(stat(first, &status), 0);
  // The usual 0666 less the mask 027 gives 0640, whereas mkstemp alone would leave 0600.
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(Files, NoTemporaryFileInAFolderThatIsNotThere) {
  char name[] = "missing/book.XXXXXX";
  EXPECT_EQ(createtemporaryfile(name), nullptr);
}

TEST_F(Files, ReplaceTakesTheOldNameAndRemoveEndsAFile) {
  writefile("book.dat", "old");
  writefile("book.new", "new");
  EXPECT_TRUE(replacefile("book.new", "book.dat"));
  EXPECT_EQ(contentsof("book.dat"), "new");
  EXPECT_FALSE(exists("book.new"));
  // The source is gone after the first replacement, and a failed one must leave the target's
  // contents as they were.
  EXPECT_FALSE(replacefile("book.new", "book.dat"));
  EXPECT_EQ(contentsof("book.dat"), "new");
  EXPECT_TRUE(removefile("book.dat"));
  EXPECT_FALSE(exists("book.dat"));
  EXPECT_FALSE(removefile("book.dat"));
}

// The running program's own file, wherever it was started from: here the
// test program, whose name the build gives it.
TEST_F(Files, ProgramPathIsTheRunningProgramsFile) {
  char path[4096];
  ASSERT_TRUE(programpath(path, sizeof path));
  EXPECT_EQ(path[0], '/');
  const char* name = std::strrchr(path, '/') + 1;
  EXPECT_STREQ(name, "platform_tests");
  struct stat status;
  ASSERT_EQ(stat(path, &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode));
  // A buffer too small for the whole path gives none rather than a cut one.
  char small[8];
  // The slash and the program's name alone take 15 characters, so 8 bytes cannot hold the path.
  EXPECT_FALSE(programpath(small, sizeof small));
}

TEST_F(Files, OpeningForWritingEmptiesAFileAndNeverWaitsForAReader) {
  // Longer than the text written below, so a tail would show if opening did not empty the file.
  writefile("game.pgn", "an older and longer game\n");
  ASSERT_EQ(mkdir("folder", 0755), 0);
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  const struct {
    const char* name;
    bool opens;
  } cases[] = {
      {"game.pgn", true}, {"new.pgn", true},   {"folder", false},
      {"pipe", false},    {"/dev/null", true}, {"missing/new.pgn", false},
  };
  for (const auto& c : cases) {
    // The pipe has no reader yet, so a plain blocking open for writing would hang here. Unlike
    // openregularfile, this call accepts /dev/null.
    std::FILE* file = openforwriting(c.name);
    EXPECT_EQ(file != nullptr, c.opens) << c.name;
    if (file == nullptr) continue;
    EXPECT_EQ(fcntl(fileno(file), F_GETFL) & O_NONBLOCK, 0) << c.name;
    EXPECT_GE(std::fputs("1. e4\n", file), 0);
    EXPECT_EQ(std::fclose(file), 0);
  }
  EXPECT_EQ(contentsof("game.pgn"), "1. e4\n");
  // A pipe with a reader is written as any file.
  const int reader = open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::FILE* file = openforwriting("pipe");
  ASSERT_NE(file, nullptr);
  EXPECT_GE(std::fputs("e4\n", file), 0);
  EXPECT_EQ(std::fclose(file), 0);
  char got[8] = {};
  // The bytes outlive the writer's close because this descriptor keeps the pipe open.
  EXPECT_EQ(read(reader, got, sizeof got), 3);
  EXPECT_STREQ(got, "e4\n");
  close(reader);
}

TEST_F(Files, AReplacementTakesTheNameALinkLeadsToAndItsPermissions) {
  ASSERT_EQ(mkdir("games", 0755), 0);
  writefile("games/real.pgn", "old");
  ASSERT_EQ(chmod("games/real.pgn", 0600), 0);
  ASSERT_EQ(symlink("games/real.pgn", "link.pgn"), 0);
  char name[4096];
  ASSERT_TRUE(replacementname("link.pgn", name, sizeof name));
  EXPECT_TRUE(std::string(name).ends_with("/games/real.pgn")) << name;
  struct stat linked;
  struct stat real;
  ASSERT_EQ(stat(name, &linked), 0);
  ASSERT_EQ(stat("games/real.pgn", &real), 0);
  EXPECT_EQ(linked.st_ino, real.st_ino);
  // Other names stay as they are; a name that does not fit is refused.
  for (const char* plain : {"games/real.pgn", "missing.pgn"}) {
    ASSERT_TRUE(replacementname(plain, name, sizeof name));
    EXPECT_STREQ(name, plain);
  }
  // The name has 11 characters and needs 12 bytes with its terminator.
  EXPECT_FALSE(replacementname("missing.pgn", name, 8));
  char temporary[] = "games/real.pgn.XXXXXX";
  std::FILE* file = createtemporaryfile(temporary);
  ASSERT_NE(file, nullptr);
  copyfilemode("games/real.pgn", file);
  std::fclose(file);
  ASSERT_EQ(stat(temporary, &real), 0);
  // Under a common mask such as 022 a new temporary file would have 0644, so 0600 shows that the
  // mode was copied.
  EXPECT_EQ(real.st_mode & 0777, 0600u);
}

TEST(LargeBlock, LargeBlocksStartOnALargePageAndEveryByteCanBeWritten) {
  // Sizes below, at and above one large page, and one that is not a
  // multiple of it.
  for (const std::size_t bytes :
       {std::size_t{48}, std::size_t{2} << 20, (std::size_t{6} << 20) + 24}) {
    auto* block = static_cast<unsigned char*>(largeblock(bytes));
    ASSERT_NE(block, nullptr) << bytes;
    // Two shifted left by 20 is 2097152 bytes, one large page. The 48-byte block is below it and
    // has no alignment to meet.
    if (bytes >= (std::size_t{2} << 20)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::size_t{2} << 20), 0u) << bytes;
    }
    // Touches the whole block, including the 24 bytes beyond the third large page in the last
    // case, so memory that fell short would fault here.
    std::memset(block, 0x5a, bytes);
    EXPECT_EQ(block[bytes - 1], 0x5a);
    releaselargeblock(block);
  }
}

TEST(LargeBlock, ASizeNoMemoryHoldsIsRefused) {
  // Rounding this size up to a whole number of large pages would wrap round to 0, so a small block
  // must not come back in place of a refusal.
  EXPECT_EQ(largeblock(std::numeric_limits<std::size_t>::max() - 4096), nullptr);
}

}  // namespace
}  // namespace talvik::test
