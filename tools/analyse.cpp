// talvik-tools analyse GAME.pgn [--depth N | --time S] [--hash N]
// [--out OUT.pgn] [--svg GRAPH.svg]: searches every position of every game
// in the file as the program plays (from the last position of a game back
// to the first, the tables kept), and writes the games back as PGN with
// the input's annotations, the score after each move and the program's
// best move as a comment, the marks ?!, ? and ?? by what a move gave away
// of the mover's winning chances (judgement.h) and each side's summary,
// and optionally an evaluation graph of each game as SVG.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "frontend/record.h"
#include "graph.h"
#include "judgement.h"
#include "pgngame.h"
#include "pgnreader.h"
#include "pgnwriter.h"
#include "platform/platform.h"
#include "position/gamefile.h"
#include "position/san.h"
#include "search/node.h"
#include "search/tables.h"
#include "tools.h"
#include "toolsearch.h"

namespace talvik::tools {

namespace {

constexpr const char* toolName = "analyse";
// The search of every position without --depth or --time: a fixed depth
// gives the same marks on any machine and under any load, and compares
// values found at one depth (by time a quiet ending is searched deeper
// than a sharp middle game). Depth 8 takes one to three seconds a position
// of a master game on a current machine; deeper costs three times as much
// a ply.
constexpr i32 defaultDepth = 8;
// The most of a PGN file the tool reads: a database far longer than any
// analysis run would take years at a second a position.
constexpr long long pgnFileLimit = 64LL << 20;
constexpr int valueTextSize = 24;
constexpr long long millisPerSecond = 1000;
constexpr long long secondsPerMinute = 60;
constexpr long long secondsPerHour = 3600;
// Lone legal moves in a row looked through for the value of a position.
constexpr int mostForcedMoves = 8;
constexpr const char* rosterTags[] = {"Event", "Site",  "Date",  "Round",
                                      "White", "Black", "Result"};

// What the search found in one position of the game.
struct PositionResult {
  const char* ending;  // "mate" or "stalemate" when no move is left, else null
  i32 value;           // search units, side to move's view
  i32 depth;
  Move best;
  char bestSan[sanTextSize];
};

std::string errortext(int number, const PgnGame& pgn, const std::string& why) {
  return "Error (game " + std::to_string(number) + " at line " + std::to_string(pgn.firstLine) +
         ": " + why + "): " + toolName;
}

// A reply's value seen from the mover: negated, and a mate one ply further.
i32 valuebefore(i32 reply) {
  const i32 v = -reply;
  if (v >= mateScore - mateWindow) return v - onePly;
  if (v <= -(mateScore - mateWindow)) return v + onePly;
  return v;
}

PositionResult searchposition(const SearchLimit& limit, TableUse tables, int forcedDepth = 0) {
  PositionResult r{nullptr, 0, 0, {}, {}};
  if (game.lastIndex < 0) {
    const bool inCheck = safesquare(&game.position, game.sideToMove, -1, 0) == 0;
    r.ending = inCheck ? "mate" : "stalemate";
    r.value = inCheck ? -mateScore : 0;
    return r;
  }
  // The driver plays a lone legal move without searching; its value is
  // that of the position after it.
  if (game.lastIndex == 0 && forcedDepth < mostForcedMoves) {
    r.best = game.legal[0];
    movesan(&game.position, game.sideToMove, &game.legal, 0, 0, 1, r.bestSan);
    const Game saved = game;
    playonboard(&game, r.best);
    game.lastIndex = legalmoves(game.sideToMove, &game.legal, &game.position, 0);
    const PositionResult reply = searchposition(limit, tables, forcedDepth + 1);
    game = saved;
    r.value = valuebefore(reply.value);
    r.depth = reply.depth;
    return r;
  }
  const SearchOutcome found = searchgameposition(limit, true, tables);
  r.value = found.value;
  r.depth = found.depth;
  r.best = game.legal[found.index];
  movesan(&game.position, game.sideToMove, &game.legal, game.lastIndex, found.index, 1, r.bestSan);
  return r;
}

// How far a run has come. On a terminal one line, rewritten for every
// position, tells the position and an estimate of the time left (from the
// time the positions so far took, or before the first from the time a
// position is given); into a file or a pipe one line is written a game.
struct Progress {
  bool terminal;
  int games;
  long long positions;  // of all the games to be analysed
  long long done;
  std::time_t started;  // monotonic milliseconds at the first search
  i32 seconds;          // the time a position is given, 0 by depth

