// The one header of expected texts for all test programs, written down the
// way a reader of the program's output would: the banner and the lines that
// several tests expect, the editor's prompts, the echo of moves, board
// diagrams, the help screens and the move lines the end-to-end games play.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace talvik::test {

inline std::string bannertext() { return "Talvik Version 4.14\nnew game\n"; }
// The banner as a regular expression, and a coordinate move text: four
// characters and a blank or a promotion letter.
inline const std::string bannerPattern = "Talvik Version 4\\.14\nnew game\n";
inline const std::string movePattern = "[a-h][1-8][a-h][1-8][ nbrq]";

inline const std::string exiting = "exiting...\n";
inline const std::string stopMessage = "stop computer playing (human-human game type)\n";
inline const std::string flipView = "flip view\n";
inline const std::string tablesCleared = "tables cleared\n";
inline const std::string pvOn = "Principal Variation is on (this need some CPU extra time)\n";
inline const std::string pvOff = "Principal Variation is off (so is Talvik faster)\n";
inline const std::string hardOn = "pondering is on (Talvik thinks while you have to play)\n";
inline const std::string easyOn = "pondering is off (Talvik thinks only when he has to play)\n";
inline const std::string wbOn = "X-/WinBoard Mode is on (=quiet mode)\n";
inline const std::string wbOff = "X-/WinBoard Mode is off (=verbose mode)\n";
inline const std::string autoOn =
    "Auto232 Mode is on\nTalvik's output goes into \"mymove.txt\" and input in \"hismove.txt\"\n";
inline const std::string autoOff = "Auto232 Mode is off\n";
// Then a dot per poll, and "ok" once the move is there.
inline const std::string autoWaiting = "waiting for the input in \"hismove.txt\":";
inline const std::string fiftyMovesDraw = "1/2-1/2 {Rule of 50 moves}\n";

// The error line of a word the program does not know.
inline std::string unknowncommand(const std::string& word) {
  return "Error (unknown command): " + word + "\n";
}

// The position editor's prompts.
inline const std::string rowPrompt = "enter #row to change (0=exit): ";
inline const std::string valuesPrompt =
    "enter the 8 values (0=none, 1 to 6 for PNBRQK and -1 to -6 for pnbrqk): ";
inline const std::string castlePrompts =
    "enter White castle (0=none, 1=right, 2=left, 3=both): "
    "enter Black castle (0=none, 1=right, 2=left, 3=both): "
    "White or Black to move? (1, -1): ";

// Book creation, before and after the comments it prints.
inline const std::string bookProcessing = "processing file...";
inline const std::string bookCreated = "openings book created in \"openings.dat\"\n";

// The console echo of moves played from ply `firstPly` on: "%3d. " with the
// move number, "... " for odd plies, then the five-character text.
inline std::string movelines(const std::string& line, int firstPly = 0) {
  std::istringstream words(line);
  std::string text;
  std::string word;
  int ply = firstPly;
  char number[16];
  while (words >> word) {
    std::snprintf(number, sizeof number, "%3d. ", ply / 2 + 1);
    text += number;
    if (ply % 2 == 1) text += "... ";
    text += word + (word.size() == 4 ? " " : "") + "\n";
    ply++;
  }
  return text;
}

// Pads a line with blanks to the given width and ends it.
inline std::string padded(const std::string& line, size_t width = 78) {
  std::string text = line;
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text + "\n";
}

