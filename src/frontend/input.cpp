// The word reader: words, numbers and line ends from standard input through the program's buffer.
#include "frontend/input.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "position/chars.h"

namespace talvik {

InputReader inputReader = {{}, 0, 0, 0, 0};

InputTest inputTest = {0, inputUndecided, inputbuffered};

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

void skipzeros() {
  while (peekat(0) == '0') consume(1);
}

// A decimal number as strtod sees it, gathered while it is read: the sign,
// the significant digits (as many as fit) and the point, with the exponent
// kept apart. Leading zeros are dropped, each integer digit that does not
// fit raises the exponent by one, fraction digits that do not fit are too
// small to matter.
struct DecimalText {
  char text[numberTextLimit + 1];
  i32 length;
  long exponent;

  bool room() const { return length < numberTextLimit; }
  void keep(i32 c) {
    if (room()) text[length++] = static_cast<char>(c);
  }
};

// The exponent saturates far beyond the range of a double.
constexpr long exponentBound = 100000;

long saturatedexponent(long value) {
  return value > exponentBound ? exponentBound : value < -exponentBound ? -exponentBound : value;
}

void readintegerpart(DecimalText* number) {
  skipzeros();
  for (i32 c = peekat(0); isdecimal(c); c = peekat(0)) {
    if (number->room()) {
      number->keep(c);
    } else {
      number->exponent = saturatedexponent(number->exponent + 1);
    }
    consume(1);
  }
}

void readfractionpart(DecimalText* number) {
  if (peekat(0) != '.') return;
  number->keep('.');
  consume(1);
  for (i32 c = peekat(0); isdecimal(c); c = peekat(0)) {
    number->keep(c);
    consume(1);
  }
}

// "e", an optional sign and at least one digit; without a digit the letter
// is not part of the number. Nothing past the character behind the number is
// looked at unless that is an "e": a number typed at the end of a line is
// read without waiting for the next line.
void readexponentpart(DecimalText* number) {
  const i32 marker = peekat(0);
  if (marker != 'e' && marker != 'E') return;
  const i32 sign = peekat(1);
  const i32 signLength = sign == '+' || sign == '-' ? 1 : 0;
  if (!isdecimal(peekat(1 + signLength))) return;
  consume(1 + signLength);
  long written = 0;
  for (i32 c = peekat(0); isdecimal(c); c = peekat(0)) {
    written = saturatedexponent(written * 10 + (c - '0'));
    consume(1);
  }
  number->exponent = saturatedexponent(number->exponent + (sign == '-' ? -written : written));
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
  const i32 sign = peekat(0);
  const bool hasSign = sign == '+' || sign == '-';
  if (!isdecimal(peekat(hasSign ? 1 : 0))) return false;
  const bool negative = sign == '-';
  if (hasSign) consume(1);
  // The digits are taken one by one as they come, so that a number longer
  // than the buffer is read whole and saturates like any other large one.
  long result = 0;
  for (i32 c = peekat(0); isdecimal(c); c = peekat(0)) {
    long digit = c - '0';
    if (negative) {
      result = result < (LONG_MIN + digit) / 10 ? LONG_MIN : result * 10 - digit;
    } else {
      result = result > (LONG_MAX - digit) / 10 ? LONG_MAX : result * 10 + digit;
    }
    consume(1);
  }
  *value = result;
  return true;
}

bool readdouble(double* value) {
  skipblanks();
  const i32 sign = peekat(0);
  const i32 signLength = sign == '+' || sign == '-' ? 1 : 0;
  const i32 first = peekat(signLength);
  if (!isdecimal(first) && !(first == '.' && isdecimal(peekat(signLength + 1)))) return false;
  // Read whole however long, so that no piece of it comes back as a word.
  DecimalText number = {{}, 0, 0};
  if (signLength == 1) {
    number.keep(sign);
    consume(1);
  }
  readintegerpart(&number);
  readfractionpart(&number);
  readexponentpart(&number);
  char text[numberTextLimit + 32];
  std::snprintf(text, sizeof text, "%.*se%ld", static_cast<int>(number.length), number.text,
                number.exponent);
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
