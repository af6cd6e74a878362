// The file-system calls: opening a regular file without blocking, sizes,
// terminals, opening for writing without blocking, and the steps of
// replacing a file whole.
#include "platform/platform.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace talvik {

namespace {

// The permissions fopen gives a new file, before the umask.
constexpr mode_t newFileMode = 0666;
// A file's permissions among the bits of its mode.
constexpr mode_t permissionBits = 07777;
constexpr long long nanosPerSecond = 1000000000;

}  // namespace

std::FILE* openregularfile(const char* name) {
  // Without O_NONBLOCK the open of a named pipe waits for its writer.
  const int descriptor = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status;
  const int flags = fcntl(descriptor, F_GETFL);
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return nullptr;
  }
  std::FILE* file = fdopen(descriptor, "r");
  if (file == nullptr) close(descriptor);
  return file;
}

long long filesize(std::FILE* file) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0) return -1;
  return static_cast<long long>(status.st_size);
}

bool filestamp(std::FILE* file, FileStamp* stamp) {
  struct stat status;
  if (fstat(fileno(file), &status) != 0) return false;
  stamp->device = static_cast<long long>(status.st_dev);
  stamp->inode = static_cast<long long>(status.st_ino);
  stamp->size = static_cast<long long>(status.st_size);
  stamp->modified = status.st_mtim.tv_sec * nanosPerSecond + status.st_mtim.tv_nsec;
  stamp->changed = status.st_ctim.tv_sec * nanosPerSecond + status.st_ctim.tv_nsec;
  return true;
}

bool isterminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

bool mayreplacefile(const char* name) {
  struct stat status;
  if (stat(name, &status) != 0) return errno == ENOENT;
  return S_ISREG(status.st_mode) && access(name, W_OK) == 0;
}

std::FILE* createtemporaryfile(char* pattern) {
  const int descriptor = mkstemp(pattern);
  if (descriptor < 0) return nullptr;
  // mkstemp makes the file for its owner only.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, newFileMode & ~mask);
  std::FILE* file = fdopen(descriptor, "w");
  if (file == nullptr) {
    close(descriptor);
    std::remove(pattern);
  }
  return file;
}

bool replacementname(const char* name, char* replacement, long size) {
  struct stat status;
  char resolved[PATH_MAX];
  const char* chosen = name;
  if (lstat(name, &status) == 0 && S_ISLNK(status.st_mode) &&
      realpath(name, resolved) != nullptr) {
    chosen = resolved;
  }
  return std::snprintf(replacement, static_cast<size_t>(size), "%s", chosen) < size;
}

void copyfilemode(const char* from, std::FILE* to) {
  struct stat status;
  if (stat(from, &status) == 0) fchmod(fileno(to), status.st_mode & permissionBits);
}

std::FILE* openforwriting(const char* name) {
  // Without O_NONBLOCK the open of a named pipe waits for its reader; with
  // it, a pipe without one fails at once.
  const int descriptor =
      open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, newFileMode);
  if (descriptor < 0) return nullptr;
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return nullptr;
  }
  std::FILE* file = fdopen(descriptor, "w");
  if (file == nullptr) close(descriptor);
  return file;
}

bool syncfile(std::FILE* file) { return fsync(fileno(file)) == 0; }

bool replacefile(const char* from, const char* to) { return std::rename(from, to) == 0; }

bool removefile(const char* name) { return std::remove(name) == 0; }

bool programpath(char* path, long size) {
  if (size <= 1) return false;
  const ssize_t length = readlink("/proc/self/exe", path, static_cast<size_t>(size - 1));
  // A path of size - 1 bytes may have been cut.
  if (length <= 0 || length >= size - 1) return false;
  path[length] = '\0';
  return true;
}

}  // namespace talvik
