// The book in memory: a book whose file has not changed is not read again,
// every change of the file (in place, by another file, by the compiler, its
// removal) is seen at the next probe, and a file changed moments ago is read
// again at every probe.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "book/bookfile.h"
#include "scratch.h"

namespace talvik::test {

namespace {

namespace fs = std::filesystem;

std::string probeprinting(BookPosition* at, i32* result) {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  *result = at->probe();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// Changes the book in memory: its text no longer that of the file, and the
// move of its first entry the given one. A probe that plays the move has not
// read the file again.
void changeheldmove(const Move& m) {
  ASSERT_GE(bookMemory.count, 1);
  ASSERT_GE(bookMemory.textLength, 1);
  bookMemory.text[0] = '#';
  std::int8_t* move = bookMemory.entries[0].move;
  move[0] = static_cast<std::int8_t>(m.fromFile);
  move[1] = static_cast<std::int8_t>(m.fromRank);
  move[2] = static_cast<std::int8_t>(m.toFile);
  move[3] = static_cast<std::int8_t>(m.toRank);
  move[4] = static_cast<std::int8_t>(m.promotion);
}

struct BookChange {
  const char* name;
  std::function<void()> change;  // in the book's folder
  const char* played;            // the move then played, "" for none
  std::string printed;
};

TEST(BookMemory, AnUnchangedBookIsReadOnceAndEveryChangeIsSeen) {
  GeneratorGuard guard;
  BookPosition start;
  const std::string d4 = start.record("d4", 0);
  const std::string e4 = start.record("e4", 0);
  ASSERT_EQ(d4.size(), e4.size());
  const auto keepingtime = [&](const fs::path& name, const std::string& text) {
    const fs::file_time_type before = fs::last_write_time("openings.dat");
    writefile(name.string(), text);
    fs::last_write_time(name, before);
  };
  const std::vector<BookChange> cases = {
      {"unchanged", [] {}, "Nf3", ""},
      {"rewritten in place", [&] { writefile("openings.dat", e4); }, "e4", ""},
      {"rewritten with its old data time", [&] { keepingtime("openings.dat", e4); }, "e4", ""},
      {"replaced by a file of the same size and time",
       [&] {
         keepingtime("new.dat", e4);
         fs::rename("new.dat", "openings.dat");
       },
       "e4", ""},
      {"grown", [&] { writefile("openings.dat", d4 + start.record("e4", 1)); }, "e4", ""},
      {"compiled anew",
       [] {
         writefile("openings.txt", "new e4\n");
         runcreatebook();
       },
       "e4", ""},
      {"removed", [] { fs::remove("openings.dat"); }, "",
       "Error (fopen(\"openings.dat\", \"rt\")): mtdriver\n"},
  };
  // A book in a folder of its own for each case, all written first and left
  // to grow old together: a book just written is read at every probe.
  const fs::path home = fs::current_path();
  const fs::path root = makescratchfolder("bookmemory");
  ASSERT_FALSE(root.empty());
  for (size_t i = 0; i < cases.size(); ++i) {
    fs::create_directory(root / std::to_string(i));
    writefile((root / std::to_string(i) / "openings.dat").string(), d4);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  for (size_t i = 0; i < cases.size(); ++i) {
    const BookChange& c = cases[i];
    fs::current_path(root / std::to_string(i));
    i32 result = bookNoMove;
    EXPECT_EQ(probeprinting(&start, &result), "") << c.name;
    EXPECT_EQ(result, start.indexof("d4")) << c.name;
    EXPECT_TRUE(bookMemory.settled) << c.name;
    changeheldmove(start.moves[start.indexof("Nf3")]);
    c.change();
    EXPECT_EQ(probeprinting(&start, &result), c.printed) << c.name;
    EXPECT_EQ(result, c.played[0] == '\0' ? bookNoMove : start.indexof(c.played)) << c.name;
  }
  fs::current_path(home);
  fs::remove_all(root);
}

using FreshBook = ScratchFolder;

// A book changed moments after it was read, its size and data time as they
// were, which its stamp may not tell: it is read again at every probe.
TEST_F(FreshBook, ABookChangedWithinATickOfTheClockIsSeen) {
  GeneratorGuard guard;
  BookPosition start;
  writefile("openings.dat", start.record("d4", 0));
  EXPECT_EQ(start.probe(), start.indexof("d4"));
  EXPECT_FALSE(bookMemory.settled);
  const std::filesystem::file_time_type before = std::filesystem::last_write_time("openings.dat");
  writefile("openings.dat", start.record("e4", 0));
  std::filesystem::last_write_time("openings.dat", before);
  EXPECT_EQ(start.probe(), start.indexof("e4"));
  // Read again, the same text leaves the book as it is.
  EXPECT_EQ(start.probe(), start.indexof("e4"));
}

}  // namespace

}  // namespace talvik::test
