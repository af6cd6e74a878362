// The key tables are filled once before any test runs, as main does first
// thing in the program.
#include <gtest/gtest.h>

#include <fstream>

#include "board.h"

namespace talvik::test {

namespace {

class KeysEnvironment : public testing::Environment {
 public:
  void SetUp() override { initkeys(); }
};

[[maybe_unused]] testing::Environment* const keysEnvironment =
    testing::AddGlobalTestEnvironment(new KeysEnvironment);

}  // namespace

std::vector<std::string> epdpositions(const std::string& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in.good()) << file;
  std::vector<std::string> fens;
  std::string line;
  while (std::getline(in, line)) {
    // Board, side, castling and en-passant fields; the operations follow.
    std::string fen;
    size_t at = 0;
    for (int field = 0; field < 4 && at != std::string::npos; ++field) {
      const size_t end = line.find(' ', at);
      fen += (field ? " " : "") + line.substr(at, end == std::string::npos ? end : end - at);
      at = end == std::string::npos ? end : end + 1;
    }
    if (!line.empty()) fens.push_back(fen);
  }
  return fens;
}

}  // namespace talvik::test
