// Start-up: the settings' start values, the command-line options and the tables' allocation.
#include "frontend/options.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book.h"
#include "eval/eval.h"
#include "frontend/poll.h"
#include "platform/platform.h"
#include "search/tables.h"
#include "search/threads.h"

namespace talvik {

namespace {

constexpr i32 defaultTotalTime = 3600;
constexpr i32 defaultBookEnabled = 1;

// The help screens' lines are padded with blanks to this width.
constexpr i32 screenWidth = 78;

void optionhelp(Settings* s, const char*) {
  printoptionhelp();
  s->loopAction = loopQuit;
}

void optionxboard(Settings* s, const char*) {
  s->xboardMode = 1;
  s->xboardFixed = 1;
  if (s->ponderFixed == 0) s->ponderMode = 1;
}

void optionhard(Settings* s, const char*) {
  s->ponderMode = 1;
  s->ponderFixed = 1;
}

void optioneasy(Settings* s, const char*) {
  s->ponderMode = 0;
  s->ponderFixed = 1;
}

// "hash%ld": the number stands right behind the four letters (leading blanks
// and a sign are allowed, as the format allows them). A number beyond the
// range of the setting is kept as a value no table size accepts.
void optionhash(Settings* s, const char* text) {
  const char* number = text + 4;
  char* end = nullptr;
  long bits = std::strtol(number, &end, 10);
  if (end == number) return;
  if (bits > INT_MAX) bits = INT_MAX;
  if (bits < INT_MIN) bits = INT_MIN;
  s->hashBits = static_cast<i32>(bits);
}

void optionmovenow(Settings* s, const char*) { s->inputInterrupts = -1; }

void optionnobook(Settings* s, const char*) { s->bookEnabled = 0; }

void optioncreatebook(Settings*, const char*) { createbook(); }

void optionuci(Settings* s, const char*) { s->uciMode = 1; }

struct OptionEntry {
  const char* letters;  // compared with the characters behind '-' or '/'
  void (*apply)(Settings* s, const char* text);
};

// In the order the options are tried; the first match wins. "--help" is
// the help option as other programs spell it.
constexpr OptionEntry optionTable[] = {
    {"?", optionhelp},          {"help", optionhelp},    {"-help", optionhelp},
    {"xboa", optionxboard},     {"hard", optionhard},    {"easy", optioneasy},
    {"hash", optionhash},       {"mvnw", optionmovenow}, {"nobk", optionnobook},
    {"crbk", optioncreatebook}, {"uci", optionuci},
};

void applyoption(Settings* s, const char* text) {
  for (const OptionEntry& entry : optionTable) {
    if (std::strncmp(text, entry.letters, std::strlen(entry.letters)) == 0) {
      entry.apply(s, text);
      return;
    }
  }
}

void printpadded(const char* line, i32 width) { std::printf("%-*s\n", width, line); }

constexpr const char* optionHelpLines[] = {
    " -xboard : put Talvik in X-/WinBoard or ICS mode.",
    " -hash#n : use 2^n entries in two hashtables.",
    " -easy   : Talvik is fixed in easy mode (no pondering).",
    " -hard   : Talvik is fixed in hard mode (pondering).",
    " -mvnw   : enable 'move now!' feature, recommended with X-/WinBoard.",
    " -nobk   : disable the openings book.",
    " -crbk   : create the openings book.",
};

// The first line of the option screen is two blanks shorter than the rest.
constexpr i32 optionHeadWidth = 76;

}  // namespace

void startsettings(Settings* s) {
  s->totalTime = defaultTotalTime;
  s->bonusTime = 0;
  s->depthSetting = defaultDepthSetting;
  s->quiescenceDepth = defaultQuiescenceDepth;
  s->movesPerSession = 0;
  s->loopAction = loopRead;
  s->xboardMode = 0;
  s->ponderMode = 0;
  s->inputInterrupts = 0;
  s->xboardFixed = 0;
  s->ponderFixed = 0;
  s->bookEnabled = defaultBookEnabled;
  s->hashBits = defaultHashBits;
  s->uciMode = 0;
  s->threads = 1;
}

void startprogram(Settings* s) {
  initkeys();
  fillmaterialtable();
  locatebookbesideprogram();
  searchControl.poll = pollinput;
  startsettings(s);
}

// -threads N: the number is the next argument. A number outside 1..64 is
// taken as the nearest of those; anything else is refused.
void optionthreads(Settings* s, const char* value) {
  char* end = nullptr;
  const long n = value != nullptr ? std::strtol(value, &end, 10) : 0;
  if (value == nullptr || end == value || *end != '\0') {
    std::printf("Error (-threads needs a number of threads, 1 to %ld): initialisation\n",
                static_cast<long>(maxSearchThreads));
    return;
  }
  s->threads = static_cast<i32>(n < 1 ? 1 : n > maxSearchThreads ? maxSearchThreads : n);
}

void scanoptions(Settings* s, int argc, const char* const* argv) {
  for (int i = 1; i < argc; i++) {
    const char* argument = argv[i];
    if (argument[0] != '-' && argument[0] != '/') continue;
    if (std::strcmp(argument + 1, "threads") == 0) {
      optionthreads(s, i + 1 < argc ? argv[++i] : nullptr);
    } else {
      applyoption(s, argument + 1);
    }
  }
}

void finishoptions(Settings* s) {
  s->flipView = 0;
  s->showPv = 0;
  if (s->inputInterrupts != -1) s->inputInterrupts = s->ponderMode;
}

bool versionrequested(int argc, const char* const* argv) {
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--version") == 0) return true;
  }
  return false;
}

void printversionline() { std::printf("%s %s\n", programName, versionString); }

void printauthorline() {
  std::printf("%s %s, a console chess program by the Talvik developers\n", programName,
              versionString);
}

void printoptionhelp() {
  std::printf("\n");
  printauthorline();
  std::printf("Questions and reports: see the file \"Readme.txt\" that comes with Talvik\n");
  printpadded("", screenWidth);
  printpadded("Command line options (\"Readme.txt\" for more info):", optionHeadWidth);
  for (const char* line : optionHelpLines) printpadded(line, screenWidth);
}

void startsearchthreads(Settings* s) { s->threads = setsearchthreads(s->threads); }

void allocatesearchtables(Settings* s) {
  if (allocatetables(&transpositionTables, s->hashBits, physicalmemory()) == 0) {
    std::printf("Error (not enough memory for hashtables): initialisation\n");
    s->loopAction = loopFail;
  }
  // The history table is part of the program's static data: it cannot fail.
}

void releasesearchtables() {
  setsearchthreads(1);
  releasetables(&transpositionTables);
}

}  // namespace talvik
