// A consistency check of a position's records for tests and debug builds:
// everything derived from the board is recomputed from scratch and compared.
#pragma once

#include "position/position.h"

namespace talvik {

// Returns 1 when the key, material pair, king slots, piece lists, square
// map and piece bitboards all agree with the board (and castling rights with the rooks);
// otherwise 0 with *whatIsWrong naming the first disagreement. Any record
// pointer may be null to leave that record out (legalmoves's scratch key and
// material, for example). Meant for assert() and tests: it is far too slow
// for the search's release build.
i32 positionok(const Position* pos, const PieceList* lists, const SquareIndexMap* map,
               const HashKey* key, const Material* material, const char** whatIsWrong);

}  // namespace talvik
