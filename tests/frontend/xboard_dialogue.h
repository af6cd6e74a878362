// A whole X-/WinBoard game held with the program over pipes: the test plays
// the interface, sends its commands and moves, and reads every line the
// program prints, each checked against the protocol's forms as it arrives.
// The referee follows the game, so every move the program announces (and
// every move in a thinking line) is checked for legality in the position it
// belongs to, and every result line for truth.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "frontend/pipe_driver.h"
#include "frontend/xboard_referee.h"

namespace talvik::test {

// "%3ld. " with a move number.
inline std::string numbered(long number) {
  char text[32];
  std::snprintf(text, sizeof text, "%3ld. ", number);
  return text;
}

// A thinking line with its two timing-dependent fields (elapsed time and
// node count) replaced by T and N, so that it can be compared exactly.
inline std::string maskedthinking(const std::string& line) {
  static const std::regex form("^(\\d+) (-?\\d+) \\d+ \\d+ (.*)$");
  return std::regex_replace(line, form, "$1 $2 T N $3");
}

// Thinking-line values (search scores / 20): the mate scores lie within
// 1000000 either way; a lower bound left by a fail low lies up to 1800
// below the score that failed.
constexpr long mateValue = 1000000 / 20;
constexpr long cutShortValue = (1000000 + 1800) / 20;

class XboardDialogue {
 public:
  explicit XboardDialogue(const std::vector<std::string>& arguments,
                          const std::vector<std::filesystem::path>& copies = {})
      : driver(arguments, copies) {}

  // Whose side the program plays: +1 White, -1 Black, 0 neither.
  i32 programSide = black;
  // Whether thinking lines may come (post), and the depths an own search
  // must print when that is known (no time control: 2 up to the setting).
  bool post = false;
  int ownFirstDepth = 0;
  int ownLastDepth = 0;
  // With the book a reply can come from it, without a search.
  bool bookOn = false;
  // When the clock gives the program short shares: the most seconds
  // (times 100) its last report of an own search may show.
  long maxOwnCentiseconds = 0;

  PipeDriver driver;
  Referee referee;

  // Counts, for the test to judge that the dialogue exercised what it meant.
  int ownSearchLines = 0;
  int ponderLines = 0;
  int programMoves = 0;
  int unsearchedReplies = 0;  // with post but no thinking line: book moves

  void send(const std::string& line) { driver.send(line); }

  // The next line that is not a thinking line; thinking lines met on the
  // way are checked. Nothing when the program falls silent or ends.
  std::optional<std::string> nextline() {
    // After the first fault the dialogue is out of step: stop reading
    // rather than wait out every line that will not come.
    if (::testing::Test::HasFailure()) return std::nullopt;
    for (;;) {
      std::optional<std::string> line = driver.nextline();
      if (!line) {
        ADD_FAILURE() << "no more output" << context();
        return std::nullopt;
      }
      if (!isthinking(*line)) {
        // A search prints nothing but thinking lines: the lines just read
        // are one search's, and the next search begins again at depth 2.
        lastDepths = searchDepths;
        lastMoves = searchMoves;
        searchDepths.clear();
        searchMoves.clear();
        settle();
        if (beforeRemove) {
          beforeRemove.reset();
          EXPECT_EQ(*line, "") << "the empty line of remove" << context();
          queuedResults = referee.results();
          continue;
        }
        if (!queuedResults.empty()) {
          EXPECT_EQ(*line, queuedResults.front()) << context();
          queuedResults.erase(queuedResults.begin());
          continue;
        }
        return line;
      }
      checkthinking(*line);
    }
  }

  void expectline(const std::string& expected) {
    const std::optional<std::string> line = nextline();
    if (line) {
      EXPECT_EQ(*line, expected) << context();
    }
  }

  // The result lines the referee finds for the position now on the board,
  // printed right after the move (or take-back) that made it.
  void expectresults() {
    for (const std::string& result : referee.results()) expectline(result);
    if (referee.mated()) programSide = 0;
  }

  void expectbanner() {
    expectline("Talvik Version 4.14");
    expectline("new game");
    referee.newgame();
    programSide = black;
    expectresults();
  }

  void newgame() {
    send("new");
    expectbanner();
  }

