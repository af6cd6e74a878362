// The Auto232 exchange: the toggle, the wait for the opponent's file and the
// file every move played is written to.
#include "frontend/auto232.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/commands.h"
#include "frontend/input.h"
#include "frontend/poll.h"
#include "frontend/savedgame.h"
#include "platform/platform.h"
#include "position/gamefile.h"

namespace talvik {

namespace {

static_assert(fileWordSize == inputWordSize, "a file word fills the word buffer exactly");

constexpr i32 promotionPlace = 4;  // of the five-character coordinate text

char uppercase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void printinterrupted() { std::printf("interrupted\nAuto232 Mode is off\n"); }

// The most of the opponent's file a look reads: a move word and any blanks
// before it fit many times over.
constexpr long opponentFileLimit = 4096;

// A word that runs to the end of the file may be the first part of one the
// opponent is still writing: it is taken once the file's size has stayed
// the same over this many pauses (a second), well past the half second a
// program writing its move in pieces has been seen to leave between them.
constexpr i32 settledLooks = 5;

// What a look reads of the opponent's file, and what the looks have seen of
// a word without its end: the file's size, and how many looks in a row have
// found it so.
struct OpponentFile {
  char text[opponentFileLimit];
  long long size;
  i32 looks;
};
OpponentFile opponentFile;

void forgetword() {
  opponentFile.size = -1;
  opponentFile.looks = 0;
}

// The first word of the text, and whether it is complete: something (a line
// end, a blank) follows it, or the text goes on past what was read.
bool firstword(char* text, size_t length, bool cut, char* word, bool* complete) {
  std::FILE* in = fmemopen(text, length, "r");
  if (in == nullptr) return false;
  const bool got = readfileword(in, word);
  *complete = cut || !std::feof(in);
  std::fclose(in);
  return got;
}

// The first word of the opponent's file, when the file is there and holds a
// complete one. A file that holds no word yet, or only the first letters of
// one that its last looks saw grow, is left alone: the opponent may have
// created it and not yet written all of its move. Only a regular file is
// read: a pipe or a device of that name would block the wait or never end.
bool takeword(char* word) {
  OpponentFile& file = opponentFile;
  std::FILE* in = openregularfile(auto232InputFile);
  if (in == nullptr) {
    forgetword();
    return false;
  }
  const size_t length = std::fread(file.text, 1, sizeof file.text, in);
  const long long size = filesize(in);
  std::fclose(in);
  bool complete = false;
  if (length == 0 || !firstword(file.text, length, length == sizeof file.text, word, &complete)) {
    forgetword();
    return false;
  }
  if (complete) return true;
  if (size != file.size) {
    file.size = size;
    file.looks = 0;
    return false;
  }
  file.looks++;
  return file.looks >= settledLooks;
}

// Waits for a word in the opponent's file, a dot per pause; false when
// Auto232 mode was switched off (by the interrupt signal) before the word
// could be used.
bool waitformoveword(char* word) {
  std::printf("waiting for the input in \"%s\":", auto232InputFile);
  forgetword();
  for (;;) {
    if (takeword(word)) return auto232Mode != 0;
    std::putchar('.');
    std::fflush(stdout);
    auto232pause();
    if (!auto232Mode) return false;
  }
}

// The same word must not be read again: with a file that stays, the mode
// ends as its toggle ends it.
void leaveauto232() {
  auto232Mode = 0;
  if (!settings.xboardMode) std::printf("Auto232 Mode is off\n");
}

}  // namespace

i32 writemoveline(std::FILE* out, const char* moveText, i32 ply) {
  if (ply % 2 == 1) std::fputc('\t', out);
  std::fprintf(out, "%c%c-%c%c", moveText[0], moveText[1], moveText[2], moveText[3]);
  const char promotion = moveText[promotionPlace];
  if (promotion != ' ') std::fprintf(out, "/%c", uppercase(promotion));
  std::fprintf(out, "\r\n");
  return std::ferror(out) ? 0 : 1;
}

void auto232pause() {
  long left = auto232PauseNanoseconds;
  while (sleepinterrupted(&left)) {
    if (!auto232Mode) return;
  }
}

void commandauto232() {
  auto232Mode = !auto232Mode;
  if (settings.xboardMode) return;
  if (auto232Mode) {
    std::printf("Auto232 Mode is on\n");
    std::printf("%s's output goes into \"%s\" and input in \"%s\"\n", programName,
                auto232OutputFile, auto232InputFile);
  } else {
    std::printf("Auto232 Mode is off\n");
  }
}

void auto232readword(char* word) {
  if (!waitformoveword(word)) {
    std::memset(word, 0, inputWordSize);
    printinterrupted();
    return;
  }
  std::printf("ok\n");
  if (std::remove(auto232InputFile) != 0) {
    std::printf("Error (remove(\"%s\")): auto232\n", auto232InputFile);
    leaveauto232();
  }
}

void auto232writemove() {
  auto232pause();
  // A pipe of that name that nobody reads is refused, not waited on.
  std::FILE* out = openforwriting(auto232OutputFile);
  if (out == nullptr) {
    std::printf("Error (fopen(\"%s\", \"wt\")): auto232\n", auto232OutputFile);
    return;
  }
  const bool written = writemoveline(out, game.moveText, game.gamePlies) == 1;
  if (std::fclose(out) != 0 || !written) {
    std::printf("Error (fwrite(\"%s\")): auto232\n", auto232OutputFile);
  }
}

}  // namespace talvik
