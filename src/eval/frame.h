// The working record of one full evaluation: the maps the first pass builds
// for the second, the pending threats, and a per-term account of every
// score added (for the trace and for checking that the terms add up).
#pragma once

#include <cstdint>
#include <cstdio>

#include "eval/eval.h"
#include "position/geometry.h"

namespace talvik {

// Every kind of addition the evaluation makes, for the per-term account.
enum EvalTerm : i32 {
  termPlacement,
  termTouch,
  termFork,
  termPin,
  termSkewer,
  termBattery,
  termPawnFront,
  termPawnAdvance,
  termPawnCapture,
  termPawnLink,
  termPawnAdvancement,
  termPawnPath,
  termPawnRace,
  termPawnAttacked,
  termDefence,
  termMobility,
  termThreat,
  termKingFlight,
  termKingGuard,
  termKingDanger,
  termKingQuarter,
  termKingShelter,
  termKingCastling,
  termKingCheck,
  termResolution,
  termCount
};

// The side to move's two largest pending losses (and the square of the
// largest) and the opponent's largest, settled once after the second pass.
struct ThreatRecord {
  i32 moverThreat;
  i32 moverThreat2;
  i32 moverThreatSquare;  // starts at a square that indexes the board safely
  i32 opponentThreat;
};

struct EvalFrame {
  const Position* pos;
  const PieceList* lists;
  i32 sideToMove;
  std::uint64_t occupied;  // the board's occupied squares, bit i for board index i

  i32 pieceScore[64];           // running score of the piece on each square
  i32 attackBalance[64];        // White attacks minus Black attacks, x-rays included
  i32 cheapestAttacker[64][2];  // [square][side index]: least direct attacker value
  i32 pinnedFlag[64];           // 1 on a piece pinned by a slider
  i32 metNonPawnPiece;          // the first pass saw a knight, bishop, rook or queen
  i32 pawnPhase;
  i32 kingWeight;
  ThreatRecord threat;

  i32 termScore[termCount][2];  // [term][side index credited]
};

// The frame of the last full evaluation; tests and the trace read it.
extern EvalFrame evalFrame;

// The pawnPhase of a pawn ending (no pieces but kings and pawns).
constexpr i32 pawnEndingPhase = 6;

// ---- helpers shared by the passes (frame.cpp) ----
constexpr i32 piecetype(i32 code) { return code < 0 ? -code : code; }

// Ray directions as (file step, rank step): 0..3 the diagonals, 4..7 the
// file and rank; direction d ^ 2 is the opposite of d.
inline constexpr i32 rayStep[8][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1},
                                      {0, 1}, {1, 0},  {0, -1},  {-1, 0}};
constexpr i32 firstDiagonalRay = 0;
constexpr i32 firstStraightRay = 4;
constexpr i32 oppositeray(i32 dir) { return dir ^ 2; }
constexpr bool diagonalray(i32 dir) { return dir < firstStraightRay; }

struct RayTable {
  i32 length[64][8];  // [square][direction]: squares before the edge
  i32 delta[8];       // [direction]: board-index step
};

constexpr RayTable buildrays() {
  RayTable rays{};
  for (i32 dir = 0; dir < 8; ++dir) {
    rays.delta[dir] = rayStep[dir][0] * 8 + rayStep[dir][1];
    for (i32 sq = 0; sq < 64; ++sq) {
      i32 n = 0;
      for (i32 f = sq / 8 + rayStep[dir][0], r = sq % 8 + rayStep[dir][1]; onboard(f, r);
           f += rayStep[dir][0], r += rayStep[dir][1]) {
        ++n;
      }
      rays.length[sq][dir] = n;
    }
  }
  return rays;
}

inline constexpr RayTable rays = buildrays();

inline void addpiecescore(EvalFrame* f, i32 sq, i32 si, EvalTerm term, i32 amount) {
  f->pieceScore[sq] += amount;
  f->termScore[term][si] += amount;
}
inline void addtotal(EvalFrame* f, i32 si, EvalTerm term, i32 amount) {
  evalState.positionalScore[si] += amount;
  f->termScore[term][si] += amount;
}

// Value of the first piece met from sq in direction dir when it is an enemy
// of `side` that moves along that line, else `none`.
i32 lineattacker(const Position* pos, i32 sq, i32 dir, i32 side);
// The same, the first piece found from the frame's occupied squares.
i32 framelineattacker(const EvalFrame* f, i32 sq, i32 dir, i32 side);
// The nearest occupied square along dir from sq, or -1.
i32 framenextpiece(const EvalFrame* f, i32 sq, i32 dir);

void resetframe(EvalFrame* f, const Position* pos, const PieceList* lists, i32 sideToMove);

// ---- the passes ----
void firstpasspiece(EvalFrame* f, i32 sq, i32 side, i32 type);              // firstpass.cpp
void pawnsecondpass(EvalFrame* f, i32 sq, i32 side);                        // pawns.cpp
void piecesecondpass(EvalFrame* f, i32 sq, i32 side, i32 type);             // pieces.cpp
void defencebonus(EvalFrame* f, i32 sq, i32 si, i32 type);                  // pieces.cpp
void kingsecondpass(EvalFrame* f, i32 sq, i32 side);                        // kings.cpp
void threatstep(EvalFrame* f, i32 sq, i32 side, i32 value, i32 safeMoves);  // threats.cpp
void resolvethreats(EvalFrame* f);                                          // threats.cpp

// Prints every term's contribution to each side and each piece's score.
void traceevaluation(const EvalFrame* f, std::FILE* out);  // trace.cpp

// The evaluation as a table: one row for the sides' material curves and one
// per term (its group, its name, White's and Black's accounts and their
// difference), then the score evaluate returned for it. material is the
// pair the last full evaluation was given. Returns the sum of the rows'
// differences, which equals the score when every addition is accounted for.
// (trace.cpp)
i32 tracetermtable(const EvalFrame* f, const Material* material, i32 score, std::FILE* out);

}  // namespace talvik
