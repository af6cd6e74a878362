// The evaluation graph of an analysed game as a standalone SVG picture:
// the score in pawns from White's view against the plies of the game,
// clamped at plus and minus graphLimit, mates drawn beyond that on a line
// of their own, every marked move named at its point, and the result and
// each side's summary under the graph.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace talvik::tools {

constexpr double graphLimit = 10.0;

// The value of one position from White's view.
struct GraphPoint {
  double pawns;   // when no mate is announced
  int mate;       // 1: White mates, -1: Black mates, 0: none
  int mateMoves;  // moves to that mate, 0 when the position is the mate itself
};

struct GraphMark {
  int ply;            // the position after the marked move (1 = after the first move)
  int side;           // who played it: 1 White, -1 Black
  int severity;       // 1 for '?!', 2 for '?', 3 for '??'
  std::string label;  // the move with its number and mark: "14... Qe6?"
};

struct GraphData {
  std::string title;               // shown above the graph (escaped when written)
  long long firstMove;             // the move number of the first move
  int firstSide;                   // who plays it: 1 White, -1 Black
  std::vector<GraphPoint> points;  // one per position, the start first
  std::vector<GraphMark> marks;
  std::vector<std::string> lines;  // shown under the graph: the result, the summaries
};

// Writes the picture; true when every byte was handed to the stream.
bool writegraph(std::FILE* out, const GraphData& graph);

// Text as XML character data: the five characters XML reserves written as
// entities, control characters left out, and every byte that is not part
// of a well-formed UTF-8 character XML allows replaced by U+FFFD.
std::string xmlescaped(const std::string& text);

// "+1.25" or "-0.40" for pawns, "#3" or "#-3" for a mate in that many
// moves, "mate" for the mate itself.
std::string pointtext(const GraphPoint& p);

}  // namespace talvik::tools
