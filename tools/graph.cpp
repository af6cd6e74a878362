#include "graph.h"

#include <algorithm>

namespace talvik::tools {

namespace {

// The picture's size and the plotting area inside it, in SVG units; the
// lines under the graph take lineHeight each below its move numbers.
constexpr double width = 820;
constexpr double left = 70;
constexpr double right = 20;
constexpr double top = 44;
constexpr double plotHeight = 340;
constexpr double lineHeight = 16;
constexpr double belowPlot = 44;  // move numbers and the axis's name
// Mates are drawn at plus or minus mateLevel, beyond every score, and the
// scale runs to scaleLimit.
constexpr double mateLevel = 11.0;
constexpr double scaleLimit = 12.0;
constexpr double gridPawns[] = {-10, -5, -2, 0, 2, 5, 10};
constexpr int moveTickSpacing[] = {1, 2, 5, 10, 20, 50, 100};
constexpr int mostMoveTicks = 20;
// By mark: none, ?!, ?, ??.
constexpr double markRadius[] = {0, 3, 4, 6};
constexpr const char* markColour[] = {"none", "#e0a800", "#e67e22", "#c0392b"};
constexpr double mateMarkSize = 4;
constexpr double labelOffset = 10;

struct Frame {
  int plies;  // positions - 1, at least 1