  void begingame(int number, size_t plies) const {
    if (!terminal)
      std::fprintf(stderr, "analyse: game %d of %d, %zu moves\n", number, games, plies);
  }

  void atposition(int number, size_t position, size_t count) const {
    if (!terminal) return;
    const long long left = positions - done;
    long long millis = -1;
    if (done > 0) {
      millis = (monotonicmillis() - started) * left / done;
    } else if (seconds > 0) {
      millis = left * seconds * millisPerSecond;
    }
    char estimate[48] = "time left unknown";
    if (millis >= 0) {
      const long long total = (millis + millisPerSecond - 1) / millisPerSecond;
      const long long hours = total / secondsPerHour;
      const long long minutes = total % secondsPerHour / secondsPerMinute;
      const long long secs = total % secondsPerMinute;
      if (hours > 0) {
        std::snprintf(estimate, sizeof estimate, "about %lld:%02lld:%02lld left", hours, minutes,
                      secs);
      } else {
        std::snprintf(estimate, sizeof estimate, "about %lld:%02lld left", minutes, secs);
      }
    }
    // "\033[K" clears what a longer line before left on the terminal.
    std::fprintf(stderr, "\ranalyse: game %d of %d, position %zu of %zu, %s\033[K", number, games,
                 position, count, estimate);
    std::fflush(stderr);
  }

  void endrun() const {
    if (terminal && done > 0) std::fprintf(stderr, "\n");
  }
};

// A search value from one side's view, as the judgement of moves takes it.
SideValue sidevalue(i32 value) {
  if (value >= mateScore - mateWindow) return SideValue{0.0, 1};
  if (value <= -(mateScore - mateWindow)) return SideValue{0.0, -1};
  return SideValue{value / searchUnitsPerPawn, 0};
}

// The best value before the move of ply i and the value after it, both
// from the mover's view, and whether the move was the one found best.
struct MoveValues {
  SideValue before;
  SideValue after;
  bool playedBest;

