#include "graph.h"

namespace talvik::tools {

namespace {

// The picture's size and the plotting area inside it, in SVG units.
constexpr double width = 800;
constexpr double height = 420;
constexpr double left = 50;
constexpr double right = 20;
constexpr double top = 40;
constexpr double bottom = 40;
constexpr double gridPawns[] = {-10, -5, -2, 0, 2, 5, 10};
constexpr int moveTickSpacing[] = {1, 2, 5, 10, 20, 50, 100};
constexpr int mostMoveTicks = 20;
constexpr double markRadius[3] = {0, 4, 6};

double clamped(double pawns) {
  if (pawns > graphLimit) return graphLimit;
  if (pawns < -graphLimit) return -graphLimit;
  return pawns;
}

struct Frame {
  int plies;  // positions - 1, at least 1

  double x(int ply) const { return left + (width - left - right) * ply / plies; }
  double y(double pawns) const {
    return top + (height - top - bottom) * (graphLimit - clamped(pawns)) / (2 * graphLimit);
  }
};

// The ply of a move number's White move (or of the first ply when the game
// starts with Black to move).
int plyofmove(const GraphData& g, long long move) {
  return 2 * static_cast<int>(move - g.firstMove) - (g.firstSide == 1 ? 0 : 1);
}

void writegrid(std::FILE* out, const GraphData& g, const Frame& f) {
  for (const double pawns : gridPawns) {
    std::fprintf(out,
                 "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\""
                 " stroke-width=\"1\"/>\n",
                 left, f.y(pawns), width - right, f.y(pawns), pawns == 0 ? "#555" : "#ddd");
    if (pawns == 0) {
      std::fprintf(out,
                   "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"end\">0</text>\n",
                   left - 6, f.y(pawns) + 4);
      continue;
    }
    std::fprintf(out,
                 "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"end\">%+g</text>\n",
                 left - 6, f.y(pawns) + 4, pawns);
  }
  const long long lastMove = g.firstMove + (f.plies + (g.firstSide == 1 ? 0 : 1)) / 2;
  int spacing = moveTickSpacing[0];
  for (const int s : moveTickSpacing) {
    spacing = s;
    if ((lastMove - g.firstMove) / s <= mostMoveTicks) break;
  }
  for (long long move = g.firstMove; move <= lastMove; ++move) {
    if (move % spacing != 0 && move != g.firstMove) continue;
    const int ply = plyofmove(g, move);
    if (ply < 0 || ply > f.plies) continue;
    std::fprintf(out,
                 "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"middle\">%lld</text>\n",
                 f.x(ply), height - bottom + 16, move);
  }
}

void writecurve(std::FILE* out, const GraphData& g, const Frame& f) {
  std::fprintf(out, "<polyline fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"2\" points=\"");
  for (size_t ply = 0; ply < g.score.size(); ++ply) {
    std::fprintf(out, "%s%.1f,%.1f", ply == 0 ? "" : " ", f.x(static_cast<int>(ply)),
                 f.y(g.score[ply]));
  }
  std::fprintf(out, "\"/>\n");
}

// White's bad moves as white dots, Black's as black ones, a '??' larger.
void writemarks(std::FILE* out, const GraphData& g, const Frame& f) {
  for (const GraphMark& m : g.marks) {
    if (m.ply < 0 || m.ply >= static_cast<int>(g.score.size())) continue;
    const bool whiteMove = m.side == 1;
    std::fprintf(out,
                 "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.0f\" fill=\"%s\" stroke=\"#c0392b\""
                 " stroke-width=\"2\"><title>%s %s</title></circle>\n",
                 f.x(m.ply), f.y(g.score[static_cast<size_t>(m.ply)]),
                 markRadius[m.severity == 2 ? 2 : 1], whiteMove ? "#fff" : "#000",
                 whiteMove ? "White" : "Black", m.severity == 2 ? "??" : "?");
  }
}

// Which dot is whose, in the top right corner.
void writelegend(std::FILE* out) {
  const double x = width - right - 260;
  std::fprintf(
      out,
      "<circle cx=\"%.1f\" cy=\"20\" r=\"%.0f\" fill=\"#fff\" stroke=\"#c0392b\""
      " stroke-width=\"2\"/>\n"
      "<circle cx=\"%.1f\" cy=\"20\" r=\"%.0f\" fill=\"#000\" stroke=\"#c0392b\""
      " stroke-width=\"2\"/>\n"
      "<text x=\"%.1f\" y=\"24\" font-size=\"11\">White's, Black's ? (larger: ?\?)</text>\n",
      x, markRadius[1], x + 14, markRadius[1], x + 26);
}

}  // namespace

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
  const Frame f{g.score.size() > 1 ? static_cast<int>(g.score.size()) - 1 : 1};
  std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  std::fprintf(out,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\""
               " viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\">\n",
               width, height, width, height);
  std::fprintf(out, "<rect width=\"100%%\" height=\"100%%\" fill=\"#fafafa\"/>\n");
  std::fprintf(out, "<text x=\"%.1f\" y=\"24\" font-size=\"15\">%s</text>\n", left,
               xmlescaped(g.title).c_str());
  writegrid(out, g, f);
  writecurve(out, g, f);
  writemarks(out, g, f);
  writelegend(out);
  std::fprintf(out,
               "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"end\">score in pawns"
               " (White's view) against the move number</text>\n",
               width - right, height - 8);
  std::fprintf(out, "</svg>\n");
  return std::ferror(out) == 0;
}

}  // namespace talvik::tools
