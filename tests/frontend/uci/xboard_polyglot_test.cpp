// A whole game in XBoard, which plays the program in UCI mode through
// Debian's polyglot adapter against Fairy-Max, on a virtual X display: the
// game must end by the rules, never by an illegal move, a crash or the clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scratchfolder.h"

namespace talvik::test {
namespace {

constexpr const char* xboardBinary = "/usr/games/xboard";
constexpr const char* polyglotBinary = "/usr/games/polyglot";
constexpr const char* fairymaxBinary = "/usr/games/fairymax";
constexpr const char* xvfbRun = "/usr/bin/xvfb-run";

std::string readfile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(XboardPolyglotLong, AGameAgainstFairyMaxEndsByTheRules) {
  for (const char* needed : {xboardBinary, polyglotBinary, fairymaxBinary, xvfbRun}) {
    if (!std::filesystem::exists(needed)) GTEST_SKIP() << needed << " is not installed";
  }
  const std::filesystem::path folder = makescratchfolder("xboard");
  ASSERT_FALSE(folder.empty());
  const std::filesystem::path build = std::filesystem::path(TALVIK_BINARY).parent_path();
  const std::filesystem::path game = folder / "game.pgn";
  const std::string command =
      std::string("cd '") + folder.string() + "' && PATH=/usr/games:$PATH timeout 300 " + xvfbRun +
      " -a " + xboardBinary + " -fUCI -fcp \"'" + TALVIK_BINARY + "' -uci\" -fd '" +
      build.string() + "' -scp fairymax -sd '" + folder.string() +
      "' -tc 0:05 -inc 0.05 -mg 1 -sgf '" + game.string() +
      "' -popupExitMessage false -saveSettingsOnExit false > xboard.log 2>&1";
  const int status = std::system(command.c_str());
  const std::string pgn = readfile(game);
  const std::string log = readfile(folder / "xboard.log");
  std::filesystem::remove_all(folder);
  EXPECT_EQ(status, 0) << log;
  ASSERT_NE(pgn.find("[White \"Talvik"), std::string::npos) << pgn << log;
  EXPECT_NE(log.find("final score"), std::string::npos) << log;
  // XBoard names an illegal move, a lost time or a crash in the result.
  for (const char* fault : {"llegal", "forfeit", "time", "crash", "exited"}) {
    EXPECT_EQ(pgn.find(fault), std::string::npos) << fault << "\n" << pgn;
  }
}

}  // namespace
}  // namespace talvik::test
