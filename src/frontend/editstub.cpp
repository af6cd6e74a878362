// Stand-in for edi(t) until the position editor is written: the position
// stays as it is.
#include "frontend/commands.h"

namespace talvik {

void commandedit() {}

}  // namespace talvik