  double x(int ply) const { return left + (width - left - right) * ply / plies; }
  double y(double level) const {
    return top + plotHeight * (scaleLimit - level) / (2 * scaleLimit);
  }
  double level(const GraphPoint& p) const {
    if (p.mate != 0) return p.mate * mateLevel;
    return p.pawns > graphLimit ? graphLimit : p.pawns < -graphLimit ? -graphLimit : p.pawns;
  }
};

// A score line's value: "+5", "0", "-2".
std::string scaletext(double pawns) {
  char text[16];
  std::snprintf(text, sizeof text, pawns == 0 ? "%.0f" : "%+.0f", pawns);
  return text;
}

// The scale: score lines with their values, the mate lines, and the
// axis's name along it.
void writescale(std::FILE* out, const Frame& f) {
  for (const double pawns : gridPawns) {
    std::fprintf(out,
                 "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\""
                 " stroke-width=\"1\"/>\n",
                 left, f.y(pawns), width - right, f.y(pawns), pawns == 0 ? "#555" : "#ddd");
    std::fprintf(out,
                 "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"end\">%s</text>\n",
                 left - 6, f.y(pawns) + 4, scaletext(pawns).c_str());
  }
  for (const int side : {1, -1}) {
    std::fprintf(out,
                 "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#bbb\""
                 " stroke-width=\"1\" stroke-dasharray=\"4 3\"/>\n",
                 left, f.y(side * mateLevel), width - right, f.y(side * mateLevel));
    std::fprintf(out,
                 "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"end\">%s</text>\n",
                 left - 6, f.y(side * mateLevel) + 4, side > 0 ? "White #" : "Black #");
  }
  const double middle = f.y(0);
  std::fprintf(out,
               "<text x=\"14\" y=\"%.1f\" font-size=\"11\" text-anchor=\"middle\""
               " transform=\"rotate(-90 14 %.1f)\">score in pawns, White's view</text>\n",
               middle, middle);
}

// Move numbers under the plies of White's moves, and the axis's name.
void writemoves(std::FILE* out, const Frame& f, long long firstMove, int firstSide) {
  // Ply p is the position after the p-th move; White's move n is the ply
  // 2 (n - firstMove) + 1, one less when the game starts with Black.
  const int shift = firstSide == 1 ? 1 : 0;
  const long long lastMove = firstMove + (f.plies - shift) / 2;
  int spacing = moveTickSpacing[0];
  for (const int s : moveTickSpacing) {
    spacing = s;
    if ((lastMove - firstMove) / s <= mostMoveTicks) break;
  }
  const double base = top + plotHeight;
  for (long long move = firstMove; move <= lastMove; ++move) {
    if (move % spacing != 0 && move != firstMove) continue;
    // A game begun by Black has its first number on Black's move.
    const int ply = std::max(1, 2 * static_cast<int>(move - firstMove) + shift);
    if (ply > f.plies) continue;
    std::fprintf(
        out,
        "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#555\"/>\n"
        "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"middle\">%lld</text>\n",
        f.x(ply), base, f.x(ply), base + 4, f.x(ply), base + 16, move);
  }
  std::fprintf(out,
               "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"middle\">move"
               " (a point for each position, White's move on its number)</text>\n",
               (left + width - right) / 2, base + 32);
}

void writecurve(std::FILE* out, const GraphData& g, const Frame& f) {
  std::fprintf(out, "<polyline fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"2\" points=\"");
  for (size_t ply = 0; ply < g.points.size(); ++ply) {
    std::fprintf(out, "%s%.1f,%.1f", ply == 0 ? "" : " ", f.x(static_cast<int>(ply)),
                 f.y(f.level(g.points[ply])));
  }
  std::fprintf(out, "\"/>\n");
}

// Each position with a mate announced, as a diamond on the mate line.
void writemates(std::FILE* out, const GraphData& g, const Frame& f) {
  for (size_t ply = 0; ply < g.points.size(); ++ply) {
    const GraphPoint& p = g.points[ply];
    if (p.mate == 0) continue;
    const double x = f.x(static_cast<int>(ply));
    const double y = f.y(f.level(p));
    std::fprintf(out,
                 "<path d=\"M%.1f %.1fl%.1f %.1fl%.1f %.1fl%.1f %.1fz\" fill=\"#8e44ad\">"
                 "<title>%s</title></path>\n",
                 x, y - mateMarkSize, mateMarkSize, mateMarkSize, -mateMarkSize, mateMarkSize,
                 -mateMarkSize, -mateMarkSize, pointtext(p).c_str());
  }
}

// White's marked moves as white dots, Black's as black ones, ringed in the
// mark's colour, larger the worse; each named beside its dot and in its
// hover text with the score after it.
void writemarks(std::FILE* out, const GraphData& g, const Frame& f) {
  for (const GraphMark& m : g.marks) {
    if (m.ply < 0 || m.ply >= static_cast<int>(g.points.size())) continue;
    if (m.severity < 1 || m.severity > 3) continue;
    const GraphPoint& p = g.points[static_cast<size_t>(m.ply)];
    const double x = f.x(m.ply);
    const double y = f.y(f.level(p));
    const std::string label = xmlescaped(m.label);
    std::fprintf(out,
                 "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.0f\" fill=\"%s\" stroke=\"%s\""
                 " stroke-width=\"2\"><title>%s %s</title></circle>\n",
                 x, y, markRadius[m.severity], m.side == 1 ? "#fff" : "#000",
                 markColour[m.severity], label.c_str(), pointtext(p).c_str());
    // The name above a point in the lower half, below one in the upper.
    const double labelY = f.level(p) < 0 ? y - labelOffset : y + labelOffset + 8;
    std::fprintf(out,
                 "<text x=\"%.1f\" y=\"%.1f\" font-size=\"10\" text-anchor=\"middle\""
                 " fill=\"%s\" stroke=\"#fafafa\" stroke-width=\"3\" paint-order=\"stroke\">"
                 "%s</text>\n",
                 x, labelY, markColour[m.severity], label.c_str());
  }
}

// What the dots and diamonds mean, in the top right corner.
void writelegend(std::FILE* out) {
  double x = width - right - 350;
  const double y = 24;
  std::fprintf(out,
               "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"#fff\" stroke=\"#555\""
               " stroke-width=\"2\"/>\n<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"#000\""
               " stroke=\"#555\" stroke-width=\"2\"/>\n"
               "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\">White's, Black's</text>\n",
               x, y - 4, x + 12, y - 4, x + 22, y);
  x += 124;
  for (int severity = 1; severity <= 3; ++severity) {
    std::fprintf(out,
                 "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.0f\" fill=\"#fff\" stroke=\"%s\""
                 " stroke-width=\"2\"/>\n<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\""
                 " fill=\"%s\">%s</text>\n",
                 x, y - 4, markRadius[severity], markColour[severity], x + 9, y,
                 markColour[severity],
                 severity == 1   ? "?!"
                 : severity == 2 ? "?"
                                 : "??");
    x += 34;
  }
  std::fprintf(out,
               "<path d=\"M%.1f %.1fl4 4l-4 4l-4 -4z\" fill=\"#8e44ad\"/>\n"
               "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\">mate</text>\n",
               x, y - 8, x + 8, y);
}

}  // namespace

std::string pointtext(const GraphPoint& p) {
  if (p.mate != 0 && p.mateMoves == 0) return "mate";
  char text[32];
  if (p.mate != 0) {
    std::snprintf(text, sizeof text, "#%s%d", p.mate < 0 ? "-" : "", p.mateMoves);
  } else {
    std::snprintf(text, sizeof text, "%+.2f", p.pawns);
  }
  return text;
}

namespace {

// The replacement character U+FFFD, in UTF-8.
constexpr const char* replacementCharacter = "\xEF\xBF\xBD";

bool continuationbyte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at text[at] when it is well formed (no
// overlong form, no surrogate, nothing beyond U+10FFFF) and names a
// character XML 1.0 allows above ASCII (not U+FFFE or U+FFFF); 0 otherwise.
size_t utf8length(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
  };
  const unsigned char lead = byte(0);
  // The range the second byte must lie in narrows the first: no overlong
  // forms (E0, F0), no surrogates (ED), nothing past U+10FFFF (F4).
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (!continuationbyte(byte(i))) return 0;
  if (lead == 0xEF && byte(1) == 0xBF && (byte(2) == 0xBE || byte(2) == 0xBF)) return 0;
  return length;
}

}  // namespace

std::string xmlescaped(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (static_cast<unsigned char>(c) >= 0x80) {
      // Bytes that are no UTF-8 character (a tag written in Latin-1, say)
      // would make the whole picture unreadable: each becomes U+FFFD.
      const size_t length = utf8length(text, at);
      out += length == 0 ? std::string(replacementCharacter) : text.substr(at, length);
      at += length == 0 ? 1 : length;
      continue;
    }
    ++at;
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Control characters have no place in XML 1.0 text.
        if (static_cast<unsigned char>(c) >= ' ' || c == '\t') out += c;
    }
  }
  return out;
}

bool writegraph(std::FILE* out, const GraphData& g) {
  const Frame f{g.points.size() > 1 ? static_cast<int>(g.points.size()) - 1 : 1};
  const double height = top + plotHeight + belowPlot + lineHeight * (g.lines.size() + 1);
  std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  std::fprintf(out,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\""
               " viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\">\n",
               width, height, width, height);
  std::fprintf(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"#fafafa\"/>\n");
  std::fprintf(out, "<text x=\"%.1f\" y=\"24\" font-size=\"15\">%s</text>\n", left,
               xmlescaped(g.title).c_str());
  writescale(out, f);
  writemoves(out, f, g.firstMove, g.firstSide);
  writecurve(out, g, f);
  writemates(out, g, f);
  writemarks(out, g, f);
  writelegend(out);
  double y = top + plotHeight + belowPlot + lineHeight;
  for (const std::string& line : g.lines) {
    std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"12\">%s</text>\n", left, y,
                 xmlescaped(line).c_str());
    y += lineHeight;
  }
  std::fprintf(out, "</svg>\n");
  return std::ferror(out) == 0;
}

}  // namespace talvik::tools