  // The program's announcement of its own move: checked, played and
  // returned as its coordinate text (empty when it is not there).
  std::string expectprogrammove() {
    const std::optional<std::string> line = nextline();
    if (!line) return std::string();
    const std::string prefix = numbered(referee.movenumber()) + "... ";
    static const std::regex form("^ *\\d+\\. \\.\\.\\. [a-h][1-8][a-h][1-8][ nbrq]$");
    if (!std::regex_match(*line, form) || !line->starts_with(prefix)) {
      ADD_FAILURE() << "expected the program's move " << prefix << "..., got \"" << *line << "\""
                    << context();
      return std::string();
    }
    EXPECT_EQ(referee.side(), programSide) << "the program moved for the wrong side" << context();
    const std::string move = line->substr(prefix.size());
    const std::optional<std::string> announcement = driver.nextline();
    EXPECT_EQ(announcement.value_or("(nothing)"), "My move is: " + move) << context();
    const i32 index = referee.find(move);
    if (index < 0) {
      ADD_FAILURE() << "illegal move announced: \"" << move << "\"" << context();
      return std::string();
    }
    checkownsearch(move);
    referee.play(index);
    programMoves++;
    expectresults();
    return move;
  }

  // Plays a move for the interface's side: the clock commands first, as an
  // interface sends them before every move, then the move in coordinate
  // form. Expects the echo and, when the program plays the other side, its
  // reply, which is returned.
  std::string playmove(const std::string& move, long centiseconds = 0) {
    if (!sendmove(move, centiseconds)) return std::string();
    if (programSide == 0 || referee.side() != programSide) return std::string();
    return expectprogrammove();
  }

  // The first half of playmove: the clock commands, the move, its echo and
  // the results it brings; false when the move could not be sent.
  bool sendmove(const std::string& move, long centiseconds = 0) {
    if (centiseconds > 0) {
      send("time " + std::to_string(centiseconds));
      send("otim " + std::to_string(centiseconds));
    }
    const i32 index = referee.find(move);
    EXPECT_GE(index, 0) << "the test's own move " << move << " is not legal" << context();
    if (index < 0) return false;
    std::string word = move;
    while (word.back() == ' ') word.pop_back();
    send(word);
    expectline(numbered(referee.movenumber()) + move);
    referee.play(index);
    expectresults();
    return true;
  }

  // Waits for the first thinking line of the search now running (the
  // program's own, or a ponder search), which proves that it runs.
  void waitforthinking() {
    if (::testing::Test::HasFailure()) return;
    const int seen = ownSearchLines + ponderLines;
    while (ownSearchLines + ponderLines == seen) {
      std::optional<std::string> line = driver.nextline();
      if (!line || !isthinking(*line)) {
        ADD_FAILURE() << "expected a thinking line, got \"" << line.value_or("(nothing)") << "\""
                      << context();
        return;
      }
      checkthinking(*line);
    }
  }

  // A move for the side to move, chosen as a cautious player would who
  // looks one reply ahead and counts only material: the move whose worst
  // reply leaves the most, a mate against it counting as the worst of all.
  // Ties go to a rotation through the legal list, so that games differ from
  // move to move but not from run to run, and the program cannot end every
  // game in a few moves.
  std::string somemove(int seed) const {
    const i32 count = referee.lastindex() + 1;
    if (count <= 0) return std::string();
    const i32 first = (seed * 7 + referee.plies() * 3) % count;
    const i32 mover = referee.side();
    i32 best = first;
    i32 bestValue = -none;
    for (i32 k = 0; k < count; k++) {
      const i32 index = (first + k) % count;
      Referee after = referee;
      after.play(index);
      i32 worst = none;
      if (after.mated()) worst = after.incheck() ? none - 1 : 0;
      for (i32 reply = 0; reply <= after.lastindex(); reply++) {
        Referee answered = after;
        answered.play(reply);
        const i32 value =
            answered.mated() && answered.incheck() ? -none + 1 : answered.balance(mover);
        if (value < worst) worst = value;
      }
      if (worst > bestValue) {
        bestValue = worst;
        best = index;
      }
    }
    return referee.text(best);
  }

  // Waits until the program ponders: its first thinking line with the
  // interface to move. Needs post.
  void waitforponder() {
    EXPECT_TRUE(programSide != 0 && referee.side() != programSide) << context();
    waitforthinking();
  }

  // remove: two plies back. The program then tries to read a number of
  // plies and finds the next command word instead, so its empty line and
  // the results of the position reached come only once that next command
  // has been sent; output still on its way from a ponder search belongs to
  // the position before.
  void remove() {
    send("remove");
    beforeRemove = referee;
    referee.takeback(2);
    if (referee.side() == programSide) programSide = 0;
  }

  // undo: one ply back, with nothing printed but the results of the
  // position reached. Only in force mode, after a line has been read since
  // force, so that no search output can still be on its way.
  void undo() {
    EXPECT_EQ(programSide, 0) << "undo is sent in force mode" << context();
    send("undo");
    referee.takeback(1);
    expectresults();
  }

