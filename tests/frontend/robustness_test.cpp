// Scripted sessions of random words: moves, commands with odd arguments and
// garbage, in both modes. Whatever comes, the program must answer and end
// cleanly at the end of its input.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "expected_text.h"
#include "frontend/run_program.h"

namespace talvik::test {
namespace {

// A small fixed generator, so that every run sees the same script.
struct Script {
  std::uint64_t state;
  // A linear congruential step whose 64-bit product wraps, which is well defined for unsigned
  // types. The shift keeps the upper 31 bits, since the low bits of such a generator repeat after
  // short periods.
  std::uint32_t next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 33);
  }
  // Gives 0 to n - 1, so n must be positive; 0 would divide by zero.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  std::string square() {
    return std::string(1, static_cast<char>('a' + below(8))) + static_cast<char>('1' + below(8));
  }
  std::string number() {
    const std::vector<std::string> odd = {
        "-1", "0", "999999999999999999999", "-99999999999", "2.5", "x", "7:30", "1e9"};
    // About one number in three is an odd one: negative, too large for an integer, or not a plain
    // number. The others run from 0 to 39.
    return below(3) == 0 ? odd[static_cast<size_t>(below(static_cast<int>(odd.size())))]
                         : std::to_string(below(40));
  }
  std::string word() {
    static const std::vector<std::string> commands = {
        "n",    "p",    "undo",  "go",     "sw",    "wh",       "bl",  "new",  "in",
        "ev",   "otim", "fl",    "st",     "force", "wb",       "pv",  "post", "nopost",
        "hard", "easy", "hel",   "xboard", "?",     "protover", "e4",  "e5",   "Nf3",
        "Nc6",  "o-o",  "O-O-O", "exd5",   "a8=Q",  "e7e8q",    "Ke2", "b1c3"};
    // Draws 0 to 7 each have their own form, while 8 and 9 both reach the default, so about a
    // fifth of the words come from the command list.
    switch (below(10)) {
      case 0:
        return square() + square();
      case 1:
        return "rem " + number();
      case 2:
        return "rep " + number();
      case 3:
        return "se " + number() + " " + number();
      case 4:
        return "le " + number() + " " + number() + " " + number();
      case 5:
        return "ti " + number();
      case 6:
        return "result 1-0 {" + number() + "}\n";
      case 7:
        return std::string(static_cast<size_t>(1 + below(80)), static_cast<char>('a' + below(26)));
      default:
        return commands[static_cast<size_t>(below(static_cast<int>(commands.size())))];
    }
  }
};

void runscript(std::uint64_t seed, std::vector<std::string> arguments) {
  Script script{seed};
  ProgramOptions options;
  options.arguments = std::move(arguments);
  options.inputFromFile = true;  // every search ends at its first poll
  options.input = "st\n";
  // below(4) is zero about once in four draws, so lines hold about four words on average.
  for (int i = 0; i < 1500; i++) options.input += script.word() + (script.below(4) ? " " : "\n");
  const ProgramRun run = runprogram(options);
  EXPECT_FALSE(run.timedOut) << seed;
  EXPECT_EQ(run.signalNumber, 0) << seed;
  EXPECT_EQ(run.exitStatus, 0) << seed;
  // The closing text must come last, which shows that the program reached its own ending and
  // printed nothing after it.
  EXPECT_TRUE(run.output.ends_with(exiting)) << seed;
  EXPECT_EQ(run.errors, "") << seed;
}

TEST(Robustness, RandomWordsAtTheConsole) {
  for (std::uint64_t seed : {1, 2}) runscript(seed, {"-mvnw", "-nobk", "-hash12"});
}

TEST(Robustness, RandomWordsInXboardMode) {
  // These seeds differ from the console's, so the two modes get different scripts.
  for (std::uint64_t seed : {4, 5}) runscript(seed, {"-xboard", "-mvnw", "-nobk", "-hash12"});
}

}  // namespace
}  // namespace talvik::test
