#include "position/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvik {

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

}  // namespace talvik
