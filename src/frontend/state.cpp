#include "frontend/frontend.h"

namespace talvik {

Settings settings;
Game game;
volatile std::sig_atomic_t auto232Mode = 0;
SearchControl searchControl;

}  // namespace talvik
