// The word reader, fed through a pipe.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "frontend/input.h"

namespace talvik::test {
namespace {

// Feeds the text through a pipe whose writer is closed, so that the end of
// input follows it.
class Reader : public ::testing::Test {
 protected:
  // The whole text is written before anything is read, so it has to fit into the pipe's own
  // buffer, or write would block for good. A failed ASSERT leaves only this function, not the test
  // that called it.
  void feed(const std::string& text) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(ends[1]);
    readEnd = ends[0];
    resetinput(readEnd);
  }
  // The reader keeps its state outside the fixture; going back to descriptor 0 keeps it from
  // holding on to a closed pipe.
  void TearDown() override {
    if (readEnd >= 0) close(readEnd);
    resetinput(0);
  }
  // The text "<end>" stands for a failed read, so no test may feed it as a word.
  std::string word() {
    char buffer[inputWordSize];
    return readword(buffer) ? std::string(buffer) : std::string("<end>");
  }
  int readEnd = -1;
};

TEST_F(Reader, WordsAreRunsOfNonBlanks) {
  feed("  e4\tNf3\n\nquit \r\n");
  EXPECT_EQ(word(), "e4");
  EXPECT_EQ(word(), "Nf3");
  EXPECT_EQ(word(), "quit");
  EXPECT_EQ(word(), "<end>");
  // Asking again after the end gives the end again.
  EXPECT_EQ(word(), "<end>");
  EXPECT_TRUE(inputended());
}

TEST_F(Reader, LongWordsAreCutAndTheBufferStaysZeroed) {
  feed(std::string(200, 'a') + " b\n");
  char buffer[inputWordSize];
  // The filling makes every byte visible that readword fails to overwrite.
  std::memset(buffer, 'z', sizeof buffer);
  ASSERT_TRUE(readword(buffer));
  EXPECT_EQ(std::string(buffer), std::string(49, 'a'));
  EXPECT_EQ(buffer[49], '\0');
  // The remaining 151 letters are gone; they do not come back as a word of their own.
  EXPECT_EQ(word(), "b");
}

TEST_F(Reader, ShortWordsLeaveZerosBehind) {
  feed("e4\n");
  char buffer[inputWordSize];
  std::memset(buffer, 'z', sizeof buffer);
  ASSERT_TRUE(readword(buffer));
  // The zeros reach to the end of the buffer, beyond the one that terminates the string.
  for (int i = 2; i < inputWordSize; i++) EXPECT_EQ(buffer[i], '\0') << i;
}

// The word spans several fillings of the input buffer, so the dropping has to carry on across them
// until a blank comes.
TEST_F(Reader, WordsLongerThanTheBufferAreDropped) {
  feed(std::string(3 * inputBufferSize, 'x') + " next\n");
  EXPECT_EQ(word(), std::string(49, 'x'));
  EXPECT_EQ(word(), "next");
}

TEST_F(Reader, NumbersAsTheFormatReadsThem) {
  feed(" 12\n-7 +3 x12 hel");
  long value = 0;
  ASSERT_TRUE(readlong(&value));
  EXPECT_EQ(value, 12);
  ASSERT_TRUE(readlong(&value));
  EXPECT_EQ(value, -7);
  ASSERT_TRUE(readlong(&value));
  EXPECT_EQ(value, 3);
  // Not a number: nothing but the blanks is taken.
  EXPECT_FALSE(readlong(&value));
  EXPECT_EQ(word(), "x12");
  EXPECT_FALSE(readlong(&value));
  EXPECT_EQ(word(), "hel");
  // At the end of input a number is refused as well.
  EXPECT_FALSE(readlong(&value));
}

TEST_F(Reader, NumbersStopAtTheFirstOtherCharacter) {
  feed("40/5 -x 3.5min");
  long value = 0;
  ASSERT_TRUE(readlong(&value));
  EXPECT_EQ(value, 40);
  EXPECT_EQ(word(), "/5");
  // A sign alone is no number and must stay unread, or the next word would be "x".
  EXPECT_FALSE(readlong(&value));
  EXPECT_EQ(word(), "-x");
  double minutes = 0;
  ASSERT_TRUE(readdouble(&minutes));
  EXPECT_DOUBLE_EQ(minutes, 3.5);
  EXPECT_EQ(word(), "min");
}

TEST_F(Reader, HugeNumbersSaturate) {
  feed("99999999999999999999999 -99999999999999999999999 1e999");
  long value = 0;
  ASSERT_TRUE(readlong(&value));
  EXPECT_EQ(value, LONG_MAX);
  ASSERT_TRUE(readlong(&value));
  EXPECT_EQ(value, LONG_MIN);
  double d = 0;
  ASSERT_TRUE(readdouble(&d));
  // Infinity and the largest finite value both pass.
  EXPECT_GT(d, 1e300);
}

TEST_F(Reader, NumbersLongerThanTheBufferAreReadWhole) {
  const std::string digits(inputBufferSize + 100, '9');
  const std::string zeros(inputBufferSize + 100, '0');
  // Leading zeros must not use up the room for the digits that count, and the exponent must
  // survive a long fraction: 1.5 followed by zeros and e1 is 15, and 1. with zeros and an exponent
  // of zeros and 2 is 100.
  feed(digits + " -" + digits + " " + zeros + "42 next " + digits + ".25e3 " + zeros + "1.5" +
       zeros + "e1 " + "1." + zeros + "e" + zeros + "2 end");
  long value = 0;
  ASSERT_TRUE(readlong(&value));
  EXPECT_EQ(value, LONG_MAX);
  ASSERT_TRUE(readlong(&value));
  EXPECT_EQ(value, LONG_MIN);
  ASSERT_TRUE(readlong(&value));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(word(), "next");
  double d = 0;
  ASSERT_TRUE(readdouble(&d));
  EXPECT_GT(d, 1e300);
  ASSERT_TRUE(readdouble(&d));
  EXPECT_DOUBLE_EQ(d, 15.0);
  ASSERT_TRUE(readdouble(&d));
  EXPECT_DOUBLE_EQ(d, 100.0);
  EXPECT_EQ(word(), "end");
}

TEST_F(Reader, DecimalForms) {
  feed("5 .5 2. 1e2 -0.25 . e5 7:30");
  double d = 0;
  for (double expected : {5.0, 0.5, 2.0, 100.0, -0.25}) {
    ASSERT_TRUE(readdouble(&d));
    EXPECT_DOUBLE_EQ(d, expected);
  }
  // A lone point and an exponent without digits before it are refused and left whole for readword.
  EXPECT_FALSE(readdouble(&d));
  EXPECT_EQ(word(), ".");
  EXPECT_FALSE(readdouble(&d));
  EXPECT_EQ(word(), "e5");
  ASSERT_TRUE(readdouble(&d));
  EXPECT_DOUBLE_EQ(d, 7.0);
  EXPECT_EQ(word(), ":30");
}

// A number at the end of a typed line is read from that line alone: the
// reader must not wait for (or, here, try to read) the next one. The pipe's
// writer stays open and its reader does not block, so a read past the line
// finds nothing and ends the input, and the word sent after it is lost.
TEST_F(Reader, NumberAtTheLineEndIsReadWithoutTheNextLine) {
  struct LineCase {
    const char* line;
    double value;
    const char* rest;  // the words of the line behind the number
  };
  constexpr LineCase cases[] = {
      {"5\n", 5.0, ""},     {"-5\n", -5.0, ""},  {"2.5\n", 2.5, ""},    {"5.\n", 5.0, ""},
      {"1e2\n", 100.0, ""}, {"5e\n", 5.0, "e "}, {"5e+\n", 5.0, "e+ "}, {"7:30\n", 7.0, ":30 "},
  };
  for (const LineCase& c : cases) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    const size_t length = std::strlen(c.line);
    ASSERT_EQ(write(ends[1], c.line, length), static_cast<ssize_t>(length));
    resetinput(ends[0]);
    double d = 0;
    EXPECT_TRUE(readdouble(&d)) << c.line;
    EXPECT_DOUBLE_EQ(d, c.value) << c.line;
    ASSERT_EQ(write(ends[1], "next\n", 5), 5);
    close(ends[1]);
    std::string words;
    for (std::string w = word(); w != "<end>"; w = word()) words += w + " ";
    EXPECT_EQ(words, std::string(c.rest) + "next ") << c.line;
    close(ends[0]);
  }
}

TEST_F(Reader, RestOfLineKeepsTheLineEnd) {
  feed("1-0 {White mates}\nnew\n");
  EXPECT_EQ(word(), "1-0");
  // Drops the text in braces and stops at the line end, so "new" is the next word.
  skiprestofline();
  EXPECT_EQ(word(), "new");
  skiprestofline();
  EXPECT_EQ(word(), "<end>");
}

TEST_F(Reader, BufferedInputCountsAsWaiting) {
  feed("time 100\notim 90  \n");
  EXPECT_FALSE(inputbuffered());  // nothing read from the pipe yet
  EXPECT_EQ(word(), "time");
  // The first read took in more than the one word, and the rest now waits in the reader's buffer,
  // where a look at the pipe alone would miss it.
  EXPECT_TRUE(inputbuffered());
  long value = 0;
  ASSERT_TRUE(readlong(&value));
  EXPECT_EQ(word(), "otim");
  ASSERT_TRUE(readlong(&value));
  // Only blanks are left: nothing is waiting.
  EXPECT_FALSE(inputbuffered());
}

}  // namespace
}  // namespace talvik::test
