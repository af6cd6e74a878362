// The program playing both sides through go until the game ends: the real
// search behind every move, the loop handing the turn over, and the end of
// the game found and repeated.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "expected_text.h"
#include "frontend/run_program.h"

namespace talvik::test {
namespace {

TEST(SelfPlay, GoForEverySideUntilTheGameEnds) {
  ProgramOptions options;
  // Input from a file is always waiting, so with 'move now' every search
  // ends at its first poll and the game goes quickly.
  options.arguments = {"-mvnw", "-nobk"};
  options.inputFromFile = true;
  for (int i = 0; i < 450; i++) options.input += "go\n";
  options.input += "quit\n";
  const ProgramRun run = runprogram(options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0);

  const std::regex moveLine(" *([0-9]+)\\. (\\.\\.\\. )?[a-h][1-8][a-h][1-8][ nbrq]");
  const std::regex resultLine(
      "0-1 \\{Black mates\\}|1-0 \\{White mates\\}|1/2-1/2 \\{.*\\}|"
      "406 plies played, memory overflow!");
  std::istringstream lines(run.output);
  std::string line;
  int plies = 0;
  int results = 0;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, match, moveLine)) {
      ASSERT_EQ(results, 0) << "a move after the end: " << line;
      EXPECT_EQ(std::stoi(match[1].str()), plies / 2 + 1) << line;
      EXPECT_EQ(match[2].matched, plies % 2 == 1) << line;
      plies++;
    } else if (std::regex_match(line, resultLine)) {
      results++;
    }
  }
  EXPECT_GT(plies, 0);
  // The game ended before the words did, and every later go found the end
  // again.
  EXPECT_GT(results, 1);
  EXPECT_TRUE(run.output.ends_with(exiting));
}

}  // namespace
}  // namespace talvik::test
