// The book probe: value rules seen from either side, the random choice among
// records of the best value, moves that are not legal, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "scratch.h"

namespace talvik::test {

namespace {

using Probe = ScratchFolder;

constexpr int calls = 400;

// How often each move was chosen over repeated probes of one position.
std::map<i32, int> choices(BookPosition* at, int count = calls) {
  std::map<i32, int> seen;
  for (int i = 0; i < count; ++i) ++seen[at->probe()];
  return seen;
}

TEST_F(Probe, WhiteToMovePrefersLinesGoodForWhite) {
  GeneratorGuard guard;
  BookPosition start;
  writefile("openings.dat", start.record("d4", 0) + start.record("e4", 1) + start.record("c4", 0) +
                                start.record("Nf3", 1));
  const auto seen = choices(&start);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen.count(start.indexof("e4")), 0u);
  EXPECT_GT(seen.count(start.indexof("Nf3")), 0u);
}

TEST_F(Probe, BlackToMoveReadsTheSameValuesTheOtherWayRound) {
  GeneratorGuard guard;
  BookPosition afterE4({"e4"});
  writefile("openings.dat",
            afterE4.record("e5", 1) + afterE4.record("c5", 0) + afterE4.record("e6", 1));
  const auto seen = choices(&afterE4);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.begin()->first, afterE4.indexof("c5"));
}

TEST_F(Probe, BlackToMovePrefersLinesGoodForBlack) {
  GeneratorGuard guard;
  BookPosition afterE4({"e4"});
  writefile("openings.dat",
            afterE4.record("c5", 0) + afterE4.record("e6", -1) + afterE4.record("e5", 0));
  const auto seen = choices(&afterE4);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.begin()->first, afterE4.indexof("e6"));
}

TEST_F(Probe, LineGoodForTheOpponentIsNeverPlayedEvenAlone) {
  GeneratorGuard guard;
  BookPosition start;
  writefile("openings.dat", start.record("e4", -1));
  EXPECT_EQ(start.probe(), bookNoMove);
  BookPosition afterE4({"e4"});
  writefile("openings.dat", afterE4.record("e5", 1) + afterE4.record("d5", 1));
  EXPECT_EQ(afterE4.probe(), bookNoMove);
}

TEST_F(Probe, RecordsOfOtherPositionsAreIgnored) {
  GeneratorGuard guard;
  BookPosition start;
  BookPosition afterE4({"e4"});
  writefile("openings.dat", afterE4.record("e5", 0));
  EXPECT_EQ(start.probe(), bookNoMove);
  writefile("openings.dat", afterE4.record("e5", 0) + start.record("d4", 0));
  EXPECT_EQ(start.probe(), start.indexof("d4"));
}

TEST_F(Probe, EqualRecordsAreChosenAboutEquallyOften) {
  GeneratorGuard guard;
  BookPosition start;
  writefile("openings.dat", start.record("e4", 0) + start.record("d4", 0));
  const auto seen = choices(&start, 1000);
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& [index, count] : seen) {
    EXPECT_GT(count, 400) << index;
    EXPECT_LT(count, 600) << index;
  }
}

TEST_F(Probe, RepeatedRecordsGiveTheirMoveMoreWeight) {
  GeneratorGuard guard;
  BookPosition start;
  writefile("openings.dat", start.record("e4", 0) + start.record("d4", 0) + start.record("e4", 0) +
                                start.record("e4", 0));
  const auto seen = choices(&start, 1000);
  EXPECT_GT(seen.at(start.indexof("e4")), 650);
  EXPECT_LT(seen.at(start.indexof("e4")), 850);
}

// The records of the best value as the probe meets them: the index of each
// record's move in the legal list, -1 for a move that is not legal. The k-th
// record replaces the choice when the k-th draw is divisible by k, and one
// number is drawn per record.
i32 reservoirchoice(const std::vector<i32>& recordMoves) {
  i32 chosen = bookNoMove;
  u32 k = 0;
  for (const i32 move : recordMoves) {
    ++k;
    if (nextrandom() % k == 0 && move != bookNoMove) chosen = move;
  }
  return chosen;
}

TEST_F(Probe, ChoiceIsReproducibleFromTheGeneratorState) {
  GeneratorGuard guard;
  BookPosition start;
  const std::vector<std::string> texts = {"e4", "d4", "c4", "Nf3", "g3"};
  std::string book;
  std::vector<i32> recordMoves;
  for (const std::string& text : texts) {
    book += start.record(text, 0);
    recordMoves.push_back(start.indexof(text));
  }
  writefile("openings.dat", book);
  for (int call = 0; call < 50; ++call) {
    const RandomGenerator before = randomGenerator;
    const i32 expected = reservoirchoice(recordMoves);
    const RandomGenerator after = randomGenerator;
    randomGenerator = before;
    EXPECT_EQ(start.probe(), expected) << call;
    // Exactly one draw per record of the best value.
    EXPECT_EQ(randomGenerator.j, after.j);
    EXPECT_EQ(randomGenerator.k, after.k);
  }
}