  double drop() const { return resultdrop(before, after, playedBest); }
};

MoveValues movevalues(const CheckedGame& g, const PositionResult& before,
                      const PositionResult& after, size_t i) {
  return MoveValues{sidevalue(before.value), sidevalue(-after.value),
                    g.moves[i].move == before.best};
}

// What the analysis of one game found: every position's search with the
// tables kept (what the comments and the graph show), and for every move
// the values it is judged by.
struct GameAnalysis {
  std::vector<PositionResult> positions;
  std::vector<MoveValues> judged;
};

// Every position of the game, searched from the last to the first with the
// tables kept from one position to the one before it. A search that
// follows the moves of the game then meets the positions further on with
// what their own searches found, so that the value of a move that only
// pays off many moves later (a sacrifice whose point lies beyond the
// depth) comes back from those positions instead of ending at the depth
// where the material is still lost. The tables start empty for each game.
//
// The same tables make the moves of the game look deeper than the moves
// beside them, which can make a sound move look worse than a shallow
// alternative. So a move this search marks is searched once more on its
// own, both positions with empty tables as the program plays, and is
// judged by whichever of the two looks finds it gave away less: a mark
// stands only where both see the loss.
GameAnalysis analysegame(const CheckedGame& g, int number, const SearchLimit& limit,
                         Progress* progress) {
  const size_t plies = g.moves.size();
  progress->begingame(number, plies);
  std::vector<Game> positions;
  positions.reserve(plies + 1);
  startgame(g);
  for (size_t i = 0; i <= plies; ++i) {
    positions.push_back(game);
    if (i == plies) break;
    playonboard(&game, g.moves[i].move);
    game.lastIndex = legalmoves(game.sideToMove, &game.legal, &game.position, 0);
  }
  GameAnalysis a;
  a.positions.resize(plies + 1);
  flushtables();
  for (size_t left = plies + 1; left > 0; --left) {
    progress->atposition(number, plies + 2 - left, plies + 1);
    if (progress->done == 0) progress->started = monotonicmillis();
    game = positions[left - 1];
    a.positions[left - 1] = searchposition(limit, TableUse::keep);
    ++progress->done;
  }
  std::vector<PositionResult> alone(plies + 1);
  std::vector<bool> searchedAlone(plies + 1, false);
  auto searchalone = [&](size_t i) -> const PositionResult& {
    if (!searchedAlone[i]) {
      game = positions[i];
      alone[i] = searchposition(limit, TableUse::flush);
      searchedAlone[i] = true;
    }
    return alone[i];
  };
  for (size_t i = 0; i < plies; ++i) {
    const MoveValues kept = movevalues(g, a.positions[i], a.positions[i + 1], i);
    a.judged.push_back(kept);
    if (markofdrop(kept.drop()) == markNone) continue;
    const MoveValues fresh = movevalues(g, searchalone(i), searchalone(i + 1), i);
    if (fresh.drop() < kept.drop()) a.judged.back() = fresh;
  }
  return a;
}

// The mark of the move of ply i (a MoveMark).
int markof(const GameAnalysis& a, size_t i) { return markofdrop(a.judged[i].drop()); }

// Each side's marks, average loss and accuracy over the game: [0] Black,
// [1] White.
struct GameSummary {
  SideSummary side[2];
};

GameSummary summaryof(const CheckedGame& g, const GameAnalysis& a) {
  GameSummary s;
  for (size_t i = 0; i < g.moves.size(); ++i) {
    const MoveValues& v = a.judged[i];
    s.side[g.moves[i].side == white ? 1 : 0].add(v.before, v.after, v.playedBest);
  }
  return s;
}

// "White 0 inaccuracies, ...; Black 1 inaccuracy, ..."
std::string summarytext(const GameSummary& s) {
  return "White " + s.side[1].text() + "; Black " + s.side[0].text();
}

// The limit every position was searched to, for the summary.
std::string limittext(const SearchLimit& limit) {
  if (limit.seconds > 0) return std::to_string(limit.seconds) + " s a position";
  return "depth " + std::to_string(limit.depth);
}

// The input's tags with the result and the annotator set, or the seven
// tags a PGN game must have when it came without tags.
std::vector<std::pair<std::string, std::string>> annotatedtags(const PgnGame& pgn) {
  std::vector<std::pair<std::string, std::string>> tags = pgn.tags;
  if (tags.empty()) {
    for (const char* name : rosterTags)
      tags.emplace_back(name, name == std::string("Date") ? "????.??.??" : "?");
  }
  bool annotated = false;
  for (auto& [name, value] : tags) {
    if (name == "Result") value = pgn.result;
    if (name == "Annotator") {
      value = std::string(programName) + " " + versionString;
      annotated = true;
    }
  }
  if (!annotated) tags.emplace_back("Annotator", std::string(programName) + " " + versionString);
  return tags;
}

// A score as [%eval] has it: pawns from White's view without a plus sign,
// or a mate as "#3" or "#-3".
std::string evaltext(i32 value, i32 whiteView) {
  char text[valueTextSize];
  formatvalue(value, whiteView, text, sizeof text);
  return text[0] == '+' ? text + 1 : text;
}

// The comment after a move: the score after it as interfaces read it
// ([%eval]) and as text with the depth that found it, then the best move
// of the position before it when the move played was another. Its words
// are made so that the program's own loader, which offers every word to
// its move reader and ends a game at a word beginning with '[', never
// takes one for a move or an end: [%eval stands glued to the opening
// brace, the best move behind "best=" (whose '=' makes the reader look for
// a promotion to a piece it cannot find) and glued to the closing brace
// (so that castling does not end the word).
PgnNote commentof(const PositionResult& before, const PositionResult& after, i32 sideAfter,
                  bool playedBest) {
  std::string text;
  if (after.ending != nullptr) {
    text = after.ending;
  } else {
    char score[valueTextSize];
    formatvalue(after.value, sideAfter, score, sizeof score);
    text = "[%eval " + evaltext(after.value, sideAfter) + "] " + score + "/" +
           std::to_string(after.depth);
  }
  if (!playedBest) text += std::string(" best=") + before.bestSan;
  return "{" + text + "}";
}

// The input's notes of a move as they are written back: comments without
// the input's own [%eval], which the new score replaces, and the new
// comment before the first variation, so that it stays with the move.
std::vector<PgnNote> movenotes(const std::vector<PgnNote>& input, const PgnNote& comment) {
  std::vector<PgnNote> notes;
  bool placed = false;
  for (const PgnNote& note : input) {
    if (!placed && note[0] == '(') {
      notes.push_back(comment);
      placed = true;
    }
    const PgnNote kept = commentwithout(note, "eval");
    if (!kept.empty()) notes.push_back(kept);
  }
  if (!placed) notes.push_back(comment);
  return notes;
}

// A move in the movetext with its mark: after the move as a glyph, or as
// a NAG of its own after castling, since the program's own loader reads
// castling only when the word ends in its last 'O' or in the check sign.
std::vector<std::string> movewords(const GameMove& m, int mark) {
  const std::string san = m.san;
  if (san.rfind("O-O", 0) == 0) {
    if (mark == markNone) return {san};
    return {san, marknag(mark)};
  }
  return {san + markglyph(mark)};
}

// The game written back: its tags, the start position for the program's own
// loader, the summary of the analysis, then the moves.
void writegametext(std::FILE* out, const PgnGame& pgn, const CheckedGame& g,
                   const GameAnalysis& a, const std::string& summary) {
  const std::vector<PositionResult>& r = a.positions;
  writepgntags(out, annotatedtags(pgn));
  if (g.fromFen) {
    std::fprintf(out, "{ %s edited position: $E\n", programName);
    writestartcomment(out, &g.start);
    std::fprintf(out, "}\n");
  }
  std::vector<PgnNote> opening{"{" + summary + "}"};
  for (const PgnNote& note : pgn.opening) {
    const PgnNote kept = commentwithout(note, "eval");
    if (!kept.empty()) opening.push_back(kept);
  }
  std::vector<PgnMoveText> moves;
  long long moveNumber = g.firstMove;
  for (size_t i = 0; i < g.moves.size(); ++i) {
    const GameMove& m = g.moves[i];
    PgnMoveText text;
    text.number = std::to_string(moveNumber) + (m.side == white ? "." : "...");
    if (m.side == black) ++moveNumber;
    const std::vector<std::string> words = movewords(m, markof(a, i));
    text.move = words[0];
    const PgnNote comment = commentof(r[i], r[i + 1], -m.side, m.move == r[i].best);
    text.notes = movenotes(pgn.notes[i], comment);
    text.notes.insert(text.notes.begin(), words.begin() + 1, words.end());
    moves.push_back(text);
  }
  writemovetext(out, opening, moves, pgn.result);
}

// A search value from the side to move's view as a point of the graph.
GraphPoint graphpoint(const PositionResult& r, i32 side) {
  const i32 v = r.value * side;
  const i32 magnitude = v < 0 ? -v : v;
  if (magnitude >= mateScore - mateWindow) {
    const i32 plies = (mateScore - magnitude) / onePly;
    return GraphPoint{0.0, v > 0 ? 1 : -1, (plies + 1) / 2};
  }
  return GraphPoint{valueinpawns(r.value, side), 0, 0};
}

// The move of ply i as PGN numbers it, with its mark: "14... Qe6?".
std::string movelabel(const CheckedGame& g, size_t i, int mark) {
  const int firstBlack = g.start.sidetomove() == black ? 1 : 0;
  const long long number = g.firstMove + static_cast<long long>((i + firstBlack) / 2);
  return std::to_string(number) + (g.moves[i].side == white ? ". " : "... ") + g.moves[i].san +
         markglyph(mark);
}

GraphData graphof(const PgnGame& pgn, const CheckedGame& g, const GameAnalysis& a,
                  const GameSummary& summary, const std::string& limit) {
  GraphData d;
  d.title = tagvalue(pgn, "White") + " - " + tagvalue(pgn, "Black");
  const std::string event = tagvalue(pgn, "Event");
  if (!event.empty()) d.title += ", " + event;
  d.firstMove = g.firstMove;
  d.firstSide = g.start.sidetomove();
  i32 side = d.firstSide;
  for (const PositionResult& position : a.positions) {
    d.points.push_back(graphpoint(position, side));
    side = -side;
  }
  for (size_t i = 0; i < g.moves.size(); ++i) {
    const int mark = markof(a, i);
    if (mark != markNone) {
      d.marks.push_back(
          GraphMark{static_cast<int>(i) + 1, g.moves[i].side, mark, movelabel(g, i, mark)});
    }
  }
  d.lines = {"Result " + pgn.result + "; analysed by " + programName + " " + versionString +
                 " at " + limit,
             "White: " + summary.side[1].text(), "Black: " + summary.side[0].text()};
  return d;
}

// GRAPH.svg for the first game, GRAPH-2.svg for the second and so on.
std::string graphname(const std::string& name, int number) {
  if (number == 1) return name;
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  const bool hasExtension =
      dot != std::string::npos && (slash == std::string::npos || dot > slash);
  std::string suffix = "-";
  suffix += std::to_string(number);
  return hasExtension ? name.substr(0, dot) + suffix + name.substr(dot) : name + suffix;
}

bool writegraphfile(const std::string& name, const GraphData& d) {
  std::FILE* out = std::fopen(name.c_str(), "w");
  if (out == nullptr) {
    std::fprintf(stderr, "Error (fopen(\"%s\", \"wt\")): %s\n", name.c_str(), toolName);
    return false;
  }
  const bool written = writegraph(out, d);
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "Error (fwrite(\"%s\")): %s\n", name.c_str(), toolName);
    return false;
  }
  return true;
}

