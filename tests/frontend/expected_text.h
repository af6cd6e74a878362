// Expected console texts, built the way a reader of the program's output
// would write them down: the banner, board diagrams and the help screens.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace talvik::test {

// Returns fixed pieces of text that tests join with + and compare character by character, so
// blanks and line breaks are part of the contract. padded() fills up lines for the two help
// screens, which share authorlines() as their head; diagram() draws a board from eight strings;
// and HelpValues carries the settings that helpscreen() prints. The functions are inline because
// more than one test source includes this header.
inline std::string bannertext() { return "Talvik Version 4.14\nnew game\n"; }

// Pads a line with blanks to the given width and ends it.
inline std::string padded(const std::string& line, size_t width = 78) {
  std::string text = line;
  // A line that is already long enough stays uncut. The line break is not counted in the width, so
  // an empty line gives 78 blanks and then the break.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text + "\n";
}

// A diagram from eight rows of eight characters, rank 8 first, files a to h:
// "PNBRQK" White, "pnbrqk" Black, '-' empty. View 1 from White's side, -1
// from Black's.
inline std::string diagram(const std::vector<std::string>& ranks, int view = 1) {
  const std::string whiteLetters = "PNBRQK";
  // Runs parallel to whiteLetters: the index found there picks the drawn sign here. Only the pawn
  // differs, '@' for White and '*' for Black below.
  const std::string drawnWhite = "@NBRQK";
  const std::string blackLetters = "pnbrqk";
  const std::string drawnBlack = "*nbrqk";
  const std::string letters = view == 1 ? "\n     a   b   c   d   e   f   g   h"
                                        : "\n     h   g   f   e   d   c   b   a";
  const std::string rule = "\n   +---+---+---+---+---+---+---+---+";
  std::string text = letters;
  for (int row = 0; row < 8; row++) {
    // The top row is rank index 7 in White's view and 0 in Black's; the files are turned in the
    // same way further down.
    const int rank = view == 1 ? 7 - row : row;  // 0 is rank 1
    text += rule + "\n " + std::to_string(rank + 1) + " |";
    for (int column = 0; column < 8; column++) {
      const int file = view == 1 ? column : 7 - column;
      // The rows are stored with rank 8 first, so rank index 0 is found in ranks[7], whatever the
      // view. There must be eight rows of at least eight characters.
      const char c = ranks[7 - rank][file];
      // a1 is 0 + 0, even and dark; h1 is 7 + 0, odd and light. The sum uses board coordinates, so
      // turning the view does not change a square's colour.
      const bool dark = (file + rank) % 2 == 0;
      std::string square;
      if (c == '-') {
        square = dark ? " ." : "  ";
      } else {
        const size_t w = whiteLetters.find(c);
        // A letter not found among White's is taken as Black's, so the rows may contain only the
        // twelve piece letters and '-'.
        const char drawn = w != std::string::npos ? drawnWhite[w] : drawnBlack[blackLetters.find(c)];
        // The first character must be made a string, since adding two chars would give a number.
        square = std::string(1, dark ? '.' : ' ') + drawn;
      }
      text += square + " |";
    }
    text += " " + std::to_string(rank + 1);
  }
  return text + rule + letters + "\n";
}

inline const std::vector<std::string> startRanks = {
    "rnbqkbnr", "pppppppp", "--------", "--------",
    "--------", "--------", "PPPPPPPP", "RNBQKBNR",
};

inline std::string authorlines() {
  return "\nTalvik Version 4.14, a console chess program by the Talvik developers\n";
}

struct HelpValues {
  // The defaults are the values the program starts with, so a test names only what it changed.
  // ponder can also be -1, for suspended pondering.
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
  // Lines with a value carry their trailing blanks in the format and do not pass through padded().
  // The blanks suit one-digit values; -1 makes its line one character longer.
  std::snprintf(line, sizeof line, " |st(op):   =%d disable computer           |lo(ad):    load a .pgn/.fen game   \n", v.stop);
  text += line;
  text += padded(" |rem(ove): take n plies back             |sa(ve):    save the game in .pgn");
  text += padded(" |rep(lay): replay n moves from beginning |qu(it):    exit the program");
  text += padded(" |n/p:      replay next/previous 1/2-move |edi(t):    edit a position");
  std::snprintf(line, sizeof line, " |ev(al):   display the board and give    |in(verse): =%d flip the view in eval\n", v.flip);
  text += line;
  std::snprintf(line, sizeof line, " |          an evaluation                 |hard/easy: =%d pondering            \n", v.ponder);
  text += line;
  // %2d keeps the columns in place: depth 3 and quiescence 6 are printed as "= 3, 6".
  std::snprintf(line, sizeof line, " |se(t):    =%2d,%2d modify search depth    |pv:        =%d Principal Variation  \n", v.depth, v.quiescence, v.pv);
  text += line;
  std::snprintf(line, sizeof line, " |le(vel):  =%2d,%2d,%2d modify time control |au(to232): =%d Auto232 Mode         \n", v.moves, v.minutes, v.bonus, v.auto232);
  text += line;
  std::snprintf(line, sizeof line, " |fl(ush):  clear Transpositions, Evalu-  |wb(oard):  =%d X-/WinBoard Mode     \n", v.xboard);
  text += line;
  text += padded(" |          ations and History Tables     |sw(itch), wh(ite), bl(ack) & ti(me)");
  text += padded(" |hel(p):   show this summary             | are reserved for X-/WinBoard & ICS");
  return text;
}

inline std::string optionhelpscreen() {
  std::string text = authorlines();
  text += "Questions and reports: see the file \"Readme.txt\" that comes with Talvik\n";
  text += padded("");
  // Filled to 76 and not to 78 like its neighbours; an exact comparison depends on it.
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

}  // namespace talvik::test
