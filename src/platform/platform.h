// The operating-system services, for every subsystem: whether input is
// waiting without reading it, reading and sleeping, the calendar and the
// monotonic clock, the interrupt handler's installation, the memory size,
// and the file-system calls behind the files the program opens by name.
// Nothing else in the program calls the system; this library sits below all
// others and knows none of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace talvik {

// What an input descriptor turned out to be on its first test. A file (or
// any other source that cannot be asked without reading) counts as always
// waiting, so that a search never blocks a scripted run.
enum InputKind : std::int32_t {
  inputUndecided = 0,
  inputTerminal = 1,
  inputPipe = 2,
  inputFile = 3,
};

// The state of one input test, built around a descriptor of the caller's
// choice (the front end keeps the one of standard input).
struct InputTest {
  std::int32_t descriptor;  // the descriptor tested, 0 for standard input
  std::int32_t kind;        // InputKind, decided once on the first test
  // The reader's own test: true when it holds characters it has read from
  // the descriptor but not yet handed out. Without it, two commands arriving
  // together would leave the second unseen while a search runs. Null means
  // no reader buffer.
  bool (*readerBuffered)();
};

// Classifies the descriptor as terminal, pipe (or socket) or file.
std::int32_t classifyinput(std::int32_t descriptor);

// True when input is waiting: a whole line typed at a terminal, bytes that
// can be read without blocking from a pipe, characters the reader holds;
// always for a file. A failing test also counts as waiting. Never reads.
bool inputwaiting(InputTest* test);

// Reads up to size bytes from the descriptor into buffer: the count read, 0
// at the end of input, below 0 on an error (errno tells; EINTR when a signal
// came first).
long readbytes(std::int32_t descriptor, void* buffer, long size);

// One read of at most size bytes from the descriptor into buffer, resumed
// after an interrupt; blocks until something arrives unless the caller has
// seen that input is waiting. Returns the count read, 0 at the end of input
// and -1 on a failure.
long readavailable(std::int32_t descriptor, char* buffer, long size);

// Sleeps *left nanoseconds (less than a second). True when a signal cut the
// sleep short; *left then holds the time still to sleep.
bool sleepinterrupted(long* left);

// Installed memory in bytes, 0 when the system does not tell.
std::uint64_t physicalmemory();

// A block of bytes for a large table that is read at random. A block of
// 2 MB or more starts on a 2 MB boundary and is offered to the system for
// large pages, which spare the table's reads most of their address-
// translation misses and the process most of its page faults. Null when
// the memory cannot be had. Released with releaselargeblock.
void* largeblock(std::size_t bytes);
void releaselargeblock(void* block);

// The calendar clock in whole seconds.
std::time_t calendarseconds();

// A monotonic clock in milliseconds: never goes back, whatever happens to
// the calendar.
std::time_t monotonicmillis();

// The processor time the process has used so far, all its threads
// together, in milliseconds.
long long processcpumillis();

// Installs handler for the interrupt signal (Ctrl-C): it stays installed
// after the first signal, and a read it interrupts is resumed rather than
// failing. Returns false if the handler could not be installed.
bool installinterrupthandler(void (*handler)(int));

// Blocks and unblocks the interrupt signal for the calling thread. A thread
// started while it is blocked keeps it blocked, so that Ctrl-C always
// reaches the thread that reads the input.
void blockinterrupt();
void unblockinterrupt();
// Ignores the signal by which the system ends a program that writes past its
// file-size limit: such a write then fails, as one to a full disk does, and
// the program can report it. False if that could not be arranged.
bool ignorefilesizesignal();

// Opens the named file for reading when it is a regular file that can be
// read; null otherwise (missing, unreadable, a folder, a device, a pipe).
// Never waits for a writer on a named pipe.
std::FILE* openregularfile(const char* name);

// The size in bytes of an open file, -1 when the system does not tell.
long long filesize(std::FILE* file);

// What tells one state of a file from another without reading it: which
// file it is, its size, and the times of its last change of data and of
// status (nanoseconds since the epoch, as the file system's clock ticks).
struct FileStamp {
  long long device;
  long long inode;
  long long size;
  long long modified;
  long long changed;

  friend constexpr bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of an open file; false when the system does not tell.
bool filestamp(std::FILE* file, FileStamp* stamp);

// True when the stream is a terminal.
bool isterminal(std::FILE* stream);

// True when a file of that name could be replaced by a new one in its place:
// there is none, or it is a regular file the program may write.
bool mayreplacefile(const char* name);

// Creates a new file from pattern (a name ending in six X, which are filled
// in so that the name is a new one) and opens it for writing, with the
// permissions std::fopen gives a new file. Null when none could be made;
// nothing is left behind then.
std::FILE* createtemporaryfile(char* pattern);

// The name under which a new file replaces the named one: the file a
// symbolic link leads to, so that the link stays a link; otherwise the name
// as it is. False when the name does not fit in size bytes.
bool replacementname(const char* name, char* replacement, long size);

// Gives the open file the permissions of the named file, when there is one.
void copyfilemode(const char* from, std::FILE* to);

// Opens the named file for writing as std::fopen(name, "w") does (created,
// or emptied), but never waits for a reader of a named pipe: a pipe nobody
// reads is refused. Null when the file cannot be opened.
std::FILE* openforwriting(const char* name);

// Writes the file's data through to the disk. False when that failed.
bool syncfile(std::FILE* file);

// Renames from to to, replacing a file of that name in one step. False when
// that failed; both names are as they were then.
bool replacefile(const char* from, const char* to);

// Removes the named file. False when that failed.
bool removefile(const char* name);

// The full path of the running program's own file into path (size bytes
// with the NUL); false when the system does not tell or the path does not
// fit.
bool programpath(char* path, long size);

}  // namespace talvik
