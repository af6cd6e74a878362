#include "pgnreader.h"

#include <cctype>
#include <iterator>

namespace talvik::tools {

namespace {

// A cursor over the text that counts lines.
struct Scanner {
  const std::string& text;
  size_t at;
  int line;

  bool done() const { return at >= text.size(); }
  char peek() const { return text[at]; }
  char next() {
    const char c = text[at++];
    if (c == '\n') ++line;
    return c;
  }
  bool atlinestart() const { return at == 0 || text[at - 1] == '\n'; }
  void skipline() {
    while (!done() && next() != '\n') {}
  }
  // The text up to the next close (or the end), the close consumed.
  std::string readuntil(char close) {
    std::string text;
    while (!done()) {
      const char c = next();
      if (c == close) break;
      text += c;
    }
    return text;
  }
};

bool blankchar(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Blanks and line ends run together into single blanks, none at the ends.
std::string squeezed(const std::string& text) {
  std::string out;
  bool gap = false;
  for (const char c : text) {
    if (blankchar(c)) {
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

// A comment's text as a "{...}" note, "" when nothing is left of it. A
// brace cannot stand inside a brace comment, so one from a rest-of-line
// comment is dropped.
std::string commentnote(const std::string& text) {
  std::string kept;
  for (const char c : text)
    if (c != '}') kept += c;
  kept = squeezed(kept);
  return kept.empty() ? "" : "{" + kept + "}";
}

bool issymbolchar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '#' || c == '=' ||
         c == '-' || c == ':' || c == '/' || c == '!' || c == '?' || c == '_';
}

bool isresult(const std::string& word) {
  return word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*";
}

// A tag pair after its '[': name, blanks, quoted value (a backslash escapes
// the character after it), up to the closing ']'. A damaged pair is skipped to its line end.
bool readtag(Scanner* s, std::pair<std::string, std::string>* tag) {
  std::string name;
  while (!s->done() && std::isspace(static_cast<unsigned char>(s->peek())) && s->peek() != '\n') {
    s->next();
  }
  while (!s->done() && issymbolchar(s->peek())) name += s->next();
  while (!s->done() && (s->peek() == ' ' || s->peek() == '\t')) s->next();
  if (name.empty() || s->done() || s->peek() != '"') {
    s->skipline();
    return false;
  }
  s->next();
  std::string value;
  while (!s->done() && s->peek() != '"' && s->peek() != '\n') {
    char c = s->next();
    if (c == '\\' && !s->done() && s->peek() != '\n') c = s->next();
    value += c;
  }
  if (s->done() || s->next() != '"') return false;
  while (!s->done() && s->peek() != ']' && s->peek() != '\n') s->next();
  if (!s->done() && s->peek() == ']') s->next();
  *tag = {name, value};
  return true;
}

// A word of symbol characters; move numbers in front of it ("12." or
// "12...") are left out, so that "1.e4" gives "e4" and "12." gives "".
std::string readsymbol(Scanner* s) {
  std::string word;
  while (!s->done() && (issymbolchar(s->peek()) || s->peek() == '.')) word += s->next();
  if (isresult(word)) return word;
  // Every number in front goes ("1.1.e4" is "e4"), so that what is left
  // never reads as a number when it is written back.
  size_t start = 0;
  for (;;) {
    size_t skip = start;
    while (skip < word.size() && std::isdigit(static_cast<unsigned char>(word[skip]))) ++skip;
    if (skip == word.size() || word[skip] != '.') break;
    while (skip < word.size() && word[skip] == '.') ++skip;
    start = skip;
  }
  return word.substr(start);
}

// Annotation glyphs standing alone, and the en-passant remark some
// programs write after such a capture.
bool isglyph(const std::string& word) {
  return word.find_first_not_of("!?") == std::string::npos || word == "e.p." || word == "ep";
}

// The NAG text after a '$': its digits.
std::string readnag(Scanner* s) {
  std::string nag = "$";
  while (!s->done() && std::isdigit(static_cast<unsigned char>(s->peek()))) nag += s->next();
  return nag.size() > 1 ? nag : "";
}

// The NAGs of the six glyphs, in the order of their numbers from $1.
constexpr const char* glyphTable[] = {"!", "?", "!!", "??", "!?", "?!"};

struct Reader {
  Scanner s;
  std::vector<PgnGame> games;
  PgnGame current{{}, {}, "*", 1, {}, {}};
  bool started = false;  // the current game has a tag or a move

  void finish(const std::string& result) {
    if (started) {
      current.result = result;
      games.push_back(current);
    }
    current = PgnGame{{}, {}, "*", s.line, {}, {}};
    started = false;
  }

  void begin() {
    if (!started) current.firstLine = s.line;
    started = true;
  }

  // The annotation goes with the last move read, or before the first.
  void note(const PgnNote& n) {
    if (n.empty()) return;
    if (current.moves.empty()) {
      current.opening.push_back(n);
    } else {
      current.notes.back().push_back(n);
    }
  }

  // A variation after its '(' as one note, up to its ')' (or the end of
  // the text, where it is closed): its words as written, and its comments,
  // NAGs and inner variations in the form of notes, so that a ')' in a
  // comment does not end it.
  PgnNote readvariation() {
    std::string text = "(";
    const auto add = [&text](const std::string& part) {
      if (part.empty()) return;
      if (text.back() != '(') text += ' ';
      text += part;
    };
    int depth = 1;
    while (!s.done() && depth > 0) {
      if (s.peek() == '%' && s.atlinestart()) {
        s.skipline();
        continue;
      }
      const char c = s.next();
      if (c == ')') {
        text += ')';
        --depth;
      } else if (c == '(') {
        add("(");
        ++depth;
      } else if (c == '{') {
        add(commentnote(s.readuntil('}')));
      } else if (c == ';') {
        add(commentnote(s.readuntil('\n')));
      } else if (c == '$') {
        add(readnag(&s));
      } else if (issymbolchar(c) || c == '.') {
        std::string word(1, c);
        while (!s.done() && (issymbolchar(s.peek()) || s.peek() == '.')) word += s.next();
        add(word);
      }
    }
    for (; depth > 0; --depth) text += ')';
    return text;
  }

  // A move word; glyphs at its end become the move's NAG, unless what is
  // left would not read as a move again (a result, a remark).
  void move(std::string word) {
    const size_t end = word.find_last_not_of("!?");
    std::string glyph = word.substr(end + 1);
    const std::string rest = word.substr(0, end + 1);
    if (isresult(rest) || isglyph(rest)) {
      glyph.clear();
    } else {
      word = rest;
    }
    current.moves.push_back(word);
    current.notes.emplace_back();
    note(glyphnag(glyph));
  }

  void step() {
    if (s.peek() == '%' && s.atlinestart()) {
      s.skipline();
      return;
    }
    const char c = s.peek();
    if (c == '[') {
      s.next();
      if (started && !current.moves.empty()) finish("*");
      std::pair<std::string, std::string> tag;
      if (readtag(&s, &tag)) {
        begin();
        current.tags.push_back(tag);
      }
    } else if (c == '{') {
      s.next();
      note(commentnote(s.readuntil('}')));
    } else if (c == ';') {
      s.next();
      note(commentnote(s.readuntil('\n')));
    } else if (c == '(') {
      s.next();
      note(readvariation());
    } else if (c == '$') {
      s.next();
      note(readnag(&s));
    } else if (c == '*') {
      s.next();
      begin();
      finish("*");
    } else if (issymbolchar(c) || c == '.') {
      const std::string word = readsymbol(&s);
      if (isresult(word)) {
        begin();
        finish(word);
      } else if (!word.empty() && !isglyph(word)) {
        begin();
        move(word);
      } else {
        note(glyphnag(word));
      }
    } else {
      s.next();  // blanks, a stray ')' or ']', bytes that belong to nothing
    }
  }
};

}  // namespace

std::vector<PgnGame> readpgntext(const std::string& text) {
  Reader r{Scanner{text, 0, 1}, {}};
  while (!r.s.done()) r.step();
  r.finish("*");
  return r.games;
}

std::string glyphnag(const std::string& glyph) {
  for (size_t i = 0; i < std::size(glyphTable); ++i)
    if (glyph == glyphTable[i]) return "$" + std::to_string(i + 1);
  return "";
}

std::string tagvalue(const PgnGame& game, const char* name) {
  for (const auto& [tag, value] : game.tags)
    if (tag == name) return value;
  return "";
}

}  // namespace talvik::tools
