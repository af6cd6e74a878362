// UCI mode's options: Hash, Ponder, OwnBook, Clear Hash, Move Overhead and
// the strength limit.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "frontend/uci/uci.h"
#include "frontend/uci/ucitime.h"
#include "platform/platform.h"
#include "search/tables.h"
#include "search/threads.h"

namespace talvik {

namespace {

// Hash is given in MB for both tables together; the tables take the
// largest size of the -hash rule (2^n entries of 24 bytes each) that fits.
constexpr std::int64_t bytesPerMegabyte = 1 << 20;
constexpr std::int64_t bytesPerEntryPair = 2 * static_cast<std::int64_t>(sizeof(TableEntry));
constexpr std::int64_t minHashMegabytes = 1;
constexpr std::int64_t maxHashMegabytes = 1024;
constexpr i32 nameSize = 64;
constexpr std::int64_t minThreads = 1;
constexpr std::int64_t uciMaxMultiPv = 64;
constexpr i32 quotedLimit = 40;

i32 hashbitsfor(std::int64_t megabytes) {
  i32 bits = 0;
  while ((bytesPerEntryPair << (bits + 1)) <= megabytes * bytesPerMegabyte) bits++;
  return bits;
}

std::int64_t megabytesof(i32 bits) { return (bytesPerEntryPair << bits) / bytesPerMegabyte; }

// The words between name and value, joined by single blanks.
void readname(UciWords* words, char* name, UciWord* value) {
  name[0] = '\0';
  *value = UciWord{"", 0};
  for (UciWord word = nextuciword(words); word.length > 0; word = nextuciword(words)) {
    if (wordis(word, "value")) {
      // The value is the rest of the line, as names and values may hold blanks.
      const UciWord first = nextuciword(words);
      const char* end = first.text + std::strlen(first.text);
      while (end > first.text && std::isspace(static_cast<unsigned char>(end[-1]))) end--;
      *value = UciWord{first.text, static_cast<i32>(end - first.text)};
      return;
    }
    const size_t used = std::strlen(name);
    std::snprintf(name + used, nameSize - used, "%s%.*s", used > 0 ? " " : "", word.length,
                  word.text);
  }
}

bool nameis(const char* name, const char* option) { return strcasecmp(name, option) == 0; }

// true/false of a check option, in any case; false (with a note) for
// anything else.
bool readcheck(const char* option, const UciWord& value, i32* setting) {
  if (value.length == 4 && strncasecmp(value.text, "true", 4) == 0) {
    *setting = 1;
  } else if (value.length == 5 && strncasecmp(value.text, "false", 5) == 0) {
    *setting = 0;
  } else {
    ucinote("setoption: %s takes true or false, not \"%.*s\"", option,
            value.length < quotedLimit ? value.length : quotedLimit, value.text);
    return false;
  }
  return true;
}

// The number of a spin option, kept within low..high with a note when it
// had to be; false (with a note naming what it takes) when it is none.
bool readspin(const char* option, const char* unit, const UciWord& value, std::int64_t low,
              std::int64_t high, std::int64_t* number) {
  bool overflowed = false;
  const int shown = value.length < quotedLimit ? value.length : quotedLimit;
  if (!wordnumber(value, number, &overflowed)) {
    ucinote("setoption: %s takes a number%s, not \"%.*s\"", option, unit, shown, value.text);
    return false;
  }
  // A number beyond 64 bits has saturated on its side, which is out of range.
  if (*number < low || *number > high) {
    const std::int64_t kept = *number < low ? low : high;
    ucinote("setoption: %s %.*s out of range %lld..%lld; set to %lld", option, shown, value.text,
            static_cast<long long>(low), static_cast<long long>(high),
            static_cast<long long>(kept));
    *number = kept;
  }
  return true;
}

void sethash(const UciWord& value) {
  std::int64_t megabytes = 0;
  if (!readspin("Hash", " of MB", value, minHashMegabytes, maxHashMegabytes, &megabytes)) return;
  const i32 bits = hashbitsfor(megabytes);
  const i32 oldBits = transpositionTables.hashBits;
  if (bits == oldBits) return;
  releasetables(&transpositionTables);
  if (allocatetables(&transpositionTables, bits, physicalmemory()) != 0) {
    settings.hashBits = bits;
  } else {
    ucinote("setoption: not enough memory for Hash %lld; %lld MB kept",
            static_cast<long long>(megabytes), static_cast<long long>(megabytesof(oldBits)));
    allocatetables(&transpositionTables, oldBits, physicalmemory());
  }
  flushtables();
}

// Threads between searches: the helper threads start or end at once.
void setthreads(const UciWord& value) {
  std::int64_t threads = 0;
  if (!readspin("Threads", "", value, minThreads, maxSearchThreads, &threads)) return;
  settings.threads = setsearchthreads(static_cast<i32>(threads));
}

}  // namespace

void printucioptions() {
  std::printf("option name Hash type spin default %lld min %lld max %lld\n",
              static_cast<long long>(megabytesof(defaultHashBits)),
              static_cast<long long>(minHashMegabytes), static_cast<long long>(maxHashMegabytes));
  std::printf("option name Ponder type check default false\n");
  std::printf("option name OwnBook type check default true\n");
  std::printf("option name Clear Hash type button\n");
  std::printf("option name Threads type spin default 1 min %lld max %lld\n",
              static_cast<long long>(minThreads), static_cast<long long>(maxSearchThreads));
  std::printf("option name Move Overhead type spin default %lld min %lld max %lld\n",
              static_cast<long long>(uciDefaultOverheadMs),
              static_cast<long long>(uciMinOverheadMs), static_cast<long long>(uciMaxOverheadMs));
  std::printf("option name MultiPV type spin default 1 min 1 max %lld\n",
              static_cast<long long>(uciMaxMultiPv));
  std::printf("option name UCI_LimitStrength type check default false\n");
  std::printf("option name UCI_Elo type spin default %lld min %lld max %lld\n",
              static_cast<long long>(uciMaxElo), static_cast<long long>(uciMinElo),
              static_cast<long long>(uciMaxElo));
}

void ucicommandsetoption(UciWords* words) {
  const UciWord first = nextuciword(words);
  if (!wordis(first, "name")) {
    ucinote("setoption: name expected");
    return;
  }
  char name[nameSize];
  UciWord value;
  readname(words, name, &value);
  if (nameis(name, "Hash")) {
    sethash(value);
  } else if (nameis(name, "Ponder")) {
    readcheck("Ponder", value, &uciState.ponderOption);
  } else if (nameis(name, "OwnBook")) {
    readcheck("OwnBook", value, &settings.bookEnabled);
  } else if (nameis(name, "Threads")) {
    setthreads(value);
  } else if (nameis(name, "Clear Hash")) {
    flushtables();
  } else if (nameis(name, "MultiPV")) {
    std::int64_t lines = 0;
    if (readspin("MultiPV", "", value, 1, uciMaxMultiPv, &lines))
      uciState.multiPv = static_cast<i32>(lines);
  } else if (nameis(name, "UCI_LimitStrength")) {
    readcheck("UCI_LimitStrength", value, &uciState.limitStrength);
  } else if (nameis(name, "UCI_Elo")) {
    std::int64_t elo = 0;
    if (readspin("UCI_Elo", "", value, uciMinElo, uciMaxElo, &elo))
      uciState.elo = static_cast<i32>(elo);
  } else if (nameis(name, "Move Overhead")) {
    std::int64_t overhead = 0;
    if (readspin("Move Overhead", "", value, uciMinOverheadMs, uciMaxOverheadMs, &overhead)) {
      uciState.moveOverhead = static_cast<i32>(overhead);
    }
  } else {
    ucinote("setoption: unknown option \"%s\"", name);
  }
}

}  // namespace talvik
