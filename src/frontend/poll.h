// The poll routine a running search calls every thousand nodes: it asks the
// search to stop when input is waiting, when the Auto232 opponent's move file
// has appeared, or when the move's time share is used up.
#pragma once

#include "frontend/frontend.h"

namespace talvik {

// The file the Auto232 opponent writes its move to.
inline constexpr const char* auto232InputFile = "hismove.txt";

// Sets control->stop to 1 when the search must end; never clears it and
// never reads the waiting input.
void pollinput(SearchControl* control);

}  // namespace talvik
