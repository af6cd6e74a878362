// Stored-move validation: a table entry is found by key alone, and keys can
// be shared by different positions, so its move is checked before use.
#pragma once

#include "position/position.h"

namespace talvik {

// 1 when the move is one genmoves would list for side with mode 0 (other
// pieces' moves may still leave the own king attacked; king steps and
// castling are legal), 0 otherwise. The position is changed and restored
// while a king move is examined.
i32 movevalid(Position* pos, i32 side, i32 fromFile, i32 fromRank, i32 toFile, i32 toRank,
              i32 promotion);

}  // namespace talvik
