// The word reader: words, numbers and line ends from standard input through the program's buffer.
#include "frontend/input.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/platform.h"
#include "position/chars.h"

namespace talvik {

InputReader inputReader = {{}, 0, 0, 0, 0};

namespace {

// Reads more bytes behind the buffered ones; false when none can come.
bool fillbuffer() {
  InputReader& in = inputReader;
  if (in.endOfInput) return false;
  if (in.start > 0) {
    std::memmove(in.buffer, in.buffer + in.start, static_cast<size_t>(in.end - in.start));
    in.end -= in.start;
    in.start = 0;
  }
  if (in.end == inputBufferSize) return false;
  // Whatever was asked for must be on the screen before the reader waits.
  std::fflush(stdout);
  for (;;) {
    const long got = readbytes(in.descriptor, in.buffer + in.end, inputBufferSize - in.end);
    if (got > 0) {
      in.end += static_cast<i32>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;  // Ctrl-C only stops searches
    in.endOfInput = 1;
    return false;
  }
}

// The byte `offset` places ahead of the read position, or -1 past the end.
i32 peekat(i32 offset) {
  InputReader& in = inputReader;
  while (in.end - in.start <= offset) {
    if (!fillbuffer()) return -1;
  }
  return in.buffer[in.start + offset];
}

void consume(i32 count) { inputReader.start += count; }

void skipblanks() {
  while (isseparator(peekat(0))) consume(1);
}

// Length of the decimal number text ahead: [sign] digits [. digits]
// [e [sign] digits], with at least one digit before the exponent.
i32 decimaltextlength() {
  i32 length = 0;
  if (peekat(0) == '+' || peekat(0) == '-') length = 1;
  i32 digits = 0;
  while (length < numberTextLimit && isdecimal(peekat(length))) { length++; digits++; }
  if (length < numberTextLimit && peekat(length) == '.') {
    length++;
    while (length < numberTextLimit && isdecimal(peekat(length))) { length++; digits++; }
  }
  if (digits == 0) return 0;
  if (peekat(length) == 'e' || peekat(length) == 'E') {
    i32 exponent = length + 1;
    if (peekat(exponent) == '+' || peekat(exponent) == '-') exponent++;
    if (isdecimal(peekat(exponent))) {
      length = exponent;
      while (length < numberTextLimit && isdecimal(peekat(length))) length++;
    }
  }
  return length < numberTextLimit ? length : numberTextLimit;
}

}  // namespace

void resetinput(i32 descriptor) {
  inputReader.start = 0;
  inputReader.end = 0;
  inputReader.endOfInput = 0;
  inputReader.descriptor = descriptor;
}

bool readword(char* word) {
  std::memset(word, 0, inputWordSize);
  skipblanks();
  if (peekat(0) < 0) return false;
  i32 length = 0;
  for (i32 c = peekat(0); c >= 0 && !isseparator(c); c = peekat(0)) {
    if (length < inputWordSize - 1) word[length++] = static_cast<char>(c);
    consume(1);
  }
  return true;
}

bool readlong(long* value) {
  skipblanks();
  i32 length = 0;
  bool negative = false;
  if (peekat(0) == '+' || peekat(0) == '-') {
    negative = peekat(0) == '-';
    length = 1;
  }
  if (!isdecimal(peekat(length))) return false;
  long result = 0;
  for (i32 c = peekat(length); isdecimal(c); c = peekat(++length)) {
    long digit = c - '0';
    if (negative) {
      result = result < (LONG_MIN + digit) / 10 ? LONG_MIN : result * 10 - digit;
    } else {
      result = result > (LONG_MAX - digit) / 10 ? LONG_MAX : result * 10 + digit;
    }
    if (length >= inputBufferSize - 2) break;
  }
  consume(length);
  *value = result;
  return true;
}

bool readdouble(double* value) {
  skipblanks();
  i32 length = decimaltextlength();
  if (length == 0) return false;
  char text[numberTextLimit + 1];
  for (i32 i = 0; i < length; i++) text[i] = static_cast<char>(peekat(i));
  text[length] = '\0';
  consume(length);
  *value = std::strtod(text, nullptr);
  return true;
}

void skiprestofline() {
  for (i32 c = peekat(0); c >= 0 && c != '\n'; c = peekat(0)) consume(1);
}

bool inputbuffered() {
  for (i32 i = inputReader.start; i < inputReader.end; i++) {
    if (!isseparator(inputReader.buffer[i])) return true;
  }
  return false;
}

bool inputended() { return inputReader.endOfInput && inputReader.start == inputReader.end; }

}  // namespace talvik
