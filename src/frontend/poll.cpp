// The poll routine a running search calls, and the time checks it makes.
#include "frontend/poll.h"

#include <cstdio>

#include "frontend/input.h"
#include "platform/platform.h"

namespace talvik {

// Only a regular file counts: the open of a named pipe would wait for its
// writer in the middle of the search.
static bool fileexists(const char* name) {
  std::FILE* file = openregularfile(name);
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

void pollinput(SearchControl* control) {
  if (settings.inputInterrupts != 0 && inputwaiting(&inputTest)) control->stop = 1;
  if (auto232Mode != 0 && fileexists(auto232InputFile)) control->stop = 1;
  const i32 budget = searchbudget(control);
  if (budget > 0 && calendarseconds() - control->moveStartTime >= budget) {
    control->stop = 1;
  }
}

}  // namespace talvik
