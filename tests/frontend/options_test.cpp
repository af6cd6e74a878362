// The command-line options, read into a fresh settings record.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frontend/options.h"

namespace talvik::test {
namespace {

// Turns argument lists into settings records and compares the fields with expected values. A table
// row passes through the start values, the scan and the finishing step, in that order, and the
// result is checked field by field; the row's arguments also supply the test's name. The
// thread-count cases stop after the scan and look at the printed text as well. The help text is
// checked apart from these, by the widths of its lines. What the program prints is captured from
// standard output, so a capture has to be closed before its text can be compared.
struct OptionCase {
  std::vector<const char*> arguments;
  // What the scan and its finishing step leave.
  i32 xboardMode, xboardFixed, ponderMode, ponderFixed, inputInterrupts, bookEnabled, hashBits;
  // 3 in the rows that ask for help, even when other options follow, and 0 in the rest.
  i32 loopAction;
};

// Failure messages show the arguments, not the bytes of the record.
void PrintTo(const OptionCase& c, std::ostream* out) {
  *out << "{";
  for (const char* a : c.arguments) *out << " \"" << a << "\"";
  *out << " }";
}

// One argument as a test-name piece: the option's letters as typed ('-' is
// left out, '/' and a missing introducer are named), other characters
// spelled out.
std::string namepiece(const std::string& argument) {
  if (argument.empty()) return "empty";
  // A lone dash has to be caught here: with the introducer left out, its piece would be empty.
  if (argument == "-") return "dash";
  if (argument == "/") return "slash";
  // The three spellings stay distinct: "-nobk" gives "nobk", "/nobk" gives "slash_nobk" and "nobk"
  // gives "plain_nobk".
  std::string piece = argument[0] == '/' ? "slash_" : argument[0] == '-' ? "" : "plain_";
  for (size_t i = (argument[0] == '-' || argument[0] == '/') ? 1 : 0; i < argument.size(); i++) {
    const char c = argument[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      piece += c;
    } else {
      // GoogleTest takes only letters, digits and underscores in a parameter name, so "-hash-3"
      // becomes "hashminus3" and "-?" becomes "query".
      piece += c == '?' ? "query" : c == '-' ? "minus" : "x";
    }
  }
  return piece;
}

// Joins the pieces with underscores, in argument order, so {"-easy", "-xboard"} and {"-xboard",
// "-easy"} get different names. GoogleTest needs the names within one suite to be unique, so a new
// row must not reduce to an existing name.
std::string casename(const ::testing::TestParamInfo<OptionCase>& info) {
  // No arguments would give an empty name, which GoogleTest refuses.
  if (info.param.arguments.empty()) return "none";
  std::string name;
  for (const char* a : info.param.arguments) name += (name.empty() ? "" : "_") + namepiece(a);
  return name;
}

Settings scanned(const std::vector<const char*>& arguments) {
  Settings s = {};
  startsettings(&s);
  // Index 0 holds the program's name, as in main, and the count passed to the scan includes it.
  std::vector<const char*> argv = {"talvik"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ::testing::internal::CaptureStdout();
  scanoptions(&s, static_cast<int>(argv.size()), argv.data());
  ::testing::internal::GetCapturedStdout();
  // Runs after the whole scan, since the expected values describe the finished record: "-easy"
  // keeps pondering off whether it stands before or after "-xboard".
  finishoptions(&s);
  return s;
}

// The rows pin down how much of a word counts: "-xboa" works like "-xboard" but "-xbo" changes
// nothing, and "-hardest" works like "-hard". inputInterrupts equals ponderMode except with
// "-mvnw", which gives -1 in either order with "-hard".
class OptionTable : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionTable, SetsTheSettings) {
  const OptionCase& c = GetParam();
  const Settings s = scanned(c.arguments);
  std::string text;
  for (const char* a : c.arguments) text += std::string(a) + " ";
  EXPECT_EQ(s.xboardMode, c.xboardMode) << text;
  EXPECT_EQ(s.xboardFixed, c.xboardFixed) << text;
  EXPECT_EQ(s.ponderMode, c.ponderMode) << text;
  EXPECT_EQ(s.ponderFixed, c.ponderFixed) << text;
  EXPECT_EQ(s.inputInterrupts, c.inputInterrupts) << text;
  EXPECT_EQ(s.bookEnabled, c.bookEnabled) << text;
  EXPECT_EQ(s.hashBits, c.hashBits) << text;
  EXPECT_EQ(s.loopAction, c.loopAction) << text;
  // The same for all rows, so these two are not columns of the table.
  EXPECT_EQ(s.flipView, 0);
  EXPECT_EQ(s.showPv, 0);
}

// xboardMode, xboardFixed, ponderMode, ponderFixed, inputInterrupts,
// bookEnabled, hashBits, loopAction.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionTable,
    ::testing::Values(OptionCase{{}, 0, 0, 0, 0, 0, 1, 18, 0},
                      OptionCase{{"-xboard"}, 1, 1, 1, 0, 1, 1, 18, 0},
                      OptionCase{{"/xboard"}, 1, 1, 1, 0, 1, 1, 18, 0},
                      OptionCase{{"-xboa"}, 1, 1, 1, 0, 1, 1, 18, 0},
                      OptionCase{{"-xbo"}, 0, 0, 0, 0, 0, 1, 18, 0},
                      OptionCase{{"-xboard", "-easy"}, 1, 1, 0, 1, 0, 1, 18, 0},
                      OptionCase{{"-easy", "-xboard"}, 1, 1, 0, 1, 0, 1, 18, 0},
                      OptionCase{{"-hard", "-xboard"}, 1, 1, 1, 1, 1, 1, 18, 0},
                      OptionCase{{"-hard"}, 0, 0, 1, 1, 1, 1, 18, 0},
                      OptionCase{{"-hardest"}, 0, 0, 1, 1, 1, 1, 18, 0},
                      OptionCase{{"-hard", "-easy"}, 0, 0, 0, 1, 0, 1, 18, 0},
                      OptionCase{{"-easy"}, 0, 0, 0, 1, 0, 1, 18, 0},
                      OptionCase{{"-Easy"}, 0, 0, 0, 0, 0, 1, 18, 0},
                      OptionCase{{"-mvnw"}, 0, 0, 0, 0, -1, 1, 18, 0},
                      OptionCase{{"-mvnw", "-hard"}, 0, 0, 1, 1, -1, 1, 18, 0},
                      OptionCase{{"-hard", "-mvnw"}, 0, 0, 1, 1, -1, 1, 18, 0},
                      OptionCase{{"-xboard", "-mvnw"}, 1, 1, 1, 0, -1, 1, 18, 0},
                      OptionCase{{"-nobk"}, 0, 0, 0, 0, 0, 0, 18, 0},
                      OptionCase{{"/nobk"}, 0, 0, 0, 0, 0, 0, 18, 0},
                      OptionCase{{"nobk"}, 0, 0, 0, 0, 0, 1, 18, 0},
                      OptionCase{{"-hash"}, 0, 0, 0, 0, 0, 1, 18, 0},
                      OptionCase{{"-hashX"}, 0, 0, 0, 0, 0, 1, 18, 0},
                      OptionCase{{"-hash20"}, 0, 0, 0, 0, 0, 1, 20, 0},
                      OptionCase{{"/hash12x"}, 0, 0, 0, 0, 0, 1, 12, 0},
                      OptionCase{{"-hash-3"}, 0, 0, 0, 0, 0, 1, -3, 0},
                      OptionCase{{"-hash20", "-hash"}, 0, 0, 0, 0, 0, 1, 20, 0},
                      // Beyond the setting's range: kept as a number no table accepts.
                      OptionCase{{"-hash99999999999"}, 0, 0, 0, 0, 0, 1, 2147483647, 0},
                      OptionCase{{"-?"}, 0, 0, 0, 0, 0, 1, 18, 3},
                      OptionCase{{"-help"}, 0, 0, 0, 0, 0, 1, 18, 3},
                      OptionCase{{"/help", "-nobk", "-hash10"}, 0, 0, 0, 0, 0, 0, 10, 3},
                      OptionCase{{"-hel"}, 0, 0, 0, 0, 0, 1, 18, 0},
                      OptionCase{{"-", "/", "", "-x"}, 0, 0, 0, 0, 0, 1, 18, 0}),
    casename);

// -threads takes the next argument; a number outside 1..64 is the nearest
// of those, anything else is refused with an error line and leaves 1.
TEST(ThreadsOption, TakesTheNextArgument) {
  struct Case {
    std::vector<const char*> arguments;
    i32 threads;
    // Tells a refused argument from a corrected one: "0" and "four" both leave 1 thread, but only
    // "four" prints the error line.
    bool refused;
  };
  const Case cases[] = {
      {{}, 1, false},
      {{"-threads", "4"}, 4, false},
      {{"/threads", "8", "-nobk"}, 8, false},
      {{"-threads", "0"}, 1, false},
      {{"-threads", "1000"}, 64, false},
      {{"-threads", "four"}, 1, true},
      {{"-threads", "4x"}, 1, true},
      {{"-threads"}, 1, true},
  };
  for (const Case& c : cases) {
    Settings s = {};
    startsettings(&s);
    std::vector<const char*> argv = {"talvik"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    ::testing::internal::CaptureStdout();
    scanoptions(&s, static_cast<int>(argv.size()), argv.data());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.threads, c.threads) << argv.size();
    // The whole output is compared, so bringing 1000 down to 64 must happen silently.
    EXPECT_EQ(out, c.refused ? "Error (-threads needs a number of threads, 1 to 64): "
                               "initialisation\n"
                             : "")
        << argv.size();
  }
}

TEST(OptionHelp, EveryLineIsPadded) {
  ::testing::internal::CaptureStdout();
  printoptionhelp();
  const std::string text = ::testing::internal::GetCapturedStdout();
  std::vector<std::string> lines;
  size_t start = 0;
  // Only text closed by a newline becomes a line; anything after the last newline would not be
  // counted.
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // An assertion that ends the test, because the fixed indexes below need these lines to exist.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[3], std::string(78, ' '));
  // This line is two characters shorter than the 78 of the lines after it.
  EXPECT_EQ(lines[4].size(), 76u);
  for (size_t i = 5; i < lines.size(); i++) EXPECT_EQ(lines[i].size(), 78u) << lines[i];
}

}  // namespace
}  // namespace talvik::test