// A diagram from eight rows of eight characters, rank 8 first, files a to h:
// "PNBRQK" White, "pnbrqk" Black, '-' empty. View 1 from White's side, -1
// from Black's.
inline std::string diagram(const std::vector<std::string>& ranks, int view = 1) {
  const std::string whiteLetters = "PNBRQK";
  const std::string drawnWhite = "@NBRQK";
  const std::string blackLetters = "pnbrqk";
  const std::string drawnBlack = "*nbrqk";
  const std::string letters =
      view == 1 ? "\n     a   b   c   d   e   f   g   h" : "\n     h   g   f   e   d   c   b   a";
  const std::string rule = "\n   +---+---+---+---+---+---+---+---+";
  std::string text = letters;
  for (int row = 0; row < 8; row++) {
    const int rank = view == 1 ? 7 - row : row;  // 0 is rank 1
    text += rule + "\n " + std::to_string(rank + 1) + " |";
    for (int column = 0; column < 8; column++) {
      const int file = view == 1 ? column : 7 - column;
      const char c = ranks[7 - rank][file];
      const bool dark = (file + rank) % 2 == 0;
      std::string square;
      if (c == '-') {
        square = dark ? " ." : "  ";
      } else {
        const size_t w = whiteLetters.find(c);
        const char drawn =
            w != std::string::npos ? drawnWhite[w] : drawnBlack[blackLetters.find(c)];
        square = std::string(1, dark ? '.' : ' ') + drawn;
      }
      text += square + " |";
    }
    text += " " + std::to_string(rank + 1);
  }
  return text + rule + letters + "\n";
}

inline const std::vector<std::string> startRanks = {
    "rnbqkbnr", "pppppppp", "--------", "--------", "--------", "--------", "PPPPPPPP", "RNBQKBNR",
};

inline std::string authorlines() {
  return "\nTalvik Version 4.14, a console chess program by the Talvik developers\n";
}

struct HelpValues {
  int stop = 0, flip = 0, ponder = 0, depth = 3, quiescence = 6, pv = 0;
  int moves = 0, minutes = 60, bonus = 0, auto232 = 0, xboard = 0;
};

inline std::string helpscreen(const HelpValues& v = HelpValues()) {
  char line[200];
  std::string text = authorlines();
  text += padded("  Commands:");
  text += padded("  =========");
  text += padded(" |To move:");
  text += padded("  a) short algebraic: e4 (Pawn), Ne2 (Knight), Nbc3 (Knight in b-column),");
  text += padded("     o-o/o-o-o (castle), a8=Q (promote)");
  text += padded("  b) standard algebraic: e2e4, g1e2, b1c3, e1g1, e1c1, a7a8q");
  text += padded(" |go:       launch computer for this side |new:       new game");
  std::snprintf(
      line, sizeof line,
      " |st(op):   =%d disable computer           |lo(ad):    load a .pgn/.fen game   \n", v.stop);
  text += line;
  text += padded(" |rem(ove): take n plies back             |sa(ve):    save the game in .pgn");
  text += padded(" |rep(lay): replay n moves from beginning |qu(it):    exit the program");
  text += padded(" |n/p:      replay next/previous 1/2-move |edi(t):    edit a position");
  std::snprintf(
      line, sizeof line,
      " |ev(al):   display the board and give    |in(verse): =%d flip the view in eval\n", v.flip);
  text += line;
  std::snprintf(
      line, sizeof line,
      " |          an evaluation                 |hard/easy: =%d pondering            \n",
      v.ponder);
  text += line;
  std::snprintf(
      line, sizeof line,
      " |se(t):    =%2d,%2d modify search depth    |pv:        =%d Principal Variation  \n",
      v.depth, v.quiescence, v.pv);
  text += line;
  std::snprintf(
      line, sizeof line,
      " |le(vel):  =%2d,%2d,%2d modify time control |au(to232): =%d Auto232 Mode         \n",
      v.moves, v.minutes, v.bonus, v.auto232);
  text += line;
  std::snprintf(
      line, sizeof line,
      " |fl(ush):  clear Transpositions, Evalu-  |wb(oard):  =%d X-/WinBoard Mode     \n",
      v.xboard);
  text += line;
  text += padded(" |          ations and History Tables     |sw(itch), wh(ite), bl(ack) & ti(me)");
  text += padded(" |hel(p):   show this summary             | are reserved for X-/WinBoard & ICS");
  return text;
}

