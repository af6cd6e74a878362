// The graph's text: what a PGN tag brings in becomes character data any XML
// reader takes, whatever its bytes.
#include <gtest/gtest.h>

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
      {"M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80", "M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"M\xfcller", "M\xef\xbf\xbdller"},                       // Latin-1
      {"\xc3", "\xef\xbf\xbd"},                                 // cut short at the end
      {"\xc3(", "\xef\xbf\xbd("},                               // cut short before ASCII
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                 // overlong '/'
      {"\xe0\x80\xaf", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // overlong, three bytes
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // a surrogate
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // past U+10FFFF
      {"\xef\xbf\xbe", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // U+FFFE, no XML character
      {"\xef\xbf\xbd", "\xef\xbf\xbd"},                         // U+FFFD itself stays
      {"\x80\xbf", "\xef\xbf\xbd\xef\xbf\xbd"},                 // lone continuations
  };
  for (const Case& c : cases) EXPECT_EQ(xmlescaped(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace talvik::tools
