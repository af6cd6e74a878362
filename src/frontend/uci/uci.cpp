#include "frontend/uci/uci.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frontend/input.h"
#include "frontend/uci/ucilines.h"
#include "frontend/uci/ucitime.h"
#include "platform/platform.h"

namespace talvik {

UciState uciState;

namespace {

// Unknown words are quoted up to this length.
constexpr i32 quotedWordLimit = 60;

bool isblank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

void printidentity() {
  const char* number = std::strchr(versionString, ' ');
  std::printf("id name %s %s\n", programName, number != nullptr ? number + 1 : versionString);
  std::printf("id author the %s developers\n", programName);
  printucioptions();
  std::printf("uciok\n");
}

// The settings and the control record as UCI mode uses them: the search
// reports each iteration for its info line, no pondering of the program's own, the
// millisecond clock and the line-reading poll routine.
void startucimode() {
  settings.uciMode = 1;
  settings.showPv = 0;
  settings.ponderMode = 0;
  settings.inputInterrupts = 0;
  searchControl.poll = ucipoll;
  searchControl.clock = monotonicmillis;
  searchControl.report = ucireport;
  searchControl.rootmove = ucirootmove;
  uciState = UciState{};
  uciState.pollGap = uciFirstPollGapMs;
  uciState.moveOverhead = uciDefaultOverheadMs;
  uciState.multiPv = 1;
  uciState.elo = uciMaxElo;
  startucilines(inputReader.descriptor);
  newucigame();
}

// One command line; false when the program is to end.
bool runline(const char* line) {
  UciWords words = {line};
  const UciWord command = nextuciword(&words);
  if (command.length == 0) return true;
  if (wordis(command, "uci")) {
    printidentity();
  } else if (wordis(command, "isready")) {
    std::printf("readyok\n");
  } else if (wordis(command, "ucinewgame")) {
    newucigame();
  } else if (wordis(command, "position")) {
    ucicommandposition(&words);
  } else if (wordis(command, "go")) {
    ucicommandgo(&words);
  } else if (wordis(command, "setoption")) {
    ucicommandsetoption(&words);
  } else if (wordis(command, "quit")) {
    return false;
  } else if (wordis(command, "stop") || wordis(command, "ponderhit") || wordis(command, "debug") ||
             wordis(command, "register")) {
    // Nothing to stop or to hit outside a search; debug and register need
    // nothing from this program.
  } else if (wordis(command, uciDroppedLine)) {
    ucinote("line longer than %ld characters ignored", static_cast<long>(uciLineCapacity - 1));
  } else {
    ucinote("unknown command: %.*s",
            command.length < quotedWordLimit ? command.length : quotedWordLimit, command.text);
  }
  std::fflush(stdout);
  return true;
}

}  // namespace

UciWord nextuciword(UciWords* words) {
  const char* c = words->next;
  while (isblank(*c)) c++;
  const char* start = c;
  while (*c != '\0' && !isblank(*c)) c++;
  words->next = c;
  return {start, static_cast<i32>(c - start)};
}

bool wordis(const UciWord& word, const char* text) {
  const size_t length = std::strlen(text);
  return static_cast<size_t>(word.length) == length && std::strncmp(word.text, text, length) == 0;
}

bool wordnumber(const UciWord& word, std::int64_t* value, bool* overflowed) {
  i32 i = 0;
  const bool negative = word.length > 0 && word.text[0] == '-';
  if (word.length > 0 && (word.text[0] == '-' || word.text[0] == '+')) i = 1;
  if (i >= word.length) return false;
  // The digits are added towards the number's sign, so that the lowest
  // value fits as well as the highest; past either end the number stays there.
  const std::int64_t limit = negative ? INT64_MIN : INT64_MAX;
  std::int64_t result = 0;
  *overflowed = false;
  for (; i < word.length; i++) {
    const char c = word.text[i];
    if (c < '0' || c > '9') return false;
    const std::int64_t digit = negative ? -(c - '0') : c - '0';
    if (negative ? result < (INT64_MIN - digit) / 10 : result > (INT64_MAX - digit) / 10) {
      *overflowed = true;
      result = limit;
    } else if (!*overflowed) {
      result = result * 10 + digit;
    }
  }
  *value = result;
  return true;
}

void ucinote(const char* format, ...) {
  std::printf("info string ");
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::printf("\n");
  std::fflush(stdout);
}

i32 runuci(bool greeted) {
  startucimode();
  if (greeted) printidentity();
  std::fflush(stdout);
  static char line[uciLineCapacity + 1];
  while (readuciline(line)) {
    if (!runline(line)) break;
  }
  std::fflush(stdout);
  return loopQuit;
}

}  // namespace talvik
