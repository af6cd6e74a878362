#include "frontend/uci/ucilines.h"

#include <cstring>

#include "frontend/input.h"
#include "platform/platform.h"

namespace talvik {

UciLines uciLines;

namespace {

// The dropped line's mark as it stands in the buffer.
constexpr char droppedMark[] = {'\x01', '\n'};

i32 findnewline(i32 from) {
  const UciLines& in = uciLines;
  const void* found = std::memchr(in.buffer + from, '\n', static_cast<size_t>(in.used - from));
  return found == nullptr ? -1 : static_cast<i32>(static_cast<const char*>(found) - in.buffer);
}

// Bytes [from, to) as a line without its line end (and a carriage return
// before it).
void copyline(i32 from, i32 to, char* line) {
  i32 length = to - from;
  if (length > 0 && uciLines.buffer[to - 1] == '\r') length--;
  std::memcpy(line, uciLines.buffer + from, static_cast<size_t>(length));
  line[length] = '\0';
}

void removebytes(i32 from, i32 count) {
  UciLines& in = uciLines;
  std::memmove(in.buffer + from, in.buffer + from + count,
               static_cast<size_t>(in.used - from - count));
  in.used -= count;
}

// A full buffer without a line end behind the kept lines holds the start of
// an overlong line: it gives way to the mark, and the rest is dropped as it
// arrives.
void dropoverlong() {
  UciLines& in = uciLines;
  if (in.used < uciLineCapacity || findnewline(in.kept) >= 0) return;
  std::memcpy(in.buffer + in.kept, droppedMark, sizeof droppedMark);
  in.used = in.kept + static_cast<i32>(sizeof droppedMark);
  in.dropping = 1;
}

// Takes count bytes just read behind the used ones.
void accept(i32 count) {
  UciLines& in = uciLines;
  if (in.dropping == 0) {
    in.used += count;
    return;
  }
  const void* end = std::memchr(in.buffer + in.used, '\n', static_cast<size_t>(count));
  if (end == nullptr) return;
  const i32 skipped = static_cast<i32>(static_cast<const char*>(end) - (in.buffer + in.used)) + 1;
  std::memmove(in.buffer + in.used, in.buffer + in.used + skipped,
               static_cast<size_t>(count - skipped));
  in.used += count - skipped;
  in.dropping = 0;
}

// One read into the free room (waits unless input is known to be waiting).
void readmore() {
  UciLines& in = uciLines;
  dropoverlong();
  if (in.ended != 0 || in.used >= uciLineCapacity) return;
  const long got = readavailable(in.descriptor, in.buffer + in.used, uciLineCapacity - in.used);
  if (got <= 0) {
    in.ended = 1;
    return;
  }
  accept(static_cast<i32>(got));
}

}  // namespace

void startucilines(i32 descriptor) {
  UciLines& in = uciLines;
  in.used = 0;
  in.kept = 0;
  in.dropping = 0;
  in.descriptor = descriptor;
  InputReader& words = inputReader;
  const i32 held = words.end - words.start;
  std::memcpy(in.buffer, words.buffer + words.start, static_cast<size_t>(held));
  in.used = held;
  words.start = words.end;
  in.ended = words.endOfInput;
}

bool readuciline(char* line) {
  UciLines& in = uciLines;
  for (;;) {
    const i32 end = findnewline(0);
    if (end >= 0) {
      copyline(0, end, line);
      removebytes(0, end + 1);
      in.kept = in.kept > end + 1 ? in.kept - (end + 1) : 0;
      return true;
    }
    if (in.ended != 0) {
      if (in.used == 0 || in.dropping != 0) return false;
      copyline(0, in.used, line);
      in.used = 0;
      in.kept = 0;
      return true;
    }
    readmore();
  }
}

void takewaitinginput() {
  if (uciLines.ended == 0 && inputwaiting(&inputTest)) readmore();
}

void waitformoreinput() { readmore(); }

void scanwaitinglines(bool (*act)(const char* line)) {
  static char line[uciLineCapacity + 1];
  UciLines& in = uciLines;
  for (i32 end = findnewline(in.kept); end >= 0; end = findnewline(in.kept)) {
    copyline(in.kept, end, line);
    if (act(line)) {
      removebytes(in.kept, end - in.kept + 1);
    } else {
      in.kept = end + 1;
    }
  }
}

void rescanwaitinglines() { uciLines.kept = 0; }

}  // namespace talvik