inline std::string optionhelpscreen() {
  std::string text = authorlines();
  text += "Questions and reports: see the file \"Readme.txt\" that comes with Talvik\n";
  text += padded("");
  text += padded("Command line options (\"Readme.txt\" for more info):", 76);
  text += padded(" -xboard : put Talvik in X-/WinBoard or ICS mode.");
  text += padded(" -hash#n : use 2^n entries in two hashtables.");
  text += padded(" -easy   : Talvik is fixed in easy mode (no pondering).");
  text += padded(" -hard   : Talvik is fixed in hard mode (pondering).");
  text += padded(" -mvnw   : enable 'move now!' feature, recommended with X-/WinBoard.");
  text += padded(" -nobk   : disable the openings book.");
  text += padded(" -crbk   : create the openings book.");
  return text;
}

// Move lines for the end-to-end tests, found once by a random walk through
// legal moves and checked by hand against the rules they exercise.

// Six pawn moves, then 100 plies without a capture or pawn move and without any position repeated.
inline constexpr const char* fiftyMoveLine =
    "e2e3 c7c5 f2f4 b7b6 c2c4 a7a6 g1e2 b8c6 d1b3 c6a7 b3c3 a8b8 c3e5 g8f6 e5d6 a7b5 e2d4 f6g4 "
    "f1e2 b5c3 d6c6 g4f2 d4b5 c3e4 c6f6 d8c7 h1g1 f2h3 e2g4 e4g5 b5d6 e8d8 g4d1 g5e4 d6b7 d8e8 "
    "d1b3 c7d6 g1f1 d6d4 b3c2 d4d3 f6g5 d3a3 g5g4 a3b3 f1f3 b3a3 c2d1 e4c3 e1f1 a3b4 d1e2 h3g1 "
    "e2d1 c3a4 b1c3 b4a5 f1f2 a5b4 g4g5 b4a5 f3g3 a5b5 f2f1 b5b4 g5f6 g1f3 f1f2 f3g1 c3d5 b8a8 "
    "f6e5 a8b8 e5c7 b4c3 d1f3 g1e2 b7a5 c3b3 f3h5 e2c3 f2f1 b8b7 f1e1 c3e4 e1f1 h8g8 h5e2 b7b8 "
    "c7a7 a4c3 g3g5 b3b4 a5c6 c3b5 g5e5 b4c3 e5f5 b5c7 a7b7 c3d4 b7a7 g8h8 a1b1 b8a8 ";

// Ends with 73. e7f7, leaving a king and a knight against a bare king; no draw comes earlier.
inline constexpr const char* bareKingsLine =
    "e2e4 e7e6 f2f3 f8d6 d1e2 d6b4 e2e3 b4f8 f1b5 a7a5 b1c3 f7f5 h2h4 a5a4 g1h3 a8a7 b5d3 d8h4 "
    "e1e2 f8b4 c3a4 h4h5 h3f4 c7c6 e3a7 g7g6 f4g6 h5h1 a7b8 h7g6 a2a3 g8e7 d3c4 b7b6 a3b4 h8h2 "
    "c4a2 h1c1 f3f4 c1d2 e2f3 d2g2 f3e3 g2h3 e3d4 h2e2 b8b6 e2c2 b6b7 d7d6 b7c6 c8d7 e4f5 c2g2 "
    "c6c4 h3f5 a2b3 f5f6 d4e3 f6h4 c4c2 g2c2 a4c3 h4h2 b3e6 c2c3 b2c3 d7e6 a1b1 g6g5 f4f5 e8d8 "
    "b1g1 h2g2 c3c4 g2g4 f5e6 g4e4 e3e4 g5g4 g1e1 d6d5 e4d3 e7f5 e1e4 d5d4 e4e3 f5g7 e3e1 g4g3 "
    "e1a1 d8c7 a1a8 g7e6 a8d8 e6d8 c4c5 c7c6 b4b5 c6c5 d3e4 c5c4 e4e5 c4b4 e5d4 b4b5 d4c3 b5a6 "
    "c3c4 a6a5 c4d5 d8e6 d5c4 g3g2 c4d3 a5a4 d3c4 e6d8 c4c5 a4a5 c5c4 d8f7 c4c5 g2g1n c5d4 f7h8 "
    "d4d3 a5a4 d3d4 g1f3 d4c5 f3d2 c5d6 d2b1 d6c6 a4a5 c6c7 b1c3 c7d7 a5b6 d7e8 c3e2 e8e7 h8f7 "
    "e7f7 ";

