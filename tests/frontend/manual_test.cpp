// The manual page as man shows it and as groff's checks read it: every
// text a reader meets intact, the examples on lines of their own, no
// warnings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace talvik::test {
namespace {

const std::string page = std::string(TALVIK_SOURCE_DIR) + "/docs/talvik.6";

// What the shell command prints on its standard output; *status is its
// exit status.
std::string outputof(const std::string& command, int* status) {
  std::string text;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  *status = pclose(pipe);
  return text;
}

bool installed(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(ManualPage, GroffFindsNothingToWarnAbout) {
  if (!installed("groff")) GTEST_SKIP() << "groff is missing (Debian package groff-base)";
  int status = -1;
  const std::string warnings = outputof("groff -ww -z -man '" + page + "' 2>&1", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(warnings, "");
}

TEST(ManualPage, ReadsAsWritten) {
  if (!installed("man")) GTEST_SKIP() << "man is missing (Debian package man-db)";
  int status = -1;
  const std::string shown = outputof("MANWIDTH=80 LC_ALL=C man -l '" + page + "' 2>&1", &status);
  ASSERT_EQ(status, 0) << shown;
  for (const char* text : {
           "talvik --help | --version\n",
           "talvik-tools perft DEPTH FEN...\n",
           "talvik-tools bench [DEPTH]\n",
           "talvik-tools eval FEN...\n",
           "talvik-tools --help | --version\n",
           "Error (fopen(\"openings.dat\", \"rt\")): mtdriver\n",
           "/usr/local/share/talvik/openings.dat\n",
           " talvik-tools eval \\\n"
           "                \"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 "
           "3\"\n",
           " talvik-tools analyse game.pgn --depth 8 --out annotated.pgn --svg game.svg\n",
       }) {
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
  }
  // Filled text, with its line breaks and justification taken out.
  std::string prose;
  for (const char c : shown) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank) prose += c;
    if (blank && !prose.empty() && prose.back() != ' ') prose += ' ';
  }
  EXPECT_NE(prose.find("(save mygame writes mygame, save mygame.pgn writes mygame.pgn)"),
            std::string::npos)
      << prose;
  for (const char* text : {"PREFIX", "name.pgn", "warning"}) {
    EXPECT_EQ(shown.find(text), std::string::npos) << text << "\n" << shown;
  }
}

}  // namespace
}  // namespace talvik::test
