// The poll routine: input, the Auto232 file and the time share stop a search.
#include "frontend/poll.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/clock.h"
#include "frontend/input.h"
#include "platform/platform.h"
#include "scratchfolder.h"

namespace talvik::test {
namespace {

bool readerHolds = false;
bool fakereader() { return readerHolds; }

// The poll routine's world: an empty pipe for standard input, a fake word
// reader, a folder of its own for "hismove.txt", and no time share.
class Poll : public testing::Test {
 protected:
  void SetUp() override {
    savedSettings = settings;
    savedTest = inputTest;
    ASSERT_EQ(pipe(ends), 0);
    inputTest = InputTest{ends[0], inputUndecided, fakereader};
    readerHolds = false;
    settings.inputInterrupts = 0;
    auto232Mode = 0;
    ASSERT_NE(getcwd(savedFolder, sizeof savedFolder), nullptr);
    folder = makescratchfolder("poll");
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(chdir(folder.c_str()), 0);
    request = SearchRequest{};
    request.moveTimeBudget = noTimeBudget;
    control = SearchControl{0, calendarseconds(), pollinput, nullptr, nullptr, &request, 0};
  }
  void TearDown() override {
    std::remove(auto232InputFile);
    EXPECT_EQ(chdir(savedFolder), 0);
    rmdir(folder.c_str());
    close(ends[0]);
    close(ends[1]);
    settings = savedSettings;
    inputTest = savedTest;
    auto232Mode = 0;
  }
  i32 poll() {
    control.poll(&control);
    return control.stop;
  }
  void writehismove() {
    std::FILE* file = std::fopen(auto232InputFile, "w");
    ASSERT_NE(file, nullptr);
    std::fputs("e7e5\n", file);
    std::fclose(file);
  }

  Settings savedSettings;
  InputTest savedTest;
  int ends[2];
  char savedFolder[4096];
  std::string folder;
  SearchRequest request;
  SearchControl control;
};

TEST_F(Poll, NothingToReport) {
  settings.inputInterrupts = 1;
  request.moveTimeBudget = 10;
  auto232Mode = 1;
  EXPECT_EQ(poll(), 0);
}

TEST_F(Poll, InputStopsOnlyWhenInputInterrupts) {
  struct InputCase {
    i32 inputInterrupts;
    bool onPipe;
    bool inReader;
    i32 stop;
  };
  constexpr InputCase cases[] = {
      {0, true, true, 0},  {1, false, false, 0}, {1, true, false, 1},
      {1, false, true, 1}, {-1, true, false, 1}, {-1, false, true, 1},
  };
  for (const InputCase& c : cases) {
    int fresh[2];
    ASSERT_EQ(pipe(fresh), 0);
    inputTest = InputTest{fresh[0], inputUndecided, fakereader};
    if (c.onPipe) {
      ASSERT_EQ(write(fresh[1], "go\n", 3), 3);
    }
    readerHolds = c.inReader;
    settings.inputInterrupts = c.inputInterrupts;
    control.stop = 0;
    EXPECT_EQ(poll(), c.stop) << c.inputInterrupts << c.onPipe << c.inReader;
    if (c.onPipe) {
      char got[4] = {};
      EXPECT_EQ(read(fresh[0], got, 3), 3);  // the poll left the word there
    }
    close(fresh[0]);
    close(fresh[1]);
  }
}

TEST_F(Poll, StandardInputFromAFileStopsEverySearch) {
  char name[] = "/tmp/talvik-poll-input-XXXXXX";
  const int descriptor = mkstemp(name);
  ASSERT_GE(descriptor, 0);
  inputTest = InputTest{descriptor, inputUndecided, fakereader};
  settings.inputInterrupts = 1;
  EXPECT_EQ(poll(), 1);
  close(descriptor);
  unlink(name);
}

TEST_F(Poll, Auto232MoveFile) {
  writehismove();
  EXPECT_EQ(poll(), 0);  // Auto232 mode off: the file means nothing
  auto232Mode = 1;
  EXPECT_EQ(poll(), 1);
  std::FILE* file = std::fopen(auto232InputFile, "r");
  ASSERT_NE(file, nullptr);  // only looked at, not taken
  std::fclose(file);
}

TEST_F(Poll, TimeShare) {
  struct ShareCase {
    i32 budget;
    i32 elapsed;
    i32 stop;
  };
  // Elapsed seconds well away from the share, so that a tick of the clock
  // during the test does not change the answer.
  constexpr ShareCase cases[] = {
      {10, 10, 1},  {10, 25, 1},        {10, 5, 0},  {1, 1, 1},
      {0, 1000, 0}, {-1000, 100000, 0}, {55, 40, 0},
  };
  for (const ShareCase& c : cases) {
    request.moveTimeBudget = c.budget;
    control.moveStartTime = calendarseconds() - c.elapsed;
    control.stop = 0;
    EXPECT_EQ(poll(), c.stop) << c.budget << " " << c.elapsed;
  }
}

TEST_F(Poll, NoTimeShareWhileTheValueListIsRefined) {
  request.moveTimeBudget = 10;
  control.moveStartTime = calendarseconds() - 25;
  control.refining = 1;
  EXPECT_EQ(poll(), 0);
  control.refining = 0;
  EXPECT_EQ(poll(), 1);
}

TEST_F(Poll, NeverClearsAStop) {
  control.stop = 1;
  EXPECT_EQ(poll(), 1);
}

}  // namespace
}  // namespace talvik::test
