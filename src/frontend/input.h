// The word reader: words, numbers and the rest of a line from standard input,
// through the program's own buffer, so that the poll routine can tell typed
// input that the reader holds but has not handed out yet.
#pragma once

#include "platform/platform.h"
#include "position/position.h"

namespace talvik {

// The word buffer holds 49 characters and the terminating NUL; the move
// parser reads its first nine bytes, so the rest must be zeros.
constexpr i32 inputWordSize = 50;
constexpr i32 inputBufferSize = 4096;
// The most characters of a decimal number (sign, significant digits, point)
// kept for its conversion; the digits past them still belong to the number.
constexpr i32 numberTextLimit = 64;

struct InputReader {
  unsigned char buffer[inputBufferSize];
  i32 start;       // first byte not yet handed out
  i32 end;         // one past the last byte read
  i32 endOfInput;  // 1 once the descriptor reported its end (or failed)
  i32 descriptor;
};

extern InputReader inputReader;

// Starts reading from a descriptor afresh, dropping whatever was buffered.
void resetinput(i32 descriptor);

// Reads the next run of non-blank characters into word (inputWordSize bytes,
// cleared first). Longer words are cut to 49 characters; the rest of the run
// is dropped. Returns false when the input has ended before a word began.
bool readword(char* word);

// "%ld" and "%lf": leading blanks and line ends are skipped; when no number
// follows, nothing but those blanks is consumed and false is returned. A
// number is read whole however long it is; values beyond the range of long
// saturate, as do decimal values beyond the range of double (to infinity).
bool readlong(long* value);
bool readdouble(double* value);

// "%[^\n]": drops the characters up to, not including, the next line end.
void skiprestofline();

// True when the reader holds a non-blank character it has not handed out:
// input that is waiting, although the descriptor itself may be empty.
bool inputbuffered();

// True once the input has ended and nothing is left in the buffer.
bool inputended();

// The input test of standard input, which counts what this reader holds as
// waiting (readerBuffered is inputbuffered). A test may swap in its own.
extern InputTest inputTest;

}  // namespace talvik
