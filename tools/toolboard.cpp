// Positions for the tools: FEN words read through the program's own reader.
#include "toolboard.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "position/fen.h"

namespace talvik::tools {

// Puts one blank between words and none at the ends. A count of 0 gives "", which fenshapefault
// answers with "no FEN text".
std::string joinedwords(int count, char** words) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    text += words[i];
  }
  return text;
}

namespace {

constexpr int boardSize = 8;
constexpr size_t mostFenFields = 6;

// The board field: ranks from the eighth down, each of piece letters and
// runs of empty squares that make eight squares.
std::string boardfault(const std::string& board) {
  // Starting with one empty rank keeps ranks.back() valid from the first character, so seven
  // slashes make eight ranks and a trailing slash adds an empty one.
  std::vector<std::string> ranks{""};
  for (const char c : board) {
    if (c == '/') {
      ranks.emplace_back();
    } else {
      ranks.back() += c;
    }
  }
  if (ranks.size() != boardSize) {
    return "the board field has " + std::to_string(ranks.size()) +
           (ranks.size() == 1 ? " rank" : " ranks") + ", not 8";
  }
  for (size_t i = 0; i < ranks.size(); ++i) {
    int squares = 0;
    for (const char c : ranks[i]) {
      // The digits 0 and 9 fail this test and end up in the piece letter error below.
      if (c >= '1' && c <= '8') {
        squares += c - '0';
      } else if (c != '\0' && std::strchr("pnbrqkPNBRQK", c) != nullptr) {
        ++squares;
      } else {
        return std::string("'") + c + "' in the board field is no piece letter";
      }
    }
    if (squares != boardSize) {
      // Index 0 is the eighth rank, hence the subtraction: "pp5" as the second rank listed counts
      // 1 + 1 + 5 = 7 squares and is reported as rank 7.
      return "rank " + std::to_string(boardSize - i) + " of the board field has " +
             std::to_string(squares) + " squares, not 8";
    }
  }
  return "";
}

bool castlingfield(const std::string& field) {
  if (field == "-") return true;
  if (field.empty() || field.size() > 4) return false;
  for (size_t i = 0; i < field.size(); ++i) {
    // Searching from i + 1 finds a later copy of the same letter, so "KK" is refused while "qK"
    // passes, as order does not matter.
    if (std::strchr("KQkq", field[i]) == nullptr ||
        field.find(field[i], i + 1) != std::string::npos)
      return false;
  }
  return true;
}

bool enpassantfield(const std::string& field) {
  return field == "-" || (field.size() == 2 && field[0] >= 'a' && field[0] <= 'h' &&
                          (field[1] == '3' || field[1] == '6'));
}

// Digits only, so "-1" and "+1" are refused. The empty test is needed because the search finds
// nothing wrong in an empty string.
bool countfield(const std::string& field) {
  return !field.empty() && field.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// Checks the fields from left to right and returns the first fault. Only board and side are
// required; the size tests let a shorter text pass.
std::string fenshapefault(const std::string& fen) {
  std::istringstream words(fen);
  std::vector<std::string> fields;
  for (std::string field; words >> field;) fields.push_back(field);
  if (fields.empty()) return "no FEN text";
  const std::string board = boardfault(fields[0]);
  if (!board.empty()) return board;
  if (fields.size() < 2) return "no side to move after the board";
  if (fields[1] != "w" && fields[1] != "b") {
    return "the side to move is \"" + fields[1] + "\", not w or b";
  }
  if (fields.size() > 2 && !castlingfield(fields[2])) {
    return "the castling field is \"" + fields[2] + "\", not - or letters of KQkq";
  }
  if (fields.size() > 3 && !enpassantfield(fields[3])) {
    return "the en-passant field is \"" + fields[3] + "\", not - or a square";
  }
  // Stopping at the sixth field leaves a seventh to the check below, which reports it as extra
  // text.
  for (size_t i = 4; i < fields.size() && i < mostFenFields; ++i) {
    if (!countfield(fields[i])) return "the move count \"" + fields[i] + "\" is no number";
  }
  if (fields.size() > mostFenFields) return "text after the six fields of FEN";
  return "";
}

// Does not call fenshapefault. On false the lists, map, key and material have not been set up from
// the position, so b must not be used.
bool readtoolboard(const std::string& fen, const char* tool, ToolBoard* b) {
  b->pos = Position{};
  const char* whatIsWrong = "";
  if (!readfen(fen.c_str(), &b->pos, &whatIsWrong)) {
    std::printf("Error (invalid position, %s): %s\n", whatIsWrong, tool);
    return false;
  }
  setposition(&b->key, &b->pos, &b->lists, &b->map, &b->material);
  return true;
}

// The board must be filled before setposition, which sets up the records from it.
void starttoolboard(ToolBoard* b) {
  initboard(&b->pos);
  setposition(&b->key, &b->pos, &b->lists, &b->map, &b->material);
}

}  // namespace talvik::tools
