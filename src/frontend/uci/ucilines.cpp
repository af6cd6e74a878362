#include "frontend/uci/ucilines.h"

#include <cstring>

#include "frontend/input.h"
#include "platform/platform.h"

namespace talvik {

UciLines uciLines;

namespace {

// The dropped line's mark as it stands in the buffer.
constexpr char droppedMark[] = {'\x01', '\n'};
// Input bytes that would end a line early (NUL) or pass for the mark are
// read as this, so that such a line is seen whole, as a line of its own.
constexpr char strayByte = '?';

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

// Moves the bytes not yet handed out to the front of the buffer.
void compact() {
  UciLines& in = uciLines;
  if (in.begin == 0) return;
  std::memmove(in.buffer, in.buffer + in.begin, static_cast<size_t>(in.used - in.begin));
  in.used -= in.begin;
  in.kept -= in.begin;
  in.begin = 0;
}

// A line still without its line end that has reached the line capacity is
// overlong: it gives way to the mark, and the rest is dropped as it
// arrives.
void dropoverlong() {
  UciLines& in = uciLines;
  i32 start = in.used;
  while (start > in.kept && in.buffer[start - 1] != '\n') start--;
  if (in.used - start < uciLineCapacity) return;
  std::memcpy(in.buffer + start, droppedMark, sizeof droppedMark);
  in.used = start + static_cast<i32>(sizeof droppedMark);
  in.dropping = 1;
}

// Takes count bytes just read behind the used ones.
void accept(i32 count) {
  UciLines& in = uciLines;
  char* fresh = in.buffer + in.used;
  if (in.dropping != 0) {
    const void* end = std::memchr(fresh, '\n', static_cast<size_t>(count));
    if (end == nullptr) return;
    const i32 skipped = static_cast<i32>(static_cast<const char*>(end) - fresh) + 1;
    std::memmove(fresh, fresh + skipped, static_cast<size_t>(count - skipped));
    count -= skipped;
    in.dropping = 0;
  }
  for (i32 i = 0; i < count; i++) {
    if (fresh[i] == '\0' || fresh[i] == droppedMark[0]) fresh[i] = strayByte;
  }
  in.used += count;
  dropoverlong();
}

// One read into the free room (waits unless input is known to be waiting).
void readmore() {
  UciLines& in = uciLines;
  if (in.ended != 0) return;
  if (uciInputCapacity - in.used < uciLineCapacity) compact();
  const long got = readavailable(in.descriptor, in.buffer + in.used, uciInputCapacity - in.used);
  if (got <= 0) {
    in.ended = 1;
    return;
  }
  accept(static_cast<i32>(got));
}

}  // namespace

void startucilines(i32 descriptor) {
  UciLines& in = uciLines;
  in.begin = 0;
  in.used = 0;
  in.kept = 0;
  in.dropping = 0;
  in.droppedLines = 0;
  in.descriptor = descriptor;
  InputReader& words = inputReader;
  const i32 held = words.end - words.start;
  std::memcpy(in.buffer, words.buffer + words.start, static_cast<size_t>(held));
  words.start = words.end;
  accept(held);
  in.ended = words.endOfInput;
}

bool readuciline(char* line) {
  UciLines& in = uciLines;
  for (;;) {
    const i32 end = findnewline(in.begin);
    if (end >= 0) {
      copyline(in.begin, end, line);
      in.begin = end + 1;
      if (in.kept < in.begin) in.kept = in.begin;
      return true;
    }
    if (in.ended != 0) {
      if (in.used == in.begin || in.dropping != 0) return false;
      copyline(in.begin, in.used, line);
      in.begin = in.used;
      in.kept = in.used;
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
    } else if (end + 1 - in.begin > uciKeptLimit) {
      removebytes(in.kept, end - in.kept + 1);
      in.droppedLines++;
    } else {
      in.kept = end + 1;
    }
  }
}

void rescanwaitinglines() { uciLines.kept = uciLines.begin; }

}  // namespace talvik
