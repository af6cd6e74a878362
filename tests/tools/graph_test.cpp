// The graph: points by ply with the move numbers under White's moves, each
// mark named where it stands, mates on a line of their own, the lines
// under the graph; and its text, which is character data any XML reader
// takes whatever the bytes of the PGN tags it comes from.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tools/graph.h"

namespace talvik::tools {
namespace {

TEST(GraphText, XmlEscapedKeepsUtf8AndReplacesEverythingElse) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"Kasparov, Garry", "Kasparov, Garry"},
      {"<a & 'b'> \"c\"", "&lt;a &amp; &apos;b&apos;&gt; &quot;c&quot;"},
      {"tab\tbell\x07 line\n", "tab\tbell line"},
      {"M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80",
       "M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"M\xfcller", "M\xef\xbf\xbdller"},                        // Latin-1
      {"\xc3", "\xef\xbf\xbd"},                                  // cut short at the end
      {"\xc3(", "\xef\xbf\xbd("},                                // cut short before ASCII
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // overlong '/'
      {"\xe0\x80\xaf", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // overlong, three bytes
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // past U+10FFFF
      {"\xef\xbf\xbe", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // U+FFFE, no XML character
      {"\xef\xbf\xbd", "\xef\xbf\xbd"},                          // U+FFFD itself stays
      {"\x80\xbf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // lone continuations
  };
  for (const Case& c : cases) EXPECT_EQ(xmlescaped(c.text), c.escaped) << c.text;
}

std::string picture(const GraphData& d) {
  std::FILE* out = std::tmpfile();
  EXPECT_TRUE(writegraph(out, d));
  std::rewind(out);
  std::string text;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

// The x of the move number's label under the graph.
double movetick(const std::string& svg, int move) {
  std::smatch m;
  const std::regex tick(
      "<text x=\"([0-9.]+)\" y=\"[0-9.]+\" font-size=\"11\""
      " text-anchor=\"middle\">" +
      std::to_string(move) + "</text>");
  if (!std::regex_search(svg, m, tick)) return -1;
  return std::stod(m[1]);
}

// 1. e4 e5 ... 6... Nf6? 7. Qb3: the mark of Black's sixth move stands
// between the numbers 6 and 7, the mark of White's seventh on the 7.
TEST(Graph, MarksStandAtThePlyOfTheirMoveWithTheMoveNamed) {
  GraphData d{"A - B", 1, 1, {}, {}, {}};
  for (int ply = 0; ply <= 14; ++ply) d.points.push_back(GraphPoint{0.1 * ply, 0, 0});
  d.marks = {{12, -1, 2, "6... Nf6?"}, {13, 1, 3, "7. Qb3??"}};
  const std::string svg = picture(d);
  std::smatch circle;
  ASSERT_TRUE(std::regex_search(
      svg, circle,
      std::regex(
          "<circle cx=\"([0-9.]+)\"[^>]*fill=\"#000\"[^>]*><title>6... Nf6\\? \\+1.20</title>")))
      << svg;
  const double x = std::stod(circle[1]);
  EXPECT_GT(x, movetick(svg, 6));
  EXPECT_LT(x, movetick(svg, 7));
  ASSERT_TRUE(std::regex_search(
      svg, circle,
      std::regex(
          "<circle cx=\"([0-9.]+)\"[^>]*fill=\"#fff\"[^>]*><title>7. Qb3\\?\\? \\+1.30</title>")))
      << svg;
  EXPECT_DOUBLE_EQ(std::stod(circle[1]), movetick(svg, 7));
  EXPECT_NE(svg.find(">6... Nf6?</text>"), std::string::npos);
  EXPECT_NE(svg.find(">7. Qb3?\?</text>"), std::string::npos);
}

// A mate is not a +10: it lies on the mate line beyond the scale's end,
// with its own mark and the moves to it in the hover text.
TEST(Graph, MatesStandApartFromTheScoresWithTheirDistance) {
  GraphData d{"A - B", 30, -1, {}, {}, {"Result 0-1", "White: x", "Black: y"}};
  d.points = {{10.0, 0, 0}, {25.0, 0, 0}, {0.0, -1, 2}, {0.0, -1, 1}, {0.0, -1, 0}};
  const std::string svg = picture(d);
  EXPECT_NE(svg.find("><title>#-2</title></path>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("><title>#-1</title></path>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("><title>mate</title></path>"), std::string::npos) << svg;
  std::smatch curve;
  ASSERT_TRUE(std::regex_search(svg, curve, std::regex("<polyline[^>]* points=\"([^\"]*)\"")));
  std::vector<double> ys;
  const std::string points = curve[1];
  const std::regex point("[0-9.]+,([0-9.]+)");
  for (std::sregex_iterator p(points.begin(), points.end(), point), end; p != end; ++p)
    ys.push_back(std::stod((*p)[1]));
  ASSERT_EQ(ys.size(), 5u);
  EXPECT_EQ(ys[0], ys[1]);  // +10 and +25 both at the scale's end
  EXPECT_GT(ys[2], ys[1]);  // Black's mate below, on its own line
  EXPECT_EQ(ys[2], ys[4]);
  for (const char* line : {">Result 0-1</text>", ">White: x</text>", ">Black: y</text>",
                           ">score in pawns, White's view</text>", ">Black #</text>"}) {
    EXPECT_NE(svg.find(line), std::string::npos) << line;
  }
  // Black moves first: its move 30 is ply 1, White's 31 ply 2.
  EXPECT_GT(movetick(svg, 30), 0);
  EXPECT_LT(movetick(svg, 30), movetick(svg, 31));
}

}  // namespace
}  // namespace talvik::tools
