// The Auto232 flag, written by the interrupt handler as well as by the front end.
#include "frontend/frontend.h"

namespace talvik {

volatile std::sig_atomic_t auto232Mode = 0;

}  // namespace talvik