  void setpost(bool on) {
    send(on ? "post" : "nopost");
    pendingPost = on ? 1 : 0;
    if (on) post = true;  // lines may come as soon as the next search starts
  }

  void quit() {
    send("quit");
    expectline("exiting...");
    EXPECT_EQ(driver.finish(), 0) << context();
    const std::optional<std::string> rest = driver.nextline(1.0);
    EXPECT_FALSE(rest.has_value()) << "after exiting...: " << rest.value_or("") << context();
  }

  std::string context() const {
    std::string text = "\n--- sent:";
    for (const std::string& line : driver.sent()) text += " [" + line + "]";
    const std::string& printed = driver.transcript();
    const size_t tail = 3000;
    text += "\n--- printed (end):\n";
    text += printed.size() > tail ? printed.substr(printed.size() - tail) : printed;
    return text;
  }

 private:
  static bool isthinking(const std::string& line) {
    static const std::regex form("^\\d+ -?\\d+ \\d+ \\d+ [a-h][1-8][a-h][1-8][ nbrq]$");
    return std::regex_match(line, form);
  }

  // A thinking line: "%ld %ld %ld %ld %s", depth, value in tenths of
  // evaluation units, elapsed seconds times 100, nodes, the best move so far.
  void checkthinking(const std::string& line) {
    EXPECT_TRUE(post) << "thinking line with nopost: " << line << context();
    long depth = 0, value = 0, centiseconds = 0, nodes = 0;
    char move[8] = {};
    const int fields = std::sscanf(line.c_str(), "%ld %ld %ld %ld %4c", &depth, &value,
                                   &centiseconds, &nodes, move);
    ASSERT_EQ(fields, 5) << line;
    const std::string text = line.substr(line.size() - 5);
    const Referee& position = beforeRemove ? *beforeRemove : referee;
    EXPECT_GE(position.find(text), 0) << "illegal move in a thinking line: " << line << context();
    EXPECT_EQ(centiseconds % 100, 0) << "elapsed time is counted in whole seconds: " << line;
    EXPECT_GE(nodes, 0) << line;
    // The value is the lower bound of the best root move / 20. A finished
    // iteration has proven it: a search score, within the mate scores
    // either way. Only the last report of a search can be of an iteration
    // cut short, where the bound may still be one that a fail low with a
    // mate score left the fail margin below that score.
    EXPECT_LE(value, mateValue) << line;
    EXPECT_GE(value, -cutShortValue) << line;
    if (depth == 2) {
      searchDepths.clear();
      searchMoves.clear();
    } else {
      EXPECT_FALSE(searchDepths.empty()) << "a search began at depth " << depth << context();
      if (!searchDepths.empty()) {
        EXPECT_EQ(depth, searchDepths.back() + 1) << line << context();
        EXPECT_GE(searchValue, -mateValue)
            << "a finished iteration beyond the mate scores, before " << line << context();
      }
    }
    searchDepths.push_back(static_cast<int>(depth));
    searchMoves.push_back(text);
    searchValue = value;
    lastCentiseconds = centiseconds;
    if (!beforeRemove && programSide != 0 && referee.side() == programSide) {
      ownSearchLines++;
    } else {
      ponderLines++;
    }
  }

  // An own search reports each iteration; its last report names the move
  // played. Without post it reports nothing.
  void checkownsearch(const std::string& move) {
    if (!post || referee.lastindex() == 0) return;
    if (lastDepths.empty()) {
      unsearchedReplies++;
      EXPECT_TRUE(bookOn) << "an own search with post printed no thinking line" << context();
      return;
    }
    EXPECT_EQ(lastMoves.back(), move) << context();
    if (maxOwnCentiseconds > 0) {
      EXPECT_LE(lastCentiseconds, maxOwnCentiseconds)
          << "the program overran its share" << context();
    }
    if (ownFirstDepth > 0) {
      EXPECT_EQ(lastDepths.front(), ownFirstDepth) << context();
    }
    if (ownLastDepth > 0) {
      EXPECT_EQ(lastDepths.back(), ownLastDepth) << context();
    }
  }

  // Effects of commands that pondering output may still precede.
  void settle() {
    if (pendingPost >= 0) {
      post = pendingPost == 1;
      pendingPost = -1;
    }
  }

  // The depths and moves of the search being read, and of the one read
  // last before a line of another kind.
  std::vector<int> searchDepths;
  std::vector<std::string> searchMoves;
  long searchValue = 0;  // of the search's last thinking line
  std::vector<int> lastDepths;
  long lastCentiseconds = 0;
  std::vector<std::string> lastMoves;
  int pendingPost = -1;
  std::optional<Referee> beforeRemove;
  std::vector<std::string> queuedResults;
};

}  // namespace talvik::test