// Ends with 64. c2c1 (a king and three pawns against a king, 15000 against 12000): no draw.
inline constexpr const char* threePawnsLine =
    "a2a3 d7d6 f2f4 a7a6 g1f3 e7e5 a1a2 c7c6 f3g5 e8d7 g5h7 d8c7 a3a4 a8a7 a2a1 d7d8 b2b4 h8h7 "
    "f4f5 f8e7 b4b5 e7g5 b1c3 b8d7 h2h3 c7a5 b5c6 b7b5 a4b5 d8e8 a1a3 g8h6 a3a5 d7b6 c6c7 d6d5 "
    "h1h2 g5d2 e1f2 a6b5 e2e4 a7c7 d1h5 h6f5 f1b5 c7c6 e4d5 d2g5 h5h7 f7f6 a5a6 f5g3 b5c6 b6d7 "
    "a6a1 g5c1 h7d3 c1h6 c3b5 e8f7 a1d1 f6f5 d5d6 g3h5 d3b3 f7g6 f2g1 h6d2 c6d7 g6h7 b3e3 d2e3 "
    "g1f1 h5f4 d7c8 f4g6 b5d4 h7g8 d4b3 e3g5 d1c1 g5e3 b3d4 e3c1 h3h4 g8h8 f1e1 e5e4 d4f5 g6h4 "
    "e1d1 g7g6 d1c1 g6g5 c1d1 h8h7 c8b7 h7h8 b7e4 g5g4 f5h4 h8g8 e4d5 g8h7 d1d2 h7h8 d2c3 g4g3 "
    "d5g8 h8g8 h4g6 g3h2 g6f8 g8h8 c3d3 h2h1q c2c3 h8g8 d3d2 g8f8 d2c2 h1g1 c2d3 g1e1 d3c2 e1c1 "
    "c2c1 ";

