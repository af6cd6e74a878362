/*
 * Writes a game as PGN text, tags first and then movetext broken into lines between words, and can
 * take one kind of embedded command out of a comment. The movetext goes through WrappedText, which
 * tracks the current column; notes are split at their blanks, so long comments wrap like moves do.
 */
#include "pgnwriter.h"

#include <algorithm>

namespace talvik::tools {

namespace {

// Words of movetext, wrapped at the line width.
struct WrappedText {
  std::FILE* out;
  int column;

  void word(const std::string& w) {
    // The extra 1 is the blank before the word: at column 75 a word of four characters needs 80. A
    // word wider than the whole line is not split but stands on a line of its own.
    if (column > 0 && column + 1 + static_cast<int>(w.size()) > pgnLineWidth) {
      std::fputc('\n', out);
      column = 0;
    }
    if (column > 0) {
      std::fputc(' ', out);
      ++column;
    }
    std::fwrite(w.data(), 1, w.size(), out);
    column += static_cast<int>(w.size());
  }

  // A note's words, each a place where the line may break.
  void words(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = std::min(text.find(' ', at), text.size());
      // Runs of blanks give empty pieces, which are skipped, so the output has single blanks.
      if (end > at) word(text.substr(at, end - at));
      at = end + 1;
    }
  }

  void endline() {
    if (column > 0) std::fputc('\n', out);
    column = 0;
  }
};

}  // namespace

void writepgntags(std::FILE* out, const std::vector<std::pair<std::string, std::string>>& tags) {
  for (const auto& [name, value] : tags) {
    std::string line = "[" + name + " \"";
    for (const char c : value) {
      // Quotes and backslashes get a backslash in front, which readtag takes off again.
      if (c == '"' || c == '\\') line += '\\';
      line += c;
    }
    line += "\"]\n";
    std::fwrite(line.data(), 1, line.size(), out);
  }
  std::fputc('\n', out);
}

void writemovetext(std::FILE* out, const std::vector<PgnNote>& opening,
                   const std::vector<PgnMoveText>& moves, const std::string& result) {
  WrappedText w{out, 0};
  for (const PgnNote& note : opening) w.words(note);
  for (const PgnMoveText& m : moves) {
    // Number and move go in as one word, so a line never breaks between them.
    w.word(m.number.empty() ? m.move : m.number + " " + m.move);
    for (const PgnNote& note : m.notes) w.words(note);
  }
  w.word(result);
  w.endline();
  std::fputc('\n', out);
}

// Takes the commands named dropped, written "[%name ...]", out of a brace comment; other notes
// come back unchanged. Commands that stay are moved to the front: without "eval", "{good [%eval
// 0.3] move [%clk 0:01]}" becomes "{[%clk 0:01] good move}".
PgnNote commentwithout(const PgnNote& note, const char* dropped) {
  if (note.size() < 2 || note.front() != '{' || note.back() != '}') return note;
  const std::string body = note.substr(1, note.size() - 2);
  const std::string droppedStart = std::string("[%") + dropped;
  std::string commands;
  std::string text;
  size_t at = 0;
  while (at < body.size()) {
    const size_t open = body.find("[%", at);
    const size_t close = open == std::string::npos ? open : body.find(']', open);
    // With no further command, or one that lacks its ']', the rest is kept as plain text.
    if (close == std::string::npos) {
      text += body.substr(at);
      break;
    }
    text += body.substr(at, open - at);
    const std::string command = body.substr(open, close + 1 - open);
    // The name must end here, so dropping "eval" leaves a command such as "[%evalx 1]" alone.
    const char after = command.size() > droppedStart.size() ? command[droppedStart.size()] : ']';
    const bool drop = command.compare(0, droppedStart.size(), droppedStart) == 0 &&
                      (after == ' ' || after == ']');
    if (!drop) commands += command;
    at = close + 1;
  }
  // The text with its blanks run together again where commands stood.
  std::string squeezedText;
  for (const char c : text) {
    if (c == ' ' && (squeezedText.empty() || squeezedText.back() == ' ')) continue;
    squeezedText += c;
  }
  while (!squeezedText.empty() && squeezedText.back() == ' ') squeezedText.pop_back();
  // A comment that held nothing but dropped commands vanishes instead of leaving "{}".
  if (commands.empty() && squeezedText.empty()) return "";
  const std::string gap = commands.empty() || squeezedText.empty() ? "" : " ";
  return "{" + commands + gap + squeezedText + "}";
}

}  // namespace talvik::tools
