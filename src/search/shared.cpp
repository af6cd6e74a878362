// The one instance of each record the front end shares with the search.
#include "search/shared.h"

namespace talvik {

Settings settings;
Game game;
SearchControl searchControl;

}  // namespace talvik
