// Auto232: the line written for each move, the exchange through the two
// files with the real program step by step, its failures and the interrupt,
// and two instances of the program playing a whole game through the files.
#include "frontend/auto232.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "expected_text.h"
#include "frontend/run_program.h"
#include "position/fen.h"

namespace talvik::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string moveline(const char* moveText, i32 ply) {
  std::FILE* file = std::tmpfile();
  EXPECT_EQ(writemoveline(file, moveText, ply), 1);
  std::rewind(file);
  std::string text;
  for (int c = std::getc(file); c != EOF; c = std::getc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

TEST(MoveLine, TabHyphenPromotionAndLineEnd) {
  struct LineCase {
    const char* moveText;
    i32 ply;
    const char* line;
  };
  constexpr LineCase cases[] = {
      {"e2e4 ", 0, "e2-e4\r\n"},    {"e7e5 ", 1, "\te7-e5\r\n"},   {"a2a1q", 1, "\ta2-a1/Q\r\n"},
      {"b7b8n", 40, "b7-b8/N\r\n"}, {"h2h1r", 3, "\th2-h1/R\r\n"}, {"c7c8b", 0, "c7-c8/B\r\n"},
      {"e1g1 ", 6, "e1-g1\r\n"},    {"e8c8 ", 405, "\te8-c8\r\n"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(moveline(c.moveText, c.ply), c.line) << c.moveText;
}

// One instance of the program in a folder of its own, its standard input a
// pipe held by the test and its output collected in a file beside the folder.
class Player {
 public:
  // With removalForbidden no file can be removed by the program, as in a
  // read-only folder (which would not stop root).
  Player(const fs::path& folder, const std::vector<std::string>& arguments = {},
         bool removalForbidden = false)
      : folder_(folder), outputPath_(folder.string() + ".out") {
    fs::create_directories(folder);
    int toChild[2];
    if (pipe(toChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      const int out = open(outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(toChild[0], 0);
      dup2(out, 1);
      dup2(out, 2);
      close(toChild[0]);
      close(toChild[1]);
      close(out);
      if (removalForbidden && !forbidremoval()) _exit(127);
      std::vector<std::string> copies = arguments;
      std::string binary = TALVIK_BINARY;
      std::vector<char*> argv = {binary.data()};
      for (std::string& argument : copies) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(toChild[0]);
    input_ = toChild[1];
    signal(SIGPIPE, SIG_IGN);
  }
  ~Player() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  void send(const std::string& text) {
    if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      ADD_FAILURE() << "could not send " << text;
    }
  }
  void interrupt() { kill(pid_, SIGINT); }
  std::string output() const { return test::readwholefile(outputPath_); }
  bool waitforoutput(const std::string& text, double seconds, size_t from = 0) const {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      if (output().find(text, from) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // The exit status once the program has ended, or nothing within the time.
  std::optional<int> wait(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
  std::string outputPath_;
  pid_t pid_ = -1;
  int input_ = -1;
  bool ended_ = false;
};

// Puts a word into the folder's "hismove.txt" at once and whole, as a
// careful opponent does: written under another name, then renamed.
void givemove(const fs::path& folder, const std::string& word) {
  const fs::path part = folder / "hismove.part";
  std::ofstream(part, std::ios::binary) << word << "\r\n";
  fs::rename(part, folder / "hismove.txt");
}

// Waits for a complete line in the folder's "mymove.txt" that differs from
// `previous`, and returns it ("" when none comes in time).
std::string nextmoveline(const fs::path& folder, const std::string& previous, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    const std::string text = test::readwholefile((folder / "mymove.txt").string());
    if (text != previous && text.size() >= 2 && text.ends_with("\r\n")) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return std::string();
}

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::makescratchfolder();
    ASSERT_FALSE(root.empty());
  }
  void TearDown() override { fs::remove_all(root); }
  std::string root;
};

TEST_F(Scratch, TheProgramAsWhiteStepByStep) {
  Player player(fs::path(root) / "white");
  player.send("le 0 0 0 au\n");
  ASSERT_TRUE(player.waitforoutput(autoWaiting + ".", 20)) << player.output();
  givemove(player.folder(), "go");
  const std::string first = nextmoveline(player.folder(), "", 60);
  ASSERT_EQ(first.size(), 7u) << first;  // e2-e4 and the line end, no tab
  EXPECT_EQ(first[2], '-');
  EXPECT_FALSE(fs::exists(player.folder() / "hismove.txt"));
  // The program's first move as it printed it.
  const std::string printed = "  1. " + first.substr(0, 2) + first.substr(3, 2) + " \n";
  EXPECT_NE(player.output().find(printed), std::string::npos) << player.output();

  // Black's reply is written back with a tab, then the program's next move
  // replaces it.
  givemove(player.folder(), "e7-e5");
  EXPECT_EQ(nextmoveline(player.folder(), first, 60), "\te7-e5\r\n");
  const std::string second = nextmoveline(player.folder(), "\te7-e5\r\n", 60);
  EXPECT_EQ(second.size(), 7u) << second;
  EXPECT_NE(player.output().find("  1. ... e7e5 \n"), std::string::npos) << player.output();

  givemove(player.folder(), "quit");
  EXPECT_EQ(player.wait(30), 0);
  const std::string output = player.output();
  EXPECT_NE(output.find(autoOn + autoWaiting), std::string::npos) << output;
  EXPECT_NE(output.find(".ok\n"), std::string::npos) << output;
  // The last wait: its dots, then the word "quit" taken.
  const std::string lastWait = output.substr(output.rfind(autoWaiting) + autoWaiting.size());
  EXPECT_EQ(lastWait.substr(lastWait.find_first_not_of('.')), "ok\nexiting...\n") << output;
}

TEST_F(Scratch, APromotionOfBlackOnAnOddPly) {
  Player player(fs::path(root) / "player");
  std::ofstream(player.folder() / "p.fen") << "4k3/8/8/8/8/8/p7/7K w - -\n";
  player.send("lo p.fen au\n");
  ASSERT_TRUE(player.waitforoutput(autoWaiting, 20)) << player.output();
  givemove(player.folder(), "Kg2");
  const std::string first = nextmoveline(player.folder(), "", 30);
  EXPECT_EQ(first, "h1-g2\r\n");
  givemove(player.folder(), "a1=Q");
  EXPECT_EQ(nextmoveline(player.folder(), first, 30), "\ta2-a1/Q\r\n");
  givemove(player.folder(), "quit");
  EXPECT_EQ(player.wait(30), 0);
}

TEST_F(Scratch, TheOpponentsFileStopsAPonderSearch) {
  // Pondering has no time limit; only the opponent's file ends it here
  // (standard input stays an open, empty pipe).
  Player player(fs::path(root) / "player");
  player.send("hard le 0 0 0 au\n");
  ASSERT_TRUE(player.waitforoutput(autoWaiting, 20)) << player.output();
  givemove(player.folder(), "e2e4");
  ASSERT_TRUE(player.waitforoutput("Talvik is pondering... ", 60)) << player.output();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  givemove(player.folder(), "d2d4");
  ASSERT_TRUE(player.waitforoutput("  2. d2d4 \n", 30)) << player.output().substr(0, 3000);
  ASSERT_TRUE(player.waitforoutput("  2. ... ", 60)) << player.output().substr(0, 3000);
  givemove(player.folder(), "quit");
  EXPECT_EQ(player.wait(30), 0);
}

// A pipe of the opponent's file's name does not hold up the search that
// looks for the file: the ponder search goes on until a real file comes.
TEST_F(Scratch, AnOpponentFileThatIsAPipeDoesNotStopAPonderSearch) {
  Player player(fs::path(root) / "player");
  player.send("hard le 0 0 0 au\n");
  ASSERT_TRUE(player.waitforoutput(autoWaiting, 20)) << player.output();
  givemove(player.folder(), "e2e4");
  ASSERT_TRUE(player.waitforoutput("Talvik is pondering... ", 60)) << player.output();
  ASSERT_EQ(mkfifo((player.folder() / "hismove.txt").c_str(), 0600), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  fs::remove(player.folder() / "hismove.txt");
  givemove(player.folder(), "d2d4");
  ASSERT_TRUE(player.waitforoutput("  2. d2d4 \n", 30)) << player.output().substr(0, 3000);
  givemove(player.folder(), "quit");
  EXPECT_EQ(player.wait(30), 0);
}

TEST_F(Scratch, CommandsComeThroughTheFileAndNewEndsTheMode) {
  Player player(fs::path(root) / "player");
  player.send("st au\n");
  ASSERT_TRUE(player.waitforoutput(autoWaiting, 20)) << player.output();
  givemove(player.folder(), "xyz");
  ASSERT_TRUE(player.waitforoutput(unknowncommand("xyz"), 20)) << player.output();
  givemove(player.folder(), "new");
  ASSERT_TRUE(player.waitforoutput("ok\nTalvik Version 4.14\nnew game\n", 20)) << player.output();
  // Auto232 is off after the new game: standard input is read again.
  player.send("quit\n");
  EXPECT_EQ(player.wait(30), 0);
  EXPECT_TRUE(player.output().ends_with("new game\nexiting...\n")) << player.output();
}

TEST_F(Scratch, CtrlCDuringTheWaitEndsTheMode) {
  Player player(fs::path(root) / "player");
  player.send("au\n");
  ASSERT_TRUE(player.waitforoutput(autoWaiting + "..", 20)) << player.output();
  player.interrupt();
  ASSERT_TRUE(player.waitforoutput(".interrupted\nAuto232 Mode is off\n", 20)) << player.output();
  // Standard input is read again.
  player.send("st e4 quit\n");
  EXPECT_EQ(player.wait(30), 0);
  EXPECT_TRUE(player.output().ends_with("  1. e2e4 \nexiting...\n")) << player.output();
}

// An opponent's file that is a device or a pipe holds no word: the wait
// goes on with its dots, never blocked in a read, until Ctrl-C ends it.
TEST_F(Scratch, AnOpponentFileThatIsNoRegularFileIsWaitedOn) {
  for (const bool pipe : {false, true}) {
    Player player(fs::path(root) / (pipe ? "pipe" : "device"));
    if (pipe) {
      ASSERT_EQ(mkfifo((player.folder() / "hismove.txt").c_str(), 0600), 0);
    } else {
      fs::create_symlink("/dev/zero", player.folder() / "hismove.txt");
    }
    player.send("au\n");
    ASSERT_TRUE(player.waitforoutput(autoWaiting + "...", 20)) << player.output();
    player.interrupt();
    ASSERT_TRUE(player.waitforoutput(".interrupted\nAuto232 Mode is off\n", 20))
        << player.output();
    player.send("quit\n");
    EXPECT_EQ(player.wait(30), 0) << player.output();
  }
}

TEST_F(Scratch, TheDotsComeAFifthOfASecondApart) {
  Player player(fs::path(root) / "player");
  player.send("au\n");
  ASSERT_TRUE(player.waitforoutput(autoWaiting + ".", 20)) << player.output();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const std::string output = player.output();
  const size_t dots = output.size() - output.find_last_not_of('.') - 1;
  // Two seconds of waiting make about ten dots; far more would be a busy
  // wait without its pause.
  EXPECT_GE(dots, 5u) << output;
  EXPECT_LE(dots, 16u) << output;
  givemove(player.folder(), "quit");
  EXPECT_EQ(player.wait(30), 0);
}

TEST_F(Scratch, AMoveFileThatCannotBeWritten) {
  // A folder of that name, and a pipe nobody reads, which is not waited on.
  for (const bool pipe : {false, true}) {
    Player player(fs::path(root) / (pipe ? "pipe" : "folder"));
    if (pipe) {
      ASSERT_EQ(mkfifo((player.folder() / "mymove.txt").c_str(), 0600), 0);
    } else {
      fs::create_directories(player.folder() / "mymove.txt");
    }
    player.send("st au\n");
    ASSERT_TRUE(player.waitforoutput(autoWaiting, 20)) << player.output();
    givemove(player.folder(), "e4");
    const std::string refused = "Error (fopen(\"mymove.txt\", \"wt\")): auto232\n";
    ASSERT_TRUE(player.waitforoutput("ok\n  1. e2e4 \n" + refused, 20)) << player.output();
    givemove(player.folder(), "quit");
    EXPECT_EQ(player.wait(30), 0);
  }
}

TEST_F(Scratch, AnOpponentFileThatCannotBeRemovedEndsTheMode) {
  // The word is played once; then standard input is read again, so nothing
  // is replayed from the file that stays.
  Player player(fs::path(root) / "player", {}, true);
  std::ofstream(player.folder() / "hismove.txt") << "e4\r\n";
  player.send("st au\n");
  ASSERT_TRUE(
      player.waitforoutput("ok\nError (remove(\"hismove.txt\")): auto232\n"
                           "Auto232 Mode is off\n  1. e2e4 \n",
                           20))
      << player.output().substr(0, 2000);
  player.send("sa g.pgn quit\n");
  EXPECT_EQ(player.wait(30), 0);
  const std::string output = player.output();
  EXPECT_TRUE(output.ends_with("  1. e2e4 \nsave to file: \ngame \"g.pgn\" saved\nexiting...\n"))
      << output.substr(0, 2000);
  EXPECT_EQ(output.find("ok\n"), output.rfind("ok\n")) << output.substr(0, 2000);
  EXPECT_EQ(readwholefile((player.folder() / "g.pgn").string()),
            "[Event \"Talvik game\"]\n  1. e2e4  *\n");
  EXPECT_TRUE(fs::exists(player.folder() / "hismove.txt"));
}

TEST_F(Scratch, AnOpponentFileWithoutAWordYetIsWaitedFor) {
  // The usual way to write a file: create it, then write into it. The
  // program must not take the file while it holds no word.
  for (const std::string before : {"", "  \r\n"}) {
    Player player(fs::path(root) / ("player" + std::to_string(before.size())));
    player.send("st au\n");
    ASSERT_TRUE(player.waitforoutput(autoWaiting + ".", 20)) << player.output();
    std::ofstream file(player.folder() / "hismove.txt", std::ios::binary);
    file << before << std::flush;
    std::this_thread::sleep_for(std::chrono::seconds(1));  // five looks at the file
    EXPECT_EQ(player.output().find("ok"), std::string::npos) << player.output();
    EXPECT_TRUE(fs::exists(player.folder() / "hismove.txt"));
    file << "e4\r\n";
    file.close();
    ASSERT_TRUE(player.waitforoutput(".ok\n  1. e2e4 \n", 20)) << player.output();
    EXPECT_FALSE(fs::exists(player.folder() / "hismove.txt"));
    givemove(player.folder(), "au");
    ASSERT_TRUE(player.waitforoutput("ok\nAuto232 Mode is off\n", 20)) << player.output();
    player.send("sa g.pgn quit\n");
    EXPECT_EQ(player.wait(30), 0);
    EXPECT_EQ(readwholefile((player.folder() / "g.pgn").string()),
              "[Event \"Talvik game\"]\n  1. e2e4  *\n");
  }
}

// An opponent that writes its move in two pieces half a second apart: the
// program takes the word only once it is whole, when its line ends or, with
// no line end, once the file has stopped growing.
TEST_F(Scratch, AWordWrittenInPiecesIsTakenWhole) {
  for (const std::string end : {"\r\n", ""}) {
    Player player(fs::path(root) / ("player" + std::to_string(end.size())));
    player.send("st au\n");
    ASSERT_TRUE(player.waitforoutput(autoWaiting + ".", 20)) << player.output();
    std::ofstream file(player.folder() / "hismove.txt", std::ios::binary);
    file << "e2" << std::flush;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    file << "-e4" << end << std::flush;
    const auto written = Clock::now();
    ASSERT_TRUE(player.waitforoutput(".ok\n  1. e2e4 \n", 20)) << end.size() << player.output();
    const double waited = std::chrono::duration<double>(Clock::now() - written).count();
    if (end.empty()) {
      EXPECT_GE(waited, 0.8) << "taken before the file stopped growing";
    }
    EXPECT_EQ(player.output().find("Error"), std::string::npos) << player.output();
    file.close();
    givemove(player.folder(), "quit");
    EXPECT_EQ(player.wait(30), 0);
  }
}

// What the referee between two instances knows of the game.
struct Referee {
  Position position;
  i32 side = white;
  i32 plies = 0;
  MoveList legal;
};

// A line of "mymove.txt": tab (odd plies), from-to with a hyphen, the
// upper-case promotion letter, "\r\n". The move's coordinate text, or "".
std::string movefromline(const std::string& line, i32 ply) {
  std::string body = line;
  if (ply % 2 == 1) {
    if (!body.starts_with("\t")) return "";
    body.erase(0, 1);
  }
  if (!body.ends_with("\r\n")) return "";
  body.resize(body.size() - 2);
  const bool promotion =
      body.size() == 7 && body[5] == '/' && std::string("QRBN").find(body[6]) != std::string::npos;
  if (body.size() != 5 && !promotion) return "";
  if (body[2] != '-') return "";
  std::string text = body.substr(0, 2) + body.substr(3, 2);
  if (promotion) text += static_cast<char>(body[6] - 'A' + 'a');
  return text;
}

// Takes the move file of a player when it holds a whole line: renamed out
// of the way first, so that the player's next write starts a new file.
std::string takemoveline(const fs::path& folder) {
  const fs::path file = folder / "mymove.txt";
  const fs::path taken = folder / "mymove.taken";
  std::error_code error;
  fs::rename(file, taken, error);
  if (error) return "";
  for (int tries = 0; tries < 500; tries++) {
    const std::string text = test::readwholefile(taken.string());
    if (text.ends_with("\r\n")) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return test::readwholefile(taken.string());
}

// The first line that ends the game, or "".
std::string resultline(const std::string& output) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    for (const char* result : {"1-0 {", "0-1 {", "1/2-1/2 {", "406 plies played"}) {
      if (line.starts_with(result)) return line;
    }
  }
  return std::string();
}

bool gameover(const std::string& output) { return !resultline(output).empty(); }

// Two instances, each in its folder, started with the given commands (which
// end with au); the first is told through its file to go and so plays White.
// The referee hands each move over to the other's file, checking every line
// written and every move's legality, until both have seen the game end.
// Returns the number of plies played.
i32 refereegame(const std::string& root, const Position& start, const std::string& whiteStart,
                const std::string& blackStart) {
  Player first(fs::path(root) / "white");
  Player second(fs::path(root) / "black");
  if (fs::exists(fs::path(root) / "start.fen")) {
    fs::copy_file(fs::path(root) / "start.fen", first.folder() / "start.fen");
    fs::copy_file(fs::path(root) / "start.fen", second.folder() / "start.fen");
  }
  first.send(whiteStart);
  second.send(blackStart);
  EXPECT_TRUE(first.waitforoutput(autoWaiting, 20)) << first.output();
  EXPECT_TRUE(second.waitforoutput(autoWaiting, 20)) << second.output();
  givemove(first.folder(), "go");

  Referee referee;
  referee.position = start;
  referee.side = start.sidetomove();
  PieceList lists;
  SquareIndexMap map;
  HashKey key;
  Material material;
  setposition(&key, &referee.position, &lists, &map, &material);
  std::string lastForwarded;
  const auto deadline = Clock::now() + std::chrono::minutes(15);
  while (Clock::now() < deadline) {
    if (gameover(first.output()) && gameover(second.output())) break;
    bool moved = false;
    for (Player* player : {&first, &second}) {
      const std::string line = takemoveline(player->folder());
      if (line.empty()) continue;
      // A line of the ply to come is the move of the side to move; any other
      // line must be the echo of the move just handed over.
      const std::string text = movefromline(line, referee.plies);
      if (text.empty()) {
        if (referee.plies == 0) {
          ADD_FAILURE() << line;
          return referee.plies;
        }
        EXPECT_EQ(movefromline(line, referee.plies - 1), lastForwarded) << "\"" << line << "\"";
        continue;
      }
      if ((player == &first) != (referee.side == white)) {
        ADD_FAILURE() << "ply " << referee.plies << ": a move out of turn: " << line;
        return referee.plies;
      }
      const i32 last = legalmoves(referee.side, &referee.legal, &referee.position, 0);
      const i32 index =
          parsemove(text.c_str(), referee.side, &referee.position, &referee.legal, last);
      if (index < 0) {
        ADD_FAILURE() << "ply " << referee.plies << ": " << text << " is not legal";
        return referee.plies;
      }
      const Move m = referee.legal[index];
      i32 capturedEntry = 0;
      makemove(&key, referee.side, &referee.position, &lists, &map, m.fromFile, m.fromRank,
               m.toFile, m.toRank, m.promotion, &material, &capturedEntry);
      referee.side = -referee.side;
      referee.plies++;
      Player* other = player == &first ? &second : &first;
      givemove(other->folder(), text);
      lastForwarded = text;
      moved = true;
    }
    if (!moved) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(gameover(first.output()) && gameover(second.output()))
      << "after " << referee.plies << " plies\n"
      << first.output().substr(0, 3000);
  givemove(first.folder(), "quit");
  givemove(second.folder(), "quit");
  EXPECT_EQ(first.wait(30), 0);
  EXPECT_EQ(second.wait(30), 0);
  // Both saw the same end.
  EXPECT_EQ(resultline(first.output()), resultline(second.output()));
  return referee.plies;
}

// No time control: each search ends at the depth setting, which keeps a
// game short in real time.
const std::string noClock = "le 0 0 0 ";

TEST_F(Scratch, TwoInstancesFinishAnEndgameThroughTheFiles) {
  // Both load the same position; the second takes Black with bl(ack).
  const char* fen = "4k3/8/8/8/8/8/8/R3K2Q w - -";
  std::ofstream(fs::path(root) / "start.fen") << fen << "\n";
  Position start;
  const char* what = "";
  ASSERT_EQ(readfen(fen, &start, &what), 1) << what;
  const i32 plies = refereegame(root, start, "lo start.fen " + noClock + "au\n",
                                "lo start.fen " + noClock + "bl au\n");
  RecordProperty("plies", plies);
  EXPECT_GE(plies, 3);
}

// A whole game of two programs through the files: a slow test.
using ScratchLong = Scratch;

TEST_F(ScratchLong, TwoInstancesPlayAWholeGameThroughTheFiles) {
  Position start;
  initboard(&start);
  const i32 plies = refereegame(root, start, noClock + "au\n", noClock + "au\n");
  RecordProperty("plies", plies);
  EXPECT_GT(plies, 10);
}

}  // namespace
}  // namespace talvik::test