TEST_F(Probe, RecordWhoseMoveIsNotLegalIsSkippedButCountsInTheDraw) {
  GeneratorGuard guard;
  BookPosition start;
  BookPosition afterE4({"e4"});
  // e7e5 is no move of White; e2e5 is no move at all.
  const std::string notLegal =
      start.recordline(start.key, 0, afterE4.moves[afterE4.indexof("e5")]);
  const std::string noMove = start.recordline(start.key, 0, Move{4, 1, 4, 4, 0});
  writefile("openings.dat", notLegal);
  EXPECT_EQ(start.probe(), bookNoMove);

  writefile("openings.dat", start.record("e4", 0) + notLegal + noMove + start.record("d4", 0));
  const std::vector<i32> recordMoves = {start.indexof("e4"), bookNoMove, bookNoMove,
                                        start.indexof("d4")};
  for (int call = 0; call < 50; ++call) {
    const RandomGenerator before = randomGenerator;
    const i32 expected = reservoirchoice(recordMoves);
    randomGenerator = before;
    EXPECT_EQ(start.probe(), expected) << call;
  }
}

TEST_F(Probe, LegalMoveOfALowerValueStillPlaysAfterAnIllegalBetterOne) {
  GeneratorGuard guard;
  BookPosition start;
  BookPosition afterE4({"e4"});
  const std::string notLegal =
      start.recordline(start.key, 1, afterE4.moves[afterE4.indexof("e5")]);
  writefile("openings.dat", notLegal + start.record("d4", 0));
  EXPECT_EQ(start.probe(), start.indexof("d4"));
}

TEST_F(Probe, ScansTheRootMovesInTheDriversOrder) {
  GeneratorGuard guard;
  BookPosition start;
  // The driver's order is any permutation of the list; the answer is still
  // the index of the move in the list.
  for (i32 i = 0; i <= start.lastIndex; ++i) start.order[i] = start.lastIndex - i;
  writefile("openings.dat", start.record("Nc3", 0));
  EXPECT_EQ(start.probe(), start.indexof("Nc3"));
}

TEST_F(Probe, MissingBookIsReportedAndGivesNoMove) {
  GeneratorGuard guard;
  BookPosition start;
  const RandomGenerator before = randomGenerator;
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  const i32 result = start.probe();
  std::fflush(stdout);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Error (fopen(\"openings.dat\", \"rt\")): mtdriver\n");
  EXPECT_EQ(result, bookNoMove);
  EXPECT_EQ(randomGenerator.j, before.j);
}

TEST_F(Probe, EmptyBookGivesNoMove) {
  GeneratorGuard guard;
  BookPosition start;
  writefile("openings.dat", "");
  EXPECT_EQ(start.probe(), bookNoMove);
  // A folder of that name opens but reads as nothing.
  std::filesystem::remove("openings.dat");
  std::filesystem::create_directory("openings.dat");
  EXPECT_EQ(start.probe(), bookNoMove);
}

// Damaged files: whatever comes before the damage is used, the damage and
// everything after it are not, and nothing crashes.
struct DamagedBook {
  const char* name;
  std::string tail;  // written after one good record of d2d4
  bool laterRecordRead;
};

TEST_F(Probe, DamagedBooksAreReadUpToTheDamage) {
  GeneratorGuard guard;
  BookPosition start;
  const std::string d4 = start.record("d4", 0);
  const std::string e4 = start.record("e4", 1);
  const std::string keyText = e4.substr(0, e4.find(" 1 "));
  const std::vector<DamagedBook> cases = {
      {"record cut after its key", keyText, false},
      {"record cut before its last number", e4.substr(0, e4.size() - 3), false},
      {"record of seven numbers", keyText + " 1 4 1 4 3\n", false},
      {"text instead of a number", "hello world\n" + e4, false},
      {"binary junk", std::string("\x01\xff\x80\x00\x7f", 5) + e4, false},
      {"sign without digits", keyText + " - 4 1 4 3 0\n" + e4, false},
      {"key of twenty digits", "99999999999999999999 3019585587 1 4 1 4 3 0\n" + e4, true},
      {"number of ten thousand digits", std::string(10000, '9') + " 1 1 4 1 4 3 0\n" + e4, true},
      {"negative key words", "-2129221332 -3019585587 1 4 1 4 3 0\n" + e4, true},
      {"value out of range", keyText + " 5 4 1 4 3 0\n" + keyText + " -7 4 1 4 3 0\n" + e4, true},
      {"move numbers out of range",
       keyText + " 1 4 1 4 99999999999 0\n" + keyText + " 1 -4 -1 -4 -3 0\n" + e4, true},
      {"records without line ends", keyText + " 1 4 1 4 3 0 " + keyText + " 1 4 1 4 3 0", true},
  };
  for (const DamagedBook& book : cases) {
    writefile("openings.dat", d4 + book.tail);
    const i32 expected = book.laterRecordRead ? start.indexof("e4") : start.indexof("d4");
    EXPECT_EQ(start.probe(), expected) << book.name;
  }
}

std::string decimal(unsigned __int128 n) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n != 0);
  return digits;
}

TEST_F(Probe, NumberAboveTheKeyRangeDoesNotWrapOntoAKey) {
  GeneratorGuard guard;
  BookPosition start;
  // 2^32 and 2^64 above the key's high word would match if the reader
  // wrapped around.
  const std::string e4 = start.record("e4", 0);
  const std::string rest = e4.substr(e4.find(' '));
  writefile("openings.dat",
            std::to_string(start.key.high + (1ULL << 32)) + rest +
                decimal((static_cast<unsigned __int128>(1) << 64) + start.key.high) + rest);
  EXPECT_EQ(start.probe(), bookNoMove);
}

}  // namespace

}  // namespace talvik::test
