#include "pgnreader.h"

#include <cctype>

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
  void skippast(char close) {
    while (!done() && next() != close) {}
  }
};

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
  size_t skip = 0;
  while (skip < word.size() && std::isdigit(static_cast<unsigned char>(word[skip]))) ++skip;
  if (skip < word.size() && word[skip] == '.') {
    while (skip < word.size() && word[skip] == '.') ++skip;
    return word.substr(skip);
  }
  return word;
}

// Annotation glyphs standing alone, and the en-passant remark some
// programs write after such a capture.
bool isglyph(const std::string& word) {
  return word.find_first_not_of("!?") == std::string::npos || word == "e.p." || word == "ep";
}

struct Reader {
  Scanner s;
  std::vector<PgnGame> games;
  PgnGame current{{}, {}, "*", 1};
  bool started = false;  // the current game has a tag or a move

  void finish(const std::string& result) {
    if (started) {
      current.result = result;
      games.push_back(current);
    }
    current = PgnGame{{}, {}, "*", s.line};
    started = false;
  }

  void begin() {
    if (!started) current.firstLine = s.line;
    started = true;
  }

  // Whatever is read inside a variation is dropped; comments inside it are
  // skipped as comments, so that a ')' in one does not end it.
  void skipvariation() {
    int depth = 1;
    while (!s.done() && depth > 0) {
      const char c = s.next();
      if (c == '(') ++depth;
      if (c == ')') --depth;
      if (c == '{') s.skippast('}');
      if (c == ';') s.skipline();
    }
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
      s.skippast('}');
    } else if (c == ';') {
      s.skipline();
    } else if (c == '(') {
      s.next();
      skipvariation();
    } else if (c == '$') {
      s.next();
      while (!s.done() && std::isdigit(static_cast<unsigned char>(s.peek()))) s.next();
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
        current.moves.push_back(word);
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

std::string tagvalue(const PgnGame& game, const char* name) {
  for (const auto& [tag, value] : game.tags)
    if (tag == name) return value;
  return "";
}

}  // namespace talvik::tools
