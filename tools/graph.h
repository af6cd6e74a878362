// The evaluation graph of an analysed game as a standalone SVG picture:
// the score in pawns from White's view against the move number, clamped at
// plus and minus graphLimit, with both sides' bad moves marked.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace talvik::tools {

constexpr double graphLimit = 10.0;

struct GraphMark {
  int ply;       // the position after the marked move (1 = after White's first)
  int side;      // who played it: 1 White, -1 Black
  int severity;  // 1 for '?', 2 for '??'
};

struct GraphData {
  std::string title;          // shown above the graph (escaped when written)
  long long firstMove;        // the move number of ply 0
  int firstSide;              // the side to move at ply 0
  std::vector<double> score;  // pawns from White's view, one per position
  std::vector<GraphMark> marks;
};

// Writes the picture; true when every byte was handed to the stream.
bool writegraph(std::FILE* out, const GraphData& graph);

// Text as XML character data: the five characters XML reserves written as
// entities, control characters left out, and every byte that is not part
// of a well-formed UTF-8 character XML allows replaced by U+FFFD.
std::string xmlescaped(const std::string& text);

}  // namespace talvik::tools