// 406 plies with no mate, stalemate, draw or repeated position: the record overflows on the last.
inline constexpr const char* fullRecordLine =
    "g2g4 f7f6 e2e3 g7g6 d2d3 b8c6 f1e2 f6f5 e2f1 h7h5 g4g5 c6e5 f2f4 c7c5 f1g2 h8h6 a2a3 e5c4 "
    "d1e2 d7d5 e3e4 h6h7 c2c3 d8c7 e1f1 c4d6 g2h3 h7h8 c3c4 c7a5 c1e3 a5c7 e2f2 a7a6 f2h4 g8h6 "
    "h4f2 h8h7 f2d2 d6b5 b1c3 a6a5 f1e2 c7d8 d2c1 c8d7 e2d1 b5a7 c1b1 d8c7 h3g4 a8c8 h2h4 d7a4 "
    "d1e1 c7e5 b2b3 h7g7 e1f1 c8c7 e3c1 h6g8 f1e2 c7c8 e2f2 e5f6 e4e5 e8f7 c3e2 f6b6 a1a2 f7e6 "
    "c1b2 b6c6 f2f3 e6f7 b1e1 c6b5 g1h3 b5c6 f3g2 c8e8 e1g1 g7h7 g1h2 c6a6 h2g3 a6e6 g2f3 e6d6 "
    "g3e1 d6a6 e1f1 f8h6 h3f2 a4b5 h1h3 e8d8 e2g1 f7f8 h3h2 b5d7 f1c1 a6b6 c1e3 d8e8 b3b4 h7h8 "
    "e3e2 h8h7 d3d4 e8c8 b2a1 b6b5 f2h3 c8b8 h2h1 b8d8 a3a4 f8g7 e2c2 g7f8 c2c1 b7b6 c1e3 d8b8 "
    "e3e4 b8c8 e4d3 b5a6 a2b2 c8c6 d3c3 h7h8 f3g2 c6c8 c3c1 f8e8 c1f1 e8f7 h3f2 a7b5 g4h3 a6a8 "
    "f1c1 d7c6 h3g4 b5a3 g2f1 f7e8 b2e2 a8b7 f1g2 a3b1 e2c2 b7b8 c1d1 g8f6 g2g3 c6b7 c2a2 f6d7 "
    "g3h3 h6g7 d1c2 c8c7 h3g3 b7a8 g1f3 b1a3 h1c1 g7h6 c1g1 e7e6 g1e1 h6g7 e1b1 c7a7 g3g2 d7f6 "
    "c2c1 a3b5 c1e3 a7d7 a2d2 f6h7 f3g1 h8f8 f2h1 g7h6 a1b2 e8e7 b1c1 b8c7 c1a1 e7f7 d2f2 f8h8 "
    "g2h2 h8e8 e3b3 f7f8 f2f3 b5a3 b2c1 f8e7 b3b1 e8d8 g1e2 c7a7 h1g3 d7d6 g3h1 a8b7 f3h3 b7a6 "
    "e2g1 d8h8 h2g2 a7d7 c1e3 a3c2 b1b2 h8b8 g2h2 d7d8 a1f1 h6g7 b2b3 d8h8 b3b2 h8e8 h2g3 b8d8 "
    "e3c1 c5d4 g3f2 d6d7 h1g3 c2a3 b2c2 a6c8 g1f3 e7f8 g3h1 e8e7 f2g2 g7f6 f1f2 e7f7 c4c5 f8e8 "
    "h3g3 f7f8 c2c3 f8h8 g4h3 e8f8 c3a1 h8g8 c1b2 d7c7 a1e1 d4d3 f2c2 d8e8 e1f1 f6d8 g2f2 h7f6 "
    "b2d4 c7c6 f1e2 e8e7 e2e3 f8f7 f3h2 g8h8 f2g1 c6c7 e3e4 d3d2 e4g2 c8b7 g3g4 d2d1b g2f2 f6e4 "
    "b4b5 c7d7 d4a1 e4c3 f2g2 d1e2 g4g3 f7e8 g3e3 h8f8 c5c6 d5d4 g2f2 e7g7 e3g3 e2b5 c2c3 d8g5 "
    "c3d3 b5d3 g3g5 d7d5 h1g3 f8f7 g5g4 d5c5 g3h1 b7a8 f2g2 c5c4 h1g3 a8b7 g2d5 e8e7 g1g2 d3e4 "
    "g3e4 c4a4 a1d4 a3c4 e4d6 g7g8 d5e6 e7f8 e6g6 a4a2 g2g3 a2h2 d6f7 f8e8 d4c5 f5g4 c5a3 h2b2 "
    "g6d3 b6b5 d3c4 b2a2 c6c7 b7c6 h3g4 c6e4 c4a4 e4f3 a4c2 f3c6 a3d6 a2b2 c2e2 b2b4 f7h8 g8g7 "
    "e2f3 a5a4 f3a3 g7g8 g3h2 c6d7 a3d3 b4c4 g4e6 g8g6 d6b4 d7c6 d3f1 c6h1 f1g2 h1g2 e6g4 g6f6 "
    "b4d6 a4a3 g4d7 e8d7 e5f6 c4c6 c7c8n g2f1 h8f7 f1h3 f7g5 d7d8 h2g1 c6c7 d6e5 b5b4 g5h7 b4b3 "
    "f4f5 c7g7 h7g5 d8c8 f6g7 c8b7 g5e4 b7a8 g7g8q a8a7 ";

}  // namespace talvik::test
