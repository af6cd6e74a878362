// The operating-system services the front end needs: whether input is
// waiting without reading it, the calendar clock, and the interrupt signal.
#pragma once

#include <cstdint>
#include <ctime>

#include "position/position.h"

namespace talvik {

// What standard input turned out to be on the first test. A file (or any
// other source that cannot be asked without reading) counts as always
// waiting, so that a search never blocks a scripted run.
enum InputKind : i32 {
  inputUndecided = 0,
  inputTerminal = 1,
  inputPipe = 2,
  inputFile = 3,
};

// The state of the input test. One global instance serves the program; a
// test builds its own around a descriptor of its choice.
struct InputTest {
  i32 descriptor;  // the descriptor tested, 0 for standard input
  i32 kind;        // InputKind, decided once on the first test
  // The word reader's own test: true when it holds characters it has read
  // from the descriptor but not yet handed out as words. Without it, two
  // commands arriving together would leave the second unseen while a search
  // runs. The global instance asks the word reader (inputbuffered); null
  // means no reader buffer.
  bool (*readerBuffered)();
};

extern InputTest inputTest;

// Classifies the descriptor as terminal, pipe (or socket) or file.
i32 classifyinput(i32 descriptor);

// True when input is waiting: a whole line typed at a terminal, bytes that
// can be read without blocking from a pipe, characters the word reader holds;
// always for a file. A failing test also counts as waiting. Never reads.
bool inputwaiting(InputTest* test);

// Reads up to size bytes from the descriptor into buffer: the count read, 0
// at the end of input, below 0 on an error (errno tells; EINTR when a signal
// came first).
long readbytes(i32 descriptor, void* buffer, long size);

// Sleeps *left nanoseconds (less than a second). True when a signal cut the
// sleep short; *left then holds the time still to sleep.
bool sleepinterrupted(long* left);

// Installed memory in bytes, 0 when the system does not tell.
std::uint64_t physicalmemory();

// The calendar clock in whole seconds.
std::time_t calendarseconds();

// A monotonic clock in milliseconds (UCI mode's clock): never goes back,
// whatever happens to the calendar.
std::time_t monotonicmillis();

// One read of at most size bytes from the descriptor into buffer, resumed
// after an interrupt; blocks until something arrives unless the caller has
// seen that input is waiting. Returns the count read, 0 at the end of input
// and -1 on a failure.
long readavailable(i32 descriptor, char* buffer, long size);

// Installs the interrupt handler: Ctrl-C stops a running search and the
// Auto232 wait, never the program, and a read it interrupts is resumed.
// Returns false if the handler could not be installed.
bool installinterrupthandler();

// The handler itself: writes searchRunning and auto232Mode, nothing else.
void onsigint(int signalNumber);

}  // namespace talvik
