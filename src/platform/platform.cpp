// The operating-system calls of input, sleeping, memory size, the clocks, Ctrl-C
// and the file-size signal.
#include "platform/platform.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace talvik {

std::int32_t classifyinput(std::int32_t descriptor) {
  if (isatty(descriptor)) return inputTerminal;
  struct stat info;
  if (fstat(descriptor, &info) != 0) return inputFile;
  // A graphical interface may hand over a socket instead of a pipe; both
  // can be asked how much is readable.
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return inputPipe;
  return inputFile;
}

// A terminal in its usual line mode reports itself readable only once a
// whole line has been typed; a pipe as soon as one byte is there, or when
// its writer has gone (the end of input is waiting to be read too).
static bool descriptorreadable(std::int32_t descriptor) {
  pollfd request = {descriptor, POLLIN, 0};
  const int ready = poll(&request, 1, 0);
  if (ready < 0) return true;
  return ready > 0 && request.revents != 0;
}

bool inputwaiting(InputTest* test) {
  if (test->kind == inputUndecided) test->kind = classifyinput(test->descriptor);
  if (test->readerBuffered != nullptr && test->readerBuffered()) return true;
  if (test->kind == inputFile) return true;
  return descriptorreadable(test->descriptor);
}

long readbytes(std::int32_t descriptor, void* buffer, long size) {
  return static_cast<long>(read(descriptor, buffer, static_cast<size_t>(size)));
}

long readavailable(std::int32_t descriptor, char* buffer, long size) {
  for (;;) {
    const ssize_t got = read(descriptor, buffer, static_cast<size_t>(size));
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -1;
  }
}

bool sleepinterrupted(long* left) {
  timespec rest = {0, *left};
  if (nanosleep(&rest, &rest) == 0) return false;
  *left = rest.tv_nsec;
  return errno == EINTR;
}

std::uint64_t physicalmemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

// The size of a large page on the machines the program runs on.
constexpr std::size_t largePageBytes = std::size_t{2} << 20;

void* largeblock(std::size_t bytes) {
  if (bytes < largePageBytes) return std::malloc(bytes);
  // aligned_alloc wants a multiple of the alignment.
  const std::size_t rounded = (bytes + largePageBytes - 1) / largePageBytes * largePageBytes;
  if (rounded < bytes) return nullptr;
  void* block = std::aligned_alloc(largePageBytes, rounded);
#ifdef MADV_HUGEPAGE
  // Only advice: a system without large pages gives ordinary ones.
  if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return block;
}

void releaselargeblock(void* block) { std::free(block); }

std::time_t calendarseconds() { return std::time(nullptr); }

constexpr std::time_t millisPerSecond = 1000;
constexpr std::time_t nanosPerMilli = 1000000;
constexpr long long microsPerMilli = 1000;

std::time_t monotonicmillis() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::time_t>(now.tv_sec) * millisPerSecond + now.tv_nsec / nanosPerMilli;
}

long long processcpumillis() {
  struct rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  const auto millis = [](const struct timeval& t) {
    return static_cast<long long>(t.tv_sec) * millisPerSecond + t.tv_usec / microsPerMilli;
  };
  return millis(usage.ru_utime) + millis(usage.ru_stime);
}

bool installinterrupthandler(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // The handler stays installed (no one-shot reset), and a read it
  // interrupts goes on instead of failing.
  action.sa_flags = SA_RESTART;
  return sigaction(SIGINT, &action, nullptr) == 0;
}

static void maskinterrupt(int how) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  pthread_sigmask(how, &set, nullptr);
}

void blockinterrupt() { maskinterrupt(SIG_BLOCK); }

void unblockinterrupt() { maskinterrupt(SIG_UNBLOCK); }

bool ignorefilesizesignal() {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGXFSZ, &action, nullptr) == 0;
}

}  // namespace talvik
