// Recomputes from the board what makemove keeps up to date, and compares.
#include "position/consistency.h"

#include "position/geometry.h"
#include "position/position.h"

namespace talvik {

namespace {

// Returns 0 so that a failed check can report and leave in one statement; the message is written
// only when the caller gave a place for it.
i32 fail(const char** whatIsWrong, const char* what) {
  if (whatIsWrong) *whatIsWrong = what;
  return 0;
}

// The bounds test comes first, so a corrupt king slot gives false instead of a read outside the
// board.
bool kingslotsok(const Position* pos, i32 side) {
  const i32 f = pos->kingfile(side);
  const i32 r = pos->kingrank(side);
  return onboard(f, r) && pos->at(f, r) == side * king;
}

// Every live entry names a square of its side whose map word names it back.
bool entriesok(const Position* pos, const PieceList* lists, const SquareIndexMap* map, i32 si) {
  const i32 side = si == 1 ? white : black;
  const i32 count = lists->count(si);
  // Checked before the loop, since a count beyond the lists' capacity would send it past their
  // end.
  if (count < 0 || count > pieceListMaxEntries) return false;
  for (i32 entry = 1; entry <= count; ++entry) {
    const i32 f = lists->file(si, entry);
    // File -1 marks an entry no longer in use; it still counts towards the list's length.
    if (f == -1) continue;
    const i32 r = lists->rank(si, entry);
    if (f < 0 || f > 7 || r < 0 || r > 7) return false;
    // The product is positive only for a piece of side, so empty squares and enemy pieces both
    // fail. Two entries on one square cannot both pass, as its map word holds a single number.
    if (side * pos->at(f, r) <= 0 || (*map)[square(f, r)] != entry) return false;
  }
  return true;
}

// Every piece on the board is named by the map word of its square.
bool mapok(const Position* pos, const PieceList* lists, const SquareIndexMap* map) {
  for (i32 f = 0; f < 8; ++f)
    for (i32 r = 0; r < 8; ++r) {
      const i32 code = pos->at(f, r);
      if (code == 0) continue;
      const i32 si = code > 0 ? 1 : 0;
      const i32 entry = (*map)[square(f, r)];
      // Keeps a stray map word from indexing the lists outside their live range.
      if (entry < 1 || entry > lists->count(si)) return false;
      if (lists->file(si, entry) != f || lists->rank(si, entry) != r) return false;
    }
  return true;
}

bool rightsok(const Position* pos, i32 side) {
  const i32 rights = pos->castling(side);
  if (rights < 0 || rights > 3) return false;
  const i32 home = side == white ? 0 : 7;
  if ((rights & castleQueenSide) && pos->at(0, home) != side * rook) return false;
  if ((rights & castleKingSide) && pos->at(7, home) != side * rook) return false;
  return true;
}

// The piece bitboards name exactly the board's pieces.
bool bitsok(const Position* pos) {
  // Rebuilding overwrites the bitboards, so it is done on a copy and the position under test stays
  // as it was.
  Position fromBoard = *pos;
  buildbitboards(&fromBoard);
  for (i32 si = 0; si < 2; ++si)
    for (i32 type = 0; type <= king; ++type)
      if (pos->pieceBits[si][type] != fromBoard.pieceBits[si][type]) return false;
  return true;
}

// Both totals are positive and include the king: a bare king gives pieceValue[king].
Material boardmaterial(const Position* pos) {
  Material m{{0, 0}};
  for (i32 i = 0; i < 64; ++i) {
    const i32 code = (*pos)[i];
    if (code != 0) m[code > 0 ? 1 : 0] += pieceValue[code > 0 ? code : -code];
  }
  return m;
}

}  // namespace

i32 positionok(const Position* pos, const PieceList* lists, const SquareIndexMap* map,
               const HashKey* key, const Material* material, const char** whatIsWrong) {
  i32 kings = 0;
  for (i32 i = 0; i < 64; ++i) {
    // Must precede the material check, which indexes pieceValue with these codes.
    if ((*pos)[i] < -king || (*pos)[i] > king)
      return fail(whatIsWrong, "a square holds no piece code");
    kings += (*pos)[i] == king || (*pos)[i] == -king;
  }
  // The total alone would admit two kings of one colour; the slot checks below, which need one of
  // each, rule that out.
  if (kings != 2) return fail(whatIsWrong, "a side has a second king");
  if (!kingslotsok(pos, white))
    return fail(whatIsWrong, "White's king slots do not name its king");
  if (!kingslotsok(pos, black))
    return fail(whatIsWrong, "Black's king slots do not name its king");
  if (!rightsok(pos, white))
    return fail(whatIsWrong, "White's castling rights do not fit its rooks");
  if (!rightsok(pos, black))
    return fail(whatIsWrong, "Black's castling rights do not fit its rooks");
  // Only the range is tested: White's double step on file 4 is stored as 5, Black's as -5.
  if (pos->enpassant() < -8 || pos->enpassant() > 8)
    return fail(whatIsWrong, "the en-passant slot is out of range");
  // Each of the two is checked against the other, so both are skipped unless both are given.
  if (lists && map) {
    if (!entriesok(pos, lists, map, 0) || !entriesok(pos, lists, map, 1))
      return fail(whatIsWrong, "a list entry does not name its piece");
    // Runs after entriesok, which has already bounded the counts that mapok relies on.
    if (!mapok(pos, lists, map))
      return fail(whatIsWrong, "a piece is missing from the lists or map");
  }
  if (key && !(*key == computekey(pos)))
    return fail(whatIsWrong, "the key differs from the board's");
  if (material && !(*material == boardmaterial(pos)))
    return fail(whatIsWrong, "the material differs from the board's");
  if (!bitsok(pos)) return fail(whatIsWrong, "the piece bitboards differ from the board");
  return 1;
}

}  // namespace talvik
