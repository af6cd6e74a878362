// The behaviour signature: the total node count of `talvik-tools bench` at
// its default depth. A change meant only for speed or clarity leaves it as
// it is; a change of behaviour updates it here, in the README and in the
// commit message ("Bench: N").
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "toolrun.h"

namespace {

constexpr long long benchSignature = 597475;
constexpr int benchPositionCount = 34;

std::string runbench(const std::string& arguments) {
  return talvik::test::runtools("bench " + arguments).out;
}

TEST(Bench, TotalNodeCountIsTheSignature) {
  const std::string out = runbench("");
  const std::regex position("position +[0-9]+: [0-9]+\n");
  const auto lines = std::distance(std::sregex_iterator(out.begin(), out.end(), position),
                                   std::sregex_iterator());
  EXPECT_EQ(lines, benchPositionCount) << out;
  std::smatch total;
  ASSERT_TRUE(std::regex_search(out, total, std::regex("\nnodes ([0-9]+)\n"))) << out;
  EXPECT_EQ(std::stoll(total[1].str()), benchSignature);
}

TEST(Bench, RejectsADepthOutOfRange) {
  EXPECT_EQ(runbench("0"), "bench: depth must be 1 to 31\n");
  EXPECT_EQ(runbench("32"), "bench: depth must be 1 to 31\n");
}

}  // namespace
