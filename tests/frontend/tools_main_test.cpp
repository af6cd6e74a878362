// talvik-tools as a command: the help and version words answer with status 0,
// anything it does not know gives the usage and status 1.
#include <gtest/gtest.h>

#include <string>

#include "toolrun.h"

namespace talvik::test {
namespace {

TEST(ToolsCommand, HelpAndVersionAnswerWithSuccess) {
  const ToolRun help = runtools("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: talvik-tools perft DEPTH FEN...\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("talvik-tools analyse GAME.pgn"), std::string::npos) << help.out;
  const ToolRun version = runtools("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "talvik-tools, Talvik Version 4.14\n");
}

TEST(ToolsCommand, UnknownOrMissingToolGivesTheUsageAndFailure) {
  for (const char* arguments : {"", "--helps", "-help", "help", "--version extra"}) {
    const ToolRun run = runtools(arguments);
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_EQ(run.out.rfind("usage: ", 0), 0u) << arguments << run.out;
  }
}

}  // namespace
}  // namespace talvik::test
