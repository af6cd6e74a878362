// The book compiler: records written for each word class, the value marks,
// comments, rejected words, and the files it cannot open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "scratch.h"

namespace talvik::test {

namespace {

using CreateBook = ScratchFolder;

// Keys (high, low) of the start position and of the positions after 1. e4
// and 1. e4 e5, in the decimal form of the record.
const std::string startKey = "2129221332 3019585587";    // 0x7EE956D4 0xB3FB3833
const std::string afterE4Key = "1122779165 1759848582";  // 0x42EC401D 0x68E52886
const std::string afterE5Key = "3335169722 1055957875";  // 0xC6CAA6BA 0x3EF0A373

TEST_F(CreateBook, WritesOneRecordPerMoveKeyedByThePositionBeforeIt) {
  writefile("openings.txt", "new e4 e5 Nf3 new d4\n");
  EXPECT_EQ(runcreatebook(), bookProcessing + bookCreated);
  EXPECT_EQ(readfile("openings.dat"), startKey + " 0 4 1 4 3 0\n" +        // e2e4
                                          afterE4Key + " 0 4 6 4 4 0\n" +  // e7e5
                                          afterE5Key + " 0 6 0 5 2 0\n" +  // g1f3
                                          startKey + " 0 3 1 3 3 0\n");    // d2d4
}

TEST_F(CreateBook, MarksGiveTheValueOfTheFollowingMovesUntilTheNextMarkOrLine) {
  writefile("openings.txt", "new e4 black e5 Nf3 white Nc6 new d4\nnewline white e4 blunder e5\n");
  EXPECT_EQ(runcreatebook(), bookProcessing + bookCreated);
  EXPECT_EQ(readfile("openings.dat"),
            startKey + " 0 4 1 4 3 0\n" + afterE4Key + " -1 4 6 4 4 0\n" + afterE5Key +
                " -1 6 0 5 2 0\n" + BookPosition({"e4", "e5", "Nf3"}).record("Nc6", 1) + startKey +
                " 0 3 1 3 3 0\n" + startKey + " 1 4 1 4 3 0\n" + afterE4Key + " -1 4 6 4 4 0\n");
}

TEST_F(CreateBook, CommentPrintsTheRestOfItsLineButNotTheRestOfItsWord) {
  writefile("openings.txt", "#Open main line\nnew e4 #e5 is not read\n e5\n");
  EXPECT_EQ(runcreatebook(), bookProcessing + "# main line\n# is not read\n" + bookCreated);
  EXPECT_EQ(readfile("openings.dat"), startKey + " 0 4 1 4 3 0\n" + afterE4Key + " 0 4 6 4 4 0\n");
}

TEST_F(CreateBook, CommentsOfAnyLengthAndLineEndAreCopiedWhole) {
  const std::string longText(5000, 'x');
  writefile("openings.txt", "# " + longText + "\r\n#\n#lastword");
  EXPECT_EQ(runcreatebook(), bookProcessing + "# " + longText + "\n#\n#\n" + bookCreated);
}

TEST_F(CreateBook, EmptyTextGivesAnEmptyBook) {
  writefile("openings.txt", "");
  EXPECT_EQ(runcreatebook(), bookProcessing + bookCreated);
  EXPECT_TRUE(std::filesystem::exists("openings.dat"));
  EXPECT_EQ(readfile("openings.dat"), "");
}

TEST_F(CreateBook, ReplacesAnOlderBook) {
  writefile("openings.dat", "old contents\n");
  writefile("openings.txt", "new d4\n");
  runcreatebook();
  EXPECT_EQ(readfile("openings.dat"), startKey + " 0 3 1 3 3 0\n");
}

TEST_F(CreateBook, WordsThatAreNoLegalMoveAreEchoedAndTheLineGoesOn) {
  writefile("openings.txt", "new 1. e4 Ke2 e5 2. Nf3 1-0\r\nnew o-o e2e4\n");
  EXPECT_EQ(runcreatebook(), bookProcessing + "1. Ke2 2. 1-0 o-o " + bookCreated);
  EXPECT_EQ(readfile("openings.dat"), startKey + " 0 4 1 4 3 0\n" + afterE4Key + " 0 4 6 4 4 0\n" +
                                          afterE5Key + " 0 6 0 5 2 0\n" + startKey +
                                          " 0 4 1 4 3 0\n");
}

TEST_F(CreateBook, MovesBeforeTheFirstNewStartFromTheStartPosition) {
  writefile("openings.txt", "e4 e5\n");
  EXPECT_EQ(runcreatebook(), bookProcessing + bookCreated);
  EXPECT_EQ(readfile("openings.dat"), startKey + " 0 4 1 4 3 0\n" + afterE4Key + " 0 4 6 4 4 0\n");
}

TEST_F(CreateBook, WordsLongerThanTheFormatAreRejectedWithoutOverflow) {
  // The parser reads only the first nine characters, so a 49-character word
  // is still the move it begins with; one character more is outside the
  // format and is echoed cut to 49 characters.
  const std::string fits = "e4" + std::string(47, '!');
  const std::string tooLong = "d4" + std::string(48, '!');
  const std::string huge(100000, 'N');
  writefile("openings.txt", "new " + fits + " " + tooLong + " " + huge + " e5\n");
  EXPECT_EQ(runcreatebook(),
            bookProcessing + tooLong.substr(0, 49) + " " + huge.substr(0, 49) + " " + bookCreated);
  EXPECT_EQ(readfile("openings.dat"), startKey + " 0 4 1 4 3 0\n" + afterE4Key + " 0 4 6 4 4 0\n");
}

TEST_F(CreateBook, MissingTextIsReportedAndNothingIsWritten) {
  EXPECT_EQ(runcreatebook(), "Error (fopen(\"openings.txt\", \"rt\")): createbook\n");
  EXPECT_FALSE(std::filesystem::exists("openings.dat"));
}

TEST_F(CreateBook, BookThatCannotBeWrittenIsReported) {
  writefile("openings.txt", "new e4\n");
  // A folder of that name, and a pipe, which is neither waited on nor replaced.
  std::filesystem::create_directory("openings.dat");
  EXPECT_EQ(runcreatebook(), "Error (fopen(\"openings.dat\", \"wt\")): createbook\n");
  std::filesystem::remove("openings.dat");
  ASSERT_EQ(mkfifo("openings.dat", 0600), 0);
  EXPECT_EQ(runcreatebook(), "Error (fopen(\"openings.dat\", \"wt\")): createbook\n");
  EXPECT_TRUE(std::filesystem::is_fifo("openings.dat"));
}

}  // namespace

}  // namespace talvik::test