// The whole of a regular file of at most pgnFileLimit bytes. False with the
// error line printed when it cannot be opened (missing, unreadable, a
// folder, a device or a pipe), is longer, or a read fails.
bool readwholefile(const char* name, std::string* text) {
  std::FILE* in = openregularfile(name);
  if (in == nullptr) {
    std::fprintf(stderr, "Error (fopen(\"%s\", \"rt\")): %s\n", name, toolName);
    return false;
  }
  char buffer[4096];
  size_t n;
  while (static_cast<long long>(text->size()) <= pgnFileLimit &&
         (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    text->append(buffer, n);
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (static_cast<long long>(text->size()) > pgnFileLimit) {
    std::fprintf(stderr, "Error (\"%s\" is longer than %lld bytes): %s\n", name, pgnFileLimit,
                 toolName);
    return false;
  }
  if (failed) {
    std::fprintf(stderr, "Error (fread(\"%s\")): %s\n", name, toolName);
    return false;
  }
  return true;
}

}  // namespace

int analyse(int argc, char** argv) {
  ToolArguments args;
  if (!readtoolarguments(toolName, argc, argv, true, defaultDepth, &args)) return 1;
  if (args.positionalCount != 1) {
    std::printf(
        "usage: talvik-tools analyse GAME.pgn [--depth N | --time S] [--hash N]"
        " [--out OUT.pgn] [--svg GRAPH.svg]\n");
    return 1;
  }
  const char* name = args.positional[0];
  std::string text;
  if (!readwholefile(name, &text)) return 1;
  const std::vector<PgnGame> games = readpgntext(text);
  if (games.empty()) {
    std::fprintf(stderr, "Error (no game in \"%s\"): %s\n", name, toolName);
    return 1;
  }
  if (!startsearchtool(toolName, args.limit)) return 1;
  std::FILE* out = stdout;
  if (args.outName != nullptr && (out = std::fopen(args.outName, "w")) == nullptr) {
    std::fprintf(stderr, "Error (fopen(\"%s\", \"wt\")): %s\n", args.outName, toolName);
    stopsearchtool();
    return 1;
  }
  // Every game is checked first, so that the progress knows the whole run.
  bool allDone = true;
  const int count = static_cast<int>(games.size());
  std::vector<CheckedGame> checked(games.size());
  std::vector<bool> sound(games.size(), false);
  Progress progress{isterminal(stderr), count, 0, 0, 0, args.limit.seconds};
  for (size_t i = 0; i < games.size(); ++i) {
    std::string why;
    sound[i] = checkgame(games[i], &checked[i], &why);
    if (!sound[i]) {
      std::fprintf(stderr, "%s\n", errortext(static_cast<int>(i) + 1, games[i], why).c_str());
      allDone = false;
      continue;
    }
    progress.positions += static_cast<long long>(checked[i].moves.size()) + 1;
  }
  bool written = true;
  for (int number = 1; number <= count && written; ++number) {
    const size_t i = static_cast<size_t>(number - 1);
    if (!sound[i]) continue;
    const PgnGame& pgn = games[i];
    const CheckedGame& g = checked[i];
    const GameAnalysis results = analysegame(g, number, args.limit, &progress);
    const GameSummary summary = summaryof(g, results);
    writegametext(out, pgn, g, results,
                  std::string(programName) + " " + versionString + " at " + limittext(args.limit) +
                      ": " + summarytext(summary));
    // A write that failed ends the run: the games after it would be lost.
    written = std::fflush(out) == 0 && std::ferror(out) == 0;
    if (args.svgName != nullptr &&
        !writegraphfile(graphname(args.svgName, number),
                        graphof(pgn, g, results, summary, limittext(args.limit)))) {
      allDone = false;
    }
  }
  progress.endrun();
  stopsearchtool();
  if (out != stdout && std::fclose(out) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "Error (fwrite(\"%s\")): %s\n",
                 args.outName != nullptr ? args.outName : "standard output", toolName);
    return 1;
  }
  return allDone ? 0 : 1;
}

}  // namespace talvik::tools
