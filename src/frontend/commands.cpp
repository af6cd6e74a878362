// The command chain and the commands that need no file: each word matched by its first letters.
#include "frontend/commands.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "frontend/clock.h"
#include "frontend/display.h"
#include "frontend/input.h"
#include "frontend/options.h"
#include "frontend/record.h"
#include "search/tables.h"

namespace talvik {

namespace {

// Makes the program play the side to move: with White (1) to move, the opponent becomes -1.
// Through loopMove the command loop then has the move made; nothing is searched here.
void commandgo() {
  settings.ponderCredit = 0;
  settings.loopAction = loopMove;
  settings.opponentSide = -game.sideToMove;
}

void commandswitch() {
  // Plies become a move number: 0 and 1 plies played both give 1, 2 plies give 2.
  std::printf("%3ld. switch\n", static_cast<long>((game.gamePlies + 2) / 2));
  commandgo();
}

// wh(ite) and bl(ack) alike: the program takes the side that is not to move.
void commandside() {
  // Only 1 turns into -1, so pondering switched off (0) stays off; commandhard sets -1 back to 1.
  if (settings.ponderMode == 1) settings.ponderMode = -1;
  // Unlike commandgo this leaves loopAction alone, so taking a side does not by itself start a
  // move.
  settings.opponentSide = game.sideToMove;
  settings.ponderCredit = 0;
}

// Only a request: the game is untouched until the command loop acts on loopAction.
void commandnew() { settings.loopAction = loopNewGame; }

void commandquit() { settings.loopAction = loopQuit; }

void commandinverse() {
  settings.flipView = !settings.flipView;
  if (!settings.xboardMode) std::printf("flip view\n");
}

void commandflush() {
  flushtables();
  if (!settings.xboardMode) std::printf("tables cleared\n");
  settings.ponderCredit = 0;
}

void commandstop() {
  printstopcomputer();
  settings.opponentSide = 0;
  settings.ponderCredit = 0;
}

// The rest of the line is dropped first, as its words would otherwise be read as moves or
// commands. Afterwards the program plays neither side.
void commandresult() {
  skiprestofline();
  settings.opponentSide = 0;
  settings.ponderCredit = 0;
}

void commandwboard() {
  if (settings.xboardFixed) return;
  settings.xboardMode = !settings.xboardMode;
  // Printed in both modes, so switching to quiet mode is confirmed too.
  std::printf("X-/WinBoard Mode is %s\n",
              settings.xboardMode ? "on (=quiet mode)" : "off (=verbose mode)");
}

// A toggle for the console only; post and nopost set showPv outright and work in either mode.
void commandpv() {
  if (settings.xboardMode) return;
  settings.showPv = !settings.showPv;
  std::printf("Principal Variation is %s\n", settings.showPv ? "on (this need some CPU extra time)"
                                                             : "off (so is Talvik faster)");
}

void commandpost() { settings.showPv = 1; }

void commandnopost() { settings.showPv = 0; }

void commandhard() {
  // With pondering fixed at the start, hard passes only to turn -1 back into 1; a fixed 0 or 1 is
  // left as it is.
  if (settings.ponderFixed && settings.ponderMode != -1) return;
  settings.ponderMode = 1;
  // A pending 'move now' (-1) must survive the change, here and in commandeasy.
  if (settings.inputInterrupts != -1) settings.inputInterrupts = 1;
  if (!settings.xboardMode)
    std::printf("pondering is on (Talvik thinks while you have to play)\n");
  // As in commandside, the side to move becomes the opponent's; commandeasy leaves the sides
  // alone.
  settings.opponentSide = game.sideToMove;
  settings.ponderCredit = 0;
}

void commandeasy() {
  if (settings.ponderFixed) return;
  settings.ponderMode = 0;
  if (settings.inputInterrupts != -1) settings.inputInterrupts = 0;
  if (!settings.xboardMode) {
    std::printf("pondering is off (Talvik thinks only when he has to play)\n");
  }
  settings.ponderCredit = 0;
}

struct CommandEntry {
  const char* letters;  // the first letters of the word
  // Needed for one-letter commands: "n" is tried before "new" and "nopost" and would otherwise
  // swallow both, as "p" would "pv" and "post".
  bool whole;           // the word must end behind them
  // Gets no arguments; a command that needs some takes them from the word reader itself, as
  // setdialogue does.
  void (*run)();
};

// In the order the words are tried; the first match wins.
constexpr CommandEntry commandChain[] = {
    {"rep", false, commandreplay}, {"rem", false, commandremove},   {"n", true, commandnext},
    {"p", true, commandprevious},  {"un", false, commandprevious},  {"go", false, commandgo},
    {"sw", false, commandswitch},  {"wh", false, commandside},      {"bl", false, commandside},
    {"new", false, commandnew},    {"qu", false, commandquit},      {"in", false, commandinverse},
    {"ev", false, commandeval},    {"edi", false, commandedit},     {"se", false, setdialogue},
    {"le", false, leveldialogue},  {"ti", false, timecommand},      {"ot", false, otimcommand},
    {"lo", false, commandload},    {"sa", false, commandsave},      {"fl", false, commandflush},
    {"st", false, commandstop},    {"fo", false, commandstop},      {"res", false, commandresult},
    {"au", false, commandauto232}, {"wb", false, commandwboard},    {"pv", false, commandpv},
    {"po", false, commandpost},    {"no", false, commandnopost},    {"hard", false, commandhard},
    {"easy", false, commandeasy},  {"hel", false, printhelpscreen},
};

// Case counts, and a word shorter than the letters fails: "re" matches none of "rep", "rem" and
// "res". Reading word[length] stays inside the word, since the letters before it have matched and
// the terminator comes there at the latest.
bool matches(const CommandEntry& entry, const char* word) {
  const size_t length = std::strlen(entry.letters);
  if (std::strncmp(word, entry.letters, length) != 0) return false;
  return !entry.whole || word[length] == '\0';
}

// Fixed lines are padded to this width; the value lines in printhelpscreen carry their own blanks
// to reach it, so a changed text there needs its blanks recounted.
constexpr i32 helpWidth = 78;

// The help screen's lines that carry no values, before the first value line.
constexpr const char* helpHead[] = {
    "  Commands:",
    "  =========",
    " |To move:",
    "  a) short algebraic: e4 (Pawn), Ne2 (Knight), Nbc3 (Knight in b-column),",
    "     o-o/o-o-o (castle), a8=Q (promote)",
    "  b) standard algebraic: e2e4, g1e2, b1c3, e1g1, e1c1, a7a8q",
    " |go:       launch computer for this side |new:       new game",
};

constexpr const char* helpMiddle[] = {
    " |rem(ove): take n plies back             |sa(ve):    save the game in .pgn",
    " |rep(lay): replay n moves from beginning |qu(it):    exit the program",
    " |n/p:      replay next/previous 1/2-move |edi(t):    edit a position",
};

// The first line continues the fl(ush) entry, whose "Evalu-" ends the value line printed just
// before, so the two must stay together.
constexpr const char* helpTail[] = {
    " |          ations and History Tables     |sw(itch), wh(ite), bl(ack) & ti(me)",
    " |hel(p):   show this summary             | are reserved for X-/WinBoard & ICS",
};

void printlines(const char* const* lines, size_t count) {
  for (size_t i = 0; i < count; i++) std::printf("%-*s\n", helpWidth, lines[i]);
}

}  // namespace

void printhelpscreen() {
  const Settings& s = settings;
  std::printf("\n");
  printauthorline();
  printlines(helpHead, std::size(helpHead));
  // Shows 1 while the program plays neither side.
  std::printf(" |st(op):   =%ld disable computer           |lo(ad):    load a .pgn/.fen game   \n",
              static_cast<long>(s.opponentSide == 0 ? 1 : 0));
  printlines(helpMiddle, std::size(helpMiddle));
  std::printf(" |ev(al):   display the board and give    |in(verse): =%ld flip the view in eval\n",
              static_cast<long>(s.flipView));
  std::printf(" |          an evaluation                 |hard/easy: =%ld pondering            \n",
              static_cast<long>(s.ponderMode));
  // Depths are stored in eighths of a ply and shown in whole plies, the unit se(t) reads.
  std::printf(
      " |se(t):    =%2ld,%2ld modify search depth    |pv:        =%ld Principal Variation  \n",
      static_cast<long>(s.depthSetting / onePly), static_cast<long>(s.quiescenceDepth / onePly),
      static_cast<long>(s.showPv));
  // Whole minutes, rounded down: a total time of 90 seconds shows as 1.
  std::printf(
      " |le(vel):  =%2ld,%2ld,%2ld modify time control |au(to232): =%ld Auto232 Mode         \n",
      static_cast<long>(s.movesPerSession), static_cast<long>(s.totalTime / 60),
      static_cast<long>(s.bonusTime), static_cast<long>(auto232Mode));
  std::printf(" |fl(ush):  clear Transpositions, Evalu-  |wb(oard):  =%ld X-/WinBoard Mode     \n",
              static_cast<long>(s.xboardMode));
  printlines(helpTail, std::size(helpTail));
}

// Tries the table from the top and stops at the first match, so a new entry must stand before any
// shorter prefix that would catch its word. An unknown word is reported in quiet mode too, and
// changes no setting.
void runcommand(const char* word) {
  for (const CommandEntry& entry : commandChain) {
    if (matches(entry, word)) {
      entry.run();
      return;
    }
  }
  std::printf("Error (unknown command): %s\n", word);
}

}  // namespace talvik
