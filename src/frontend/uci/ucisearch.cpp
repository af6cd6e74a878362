// UCI mode's go: the limits of the search, the search itself with the
// line-reading poll routine, and the one bestmove every go gets.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "book/book.h"
#include "eval/eval.h"
#include "frontend/clock.h"
#include "frontend/record.h"
#include "frontend/searchrun.h"
#include "frontend/uci/uci.h"
#include "frontend/uci/ucilines.h"
#include "frontend/uci/ucitime.h"
#include "platform/platform.h"
#include "search/driver.h"
#include "search/node.h"

namespace talvik {

namespace {

// A search without a clock or a depth runs to the deepest iteration.
constexpr i32 deepestSetting = maxDepthEighths;
constexpr i32 unlimitedBudget = 0;
// The depth setting with which the driver plays its statically best move
// (without a clock): one ply.
constexpr i32 staticMoveSetting = onePly;
constexpr std::int64_t maxNodeLimit = 2147483647;
// The longest mate go mate looks for: as deep as the deepest iteration.
constexpr std::int64_t maxMateMoves = (maxDepthPlies + 1) / 2;
constexpr i32 quotedWordLimit = 40;
// The short search that finds the reply to a move chosen without a search.
constexpr long long uciReplySearchNodes = 20000;
constexpr i32 uciReplyShare = 8;  // on a clock: at most this part of the move's share
// The longest silence between two info lines of a search.
constexpr long uciProgressGapMs = 1000;
// The root move under search is named from this time on.
constexpr long uciCurrmoveDelayMs = 1000;

// What go said, by field; -1 where it said nothing.
struct GoRequest {
  std::int64_t time[2];  // by side index: 0 Black, 1 White
  std::int64_t increment[2];
  std::int64_t movesToGo;
  std::int64_t moveTime;
  std::int64_t depth;
  std::int64_t nodes;
  std::int64_t mate;  // moves
  i32 infinite;
  i32 ponder;
};

// The root moves of the search: all legal moves, or those of searchmoves,
// with their indices in the game's legal list.
struct RootMoves {
  MoveList moves;
  i32 gameIndex[moveListCapacity];
  i32 lastIndex;
};

RootMoves rootMoves;

bool isgoword(const UciWord& word) {
  static constexpr const char* words[] = {"wtime",     "btime",    "winc",   "binc",
                                          "movestogo", "movetime", "depth",  "nodes",
                                          "mate",      "infinite", "ponder", "searchmoves"};
  for (const char* w : words) {
    if (wordis(word, w)) return true;
  }
  return false;
}

// The number behind a go word, clamped to [low, high] with a note when it
// had to be; false (with a note) when there is no number.
bool readgonumber(UciWords* words, const UciWord& name, std::int64_t low, std::int64_t high,
                  std::int64_t* value) {
  UciWords ahead = *words;
  const UciWord word = nextuciword(&ahead);
  bool overflowed = false;
  if (!wordnumber(word, value, &overflowed)) {
    ucinote("go: %.*s needs a number; ignored", name.length, name.text);
    return false;
  }
  *words = ahead;
  // A number beyond 64 bits has saturated on its side, and is clamped there.
  const std::int64_t kept = *value < low ? low : high;
  if (overflowed) {
    ucinote("go: %.*s %.*s does not fit in 64 bits; taken as %lld", name.length, name.text,
            word.length < quotedWordLimit ? word.length : quotedWordLimit, word.text,
            static_cast<long long>(kept));
    *value = kept;
  } else if (*value < low || *value > high) {
    ucinote("go: %.*s %lld out of range; taken as %lld", name.length, name.text,
            static_cast<long long>(*value), static_cast<long long>(kept));
    *value = kept;
  }
  return true;
}

void readsearchmoves(UciWords* words) {
  rootMoves.lastIndex = -1;
  for (;;) {
    UciWords ahead = *words;
    const UciWord word = nextuciword(&ahead);
    if (word.length == 0 || isgoword(word)) return;
    *words = ahead;
    const i32 index = findcoordinatemove(word, &game.legal, game.lastIndex);
    if (index < 0) {
      ucinote("go: searchmoves %.*s is not a legal move; left out",
              word.length < quotedWordLimit ? word.length : quotedWordLimit, word.text);
      continue;
    }
    bool listed = false;
    for (i32 i = 0; i <= rootMoves.lastIndex; i++)
      listed = listed || rootMoves.gameIndex[i] == index;
    if (listed) continue;
    rootMoves.lastIndex++;
    rootMoves.moves[rootMoves.lastIndex] = game.legal[index];
    rootMoves.gameIndex[rootMoves.lastIndex] = index;
  }
}

void allrootmoves() {
  rootMoves.lastIndex = game.lastIndex;
  for (i32 i = 0; i <= game.lastIndex; i++) {
    rootMoves.moves[i] = game.legal[i];
    rootMoves.gameIndex[i] = i;
  }
}

GoRequest readgo(UciWords* words) {
  GoRequest go = {{-1, -1}, {-1, -1}, -1, -1, -1, -1, -1, 0, 0};
  bool restricted = false;
  constexpr std::int64_t big = INT64_MAX;
  for (UciWord word = nextuciword(words); word.length > 0; word = nextuciword(words)) {
    std::int64_t value = 0;
    if (wordis(word, "wtime") || wordis(word, "btime")) {
      if (readgonumber(words, word, 0, big, &value)) go.time[word.text[0] == 'w' ? 1 : 0] = value;
    } else if (wordis(word, "winc") || wordis(word, "binc")) {
      if (readgonumber(words, word, 0, big, &value))
        go.increment[word.text[0] == 'w' ? 1 : 0] = value;
    } else if (wordis(word, "movestogo")) {
      if (readgonumber(words, word, 1, big, &value)) go.movesToGo = value;
    } else if (wordis(word, "movetime")) {
      if (readgonumber(words, word, 1, big, &value)) go.moveTime = value;
    } else if (wordis(word, "depth")) {
      if (readgonumber(words, word, 1, maxDepthPlies, &value)) go.depth = value;
    } else if (wordis(word, "nodes")) {
      if (readgonumber(words, word, 1, maxNodeLimit, &value)) go.nodes = value;
    } else if (wordis(word, "mate")) {
      if (readgonumber(words, word, 1, maxMateMoves, &value)) go.mate = value;
    } else if (wordis(word, "infinite")) {
      go.infinite = 1;
    } else if (wordis(word, "ponder")) {
      go.ponder = 1;
    } else if (wordis(word, "searchmoves")) {
      readsearchmoves(words);
      restricted = true;
    } else {
      ucinote("go: unknown word %.*s; ignored",
              word.length < quotedWordLimit ? word.length : quotedWordLimit, word.text);
    }
  }
  if (restricted && rootMoves.lastIndex < 0) {
    ucinote("go: no legal move among searchmoves; all moves searched");
    restricted = false;
  }
  if (!restricted) allrootmoves();
  return go;
}

// The budget, hard limit and depth setting the request asks for: a depth
// searches as the console does without time control, movetime and the
// clock give a share, anything else runs until stop (or the deepest
// iteration, or the node limit).
struct SearchPlan {
  i32 budget;
  i32 hardLimit;
  i32 depthSetting;
  i32 firstIteration;  // 0 for go depth 1, which searches one ply
  i32 staticMove;      // 1: the clock is too short for a search
  i32 fixedTime;       // 1: go movetime, the whole budget searched
};

SearchPlan plansearch(const GoRequest& go, i32 normalDepth) {
  if (go.depth > 0) {
    const i32 depth = static_cast<i32>(go.depth) * onePly;
    return {noTimeBudget, noHardLimit, depth, depth == onePly ? 0 : onePly, 0, 0};
  }
  const i32 side = sideindex(game.sideToMove);
  if (go.moveTime > 0) {
    const UciMoveTime time = fixedmovetime(go.moveTime, uciState.moveOverhead);
    return {time.share, noHardLimit, deepestSetting, onePly, 0, 1};
  }
  if (go.time[side] < 0) {
    if (go.time[1 - side] >= 0) {
      ucinote("go: no %s for the side to move; searching without a clock",
              side == 1 ? "wtime" : "btime");
    }
    return {unlimitedBudget, unlimitedBudget, deepestSetting, onePly, 0, 0};
  }
  const UciMoveTime time = clockmovetime(go.time[side], go.increment[side], go.movesToGo,
                                         uciState.pollGap, uciState.moveOverhead);
  if (time.staticMove != 0) return {noTimeBudget, noHardLimit, staticMoveSetting, onePly, 1, 0};
  return {time.share, time.hardLimit, normalDepth, onePly, 0, 0};
}

// The book is read from the working folder (or the installed copy); without
// one the search goes on (noted once), instead of the error line of the
// other modes.
bool bookreadable() { return refreshbook(); }

// Whether the running search is to end now: stop, or a quit waiting in
// line; and go infinite, go ponder and any other search without a limit of
// its own (no clock, movetime, depth or nodes: a plain go, or go mate
// alone) once the input has ended, since nothing can stop them any more.
// (A search that ends by itself runs on after the end of input; the lines
// before it are answered in order, and then the program ends.)
bool searchtoend() {
  if (uciState.stopRequested != 0 || uciState.quitQueued != 0) return true;
  return uciLines.ended != 0 &&
         (uciState.infinite != 0 || uciState.pondering != 0 || uciState.unbounded != 0);
}

// The lines that cannot wait for the end of the search.
bool urgentline(const char* line) {
  UciWords words = {line};
  const UciWord command = nextuciword(&words);
  if (wordis(command, "isready")) {
    std::printf("readyok\n");
    std::fflush(stdout);
  } else if (wordis(command, "stop")) {
    uciState.stopRequested = 1;
  } else if (wordis(command, "quit")) {
    // The lines before it are still answered, in order: the quit stays in
    // line behind them, and every search until then ends at once.
    uciState.quitQueued = 1;
    return false;
  } else if (wordis(command, "ponderhit")) {
    if (uciState.pondering == 0) return true;
    // The clock starts now, with the time pondered counted as spent: the
    // share is allowed on top of it.
    uciState.pondering = 0;
    const i32 budget = uciState.plannedBudget;
    const long long spent = monotonicmillis() - searchControl.moveStartTime;
    const long long total = budget > 0 ? budget + spent : budget;
    SearchRequest* request = searchControl.request;
    if (request == nullptr) return true;  // no search runs: nothing to turn
    request->moveTimeBudget = static_cast<i32>(total < INT32_MAX ? total : INT32_MAX);
    request->depthSetting = uciState.plannedDepth;
    // A clock too short for a search: the best move so far, at once.
    if (uciState.plannedStatic != 0) uciState.stopRequested = 1;
  } else {
    return false;
  }
  return true;
}

// The urgent lines in order: what stands behind a go that waits belongs to
// the search that go will start (its stop, its ponderhit), and waits too.
// A search that ends by itself (a depth, a node count, a time) answers a
// go behind it after its bestmove. go infinite and go ponder end only by
// stop (or ponderhit): a go before that is the interface's mistake, noted
// and dropped, so that the stop the running search waits for is still
// seen.
bool urgentinorder(const char* line) {
  if (uciState.goKept != 0) return false;
  if (urgentline(line)) return true;
  UciWords words = {line};
  if (!wordis(nextuciword(&words), "go")) return false;
  if (!searchtoend() && (uciState.infinite != 0 || uciState.pondering != 0)) {
    ucinote("go ignored: the running search ends only by stop");
    return true;
  }
  uciState.goKept = 1;
  return false;
}

// After a search that ended by itself, go infinite and go ponder still owe
// the interface its stop (or ponderhit) before bestmove.
void waitforstop() {
  for (;;) {
    if (searchtoend()) return;
    if (uciState.pondering == 0 && uciState.infinite == 0) return;
    scanwaitinglines(urgentinorder);
    if (searchtoend()) return;
    if (uciState.pondering == 0 && uciState.infinite == 0) return;
    if (uciLines.ended != 0) return;
    waitformoreinput();
  }
}

void printbestmove(const SearchResult& result) {
  char pv[pvTextSize];
  std::snprintf(pv, sizeof pv, "%s", result.pv);
  char* ponder = pv;
  while (*ponder != '\0' && *ponder != ' ') ponder++;
  if (*ponder == ' ') {
    *ponder++ = '\0';
    char* end = ponder;
    while (*end != '\0' && *end != ' ') end++;
    *end = '\0';
    std::printf("bestmove %s ponder %s\n", pv, ponder);
  } else {
    std::printf("bestmove %s\n", pv);
  }
  std::fflush(stdout);
}

// The first word of a principal variation: the move itself.
std::string firstword(const char* pv) {
  const char* end = pv;
  while (*end != '\0' && *end != ' ') end++;
  return std::string(pv, static_cast<size_t>(end - pv));
}

// The position after the move chosen without a search, where its reply is
// searched.
Game afterMove;

// The reply to move (chosen without a search) from a short search of the
// position after it, silent: its first move becomes the ponder move of
// result's principal variation and, when the move was the only one, the
// line is shown as the one iteration of this search.
void showreply(const Move& move, bool only, i32 budget, std::int64_t started,
               SearchResult* result) {
  const std::string text = firstword(result->pv);
  std::snprintf(result->pv, sizeof result->pv, "%s", text.c_str());
  IterationReport report{1, 0, ValueBound::exact, 0, 0, result->index, 1, result->pv};
  report.lowerProven = 1;
  report.selDepth = 1;
  if (game.gamePlies < maxGamePlies - 1) {
    afterMove = game;
    playonboard(&afterMove, move);
    afterMove.lastIndex =
        legalmoves(afterMove.sideToMove, &afterMove.legal, &afterMove.position, 0);
    if (afterMove.lastIndex < 0) {
      const bool mate = safesquare(&afterMove.position, afterMove.sideToMove, -1, 0) == 0;
      report.value = mate ? mateScore - onePly : 0;
    } else {
      SearchRequest request = settingsrequest(settings, afterMove, noHardLimit);
      // On a clock it takes a small part of the move's share.
      request.moveTimeBudget = budget > 0 ? std::max(1, budget / uciReplyShare) : unlimitedBudget;
      request.fixedTime = 1;
      request.depthSetting = deepestSetting;
      request.bookEnabled = 0;
      request.showPv = 0;
      request.ponderCredit = 0;
      request.nodeLimit = uciReplySearchNodes;
      SearchControl quiet = searchControl;
      quiet.report = nullptr;
      quiet.rootmove = nullptr;
      const SearchResult reply = runsearch(&quiet, &request, gameroot(&afterMove));
      const std::string line = text + " " + reply.pv;
      std::snprintf(result->pv, sizeof result->pv, "%s", line.c_str());
      report.depth = reply.completedDepth + 1;
      report.value = -reply.value;
      report.nodes = reply.nodes;
      report.selDepth = selectivedepth() + 1;
    }
  }
  report.time = static_cast<long>(monotonicmillis() - started);
  if (only) ucireport(&searchControl, &report);
}

}  // namespace

void ucirootmove(SearchControl* control, const Move* move, i32 number) {
  if (elapsedtime(control) < uciCurrmoveDelayMs) return;
  char text[6];
  movetext(move->fromFile, move->fromRank, move->toFile, move->toRank, move->promotion, text);
  if (text[4] == ' ') text[4] = '\0';
  std::printf("info currmove %s currmovenumber %ld\n", text, static_cast<long>(number));
  std::fflush(stdout);
}

void ucipoll(SearchControl* control) {
  const std::int64_t now = monotonicmillis();
  const std::int64_t lastGap = now - uciState.lastPoll;
  if (lastGap > uciState.searchPollGap) uciState.searchPollGap = lastGap;
  uciState.lastPoll = now;
  takewaitinginput();
  scanwaitinglines(urgentinorder);
  if (searchtoend()) control->stop = 1;
  // A long iteration still shows its progress, once a second.
  const long elapsed = elapsedtime(control);
  if (control->stop == 0 && elapsed - uciState.lastInfoTime >= uciProgressGapMs) {
    uciprogress(static_cast<u32>(nodeCounter.nodeCount), elapsed);
  }
  if (uciState.pondering != 0) return;
  // The search ends inside its share: at the last poll before it runs out,
  // since the next one may come a whole poll gap later. On a clock that is
  // the longest gap seen; a fixed move time, which ends well inside the
  // clock by its overhead, goes by the last gap, so that one slow poll
  // does not cut it short.
  const std::int64_t longest =
      uciState.pollGap > uciState.searchPollGap ? uciState.pollGap : uciState.searchPollGap;
  const std::int64_t gap = control->request->fixedTime != 0 ? lastGap : longest;
  const i32 budget = searchbudget(control);
  if (budget > 0 && elapsed + gap >= budget) {
    control->stop = 1;
  }
}

void ucicommandgo(UciWords* words) {
  const GoRequest go = readgo(words);
  const SearchPlan plan = plansearch(go, settings.depthSetting);
  uciState.stopRequested = 0;
  // The lines that came behind this go were kept for it: look at them anew.
  uciState.goKept = 0;
  rescanwaitinglines();
  uciState.infinite = go.infinite;
  uciState.pondering = go.ponder;
  uciState.unbounded =
      plan.budget == unlimitedBudget && plan.depthSetting == deepestSetting && go.nodes <= 0;
  uciState.plannedBudget = plan.budget;
  uciState.plannedDepth = plan.depthSetting;
  uciState.plannedStatic = plan.staticMove;
  uciState.mateMoves = go.mate > 0 ? static_cast<i32>(go.mate) : 0;
  uciState.lastPoll = monotonicmillis();
  uciState.lastInfoTime = 0;
  uciState.searchPollGap = 0;
  const std::int64_t started = monotonicmillis();
  if (game.lastIndex < 0) {
    // Mated or stalemated: nothing to search, but go infinite and go
    // ponder still wait for their stop.
    const bool mated = safesquare(&game.position, game.sideToMove, -1, 0) == 0;
    std::printf("info depth 0 score %s\n", mated ? "mate 0" : "cp 0");
    std::fflush(stdout);
    waitforstop();
    std::printf("bestmove 0000\n");
    std::fflush(stdout);
    uciState.pondering = 0;
    uciState.infinite = 0;
    return;
  }
  SearchRequest request = settingsrequest(settings, game, plan.hardLimit);
  request.moveTimeBudget = go.ponder ? unlimitedBudget : plan.budget;
  request.depthSetting = go.ponder ? deepestSetting : plan.depthSetting;
  request.firstIteration = plan.firstIteration;
  request.showPv = 0;
  request.ponderCredit = 0;
  request.fixedTime = plan.fixedTime;
  request.nodeLimit = go.nodes > 0 ? go.nodes : 0;
  request.multiPv = uciState.multiPv;
  // The strength limit: a move searches no more nodes than its rating
  // allows (an analysis with go infinite is left alone).
  if (uciState.limitStrength != 0 && go.infinite == 0) {
    const std::int64_t nodes = strengthnodes(uciState.elo);
    if (request.nodeLimit == 0 || nodes < request.nodeLimit) request.nodeLimit = nodes;
  }
  if (request.bookEnabled != 0 && !bookreadable()) {
    if (uciState.bookNoted == 0) ucinote("no opening book openings.dat in the working folder");
    uciState.bookNoted = 1;
    request.bookEnabled = 0;
  }
  SearchResult result = runsearch(
      &searchControl, &request,
      SearchRoot{&game.position, game.sideToMove, &rootMoves.moves, rootMoves.lastIndex});
  searchControl.request = nullptr;
  if (uciState.searchPollGap > 0) uciState.pollGap = uciState.searchPollGap;
  // A move chosen without a search (the only move, or the book's) gets its
  // info line and a ponder move from a short search of the reply; the
  // static move of an almost empty clock has no time for one.
  if (result.searched == 0 && plan.staticMove == 0) {
    const Move& move = rootMoves.moves[result.index];
    if (rootMoves.lastIndex > 0) ucinote("book move %s", firstword(result.pv).c_str());
    showreply(move, rootMoves.lastIndex == 0, go.ponder ? 0 : plan.budget, started, &result);
  }
  waitforstop();
  printbestmove(result);
  if (uciLines.droppedLines > 0) {
    ucinote("%ld lines that came during the search found no room and were dropped",
            static_cast<long>(uciLines.droppedLines));
    uciLines.droppedLines = 0;
  }
  uciState.pondering = 0;
  uciState.infinite = 0;
  uciState.mateMoves = 0;
}

}  // namespace talvik
