// The working record of one full evaluation: the maps the first pass builds
// for the second, the pending threats, and a per-term account of every
// score added (for the trace and for checking that the terms add up).
#pragma once

#include <cstdint>
#include <cstdio>

#include "eval/eval.h"
#include "position/geometry.h"
#include "position/raytables.h"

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
extern constinit thread_local EvalFrame evalFrame;

// The pawnPhase of a pawn ending (no pieces but kings and pawns).
constexpr i32 pawnEndingPhase = 6;

// ---- helpers shared by the passes (frame.cpp) ----
constexpr i32 piecetype(i32 code) { return code < 0 ? -code : code; }

inline void addpiecescore(EvalFrame* f, i32 sq, i32 si, EvalTerm term, i32 amount) {
  f->pieceScore[sq] += amount;
  f->termScore[term][si] += amount;
}
inline void addtotal(EvalFrame* f, i32 si, EvalTerm term, i32 amount) {
  evalState.positionalScore[si] += amount;
  f->termScore[term][si] += amount;
}

// The nearest occupied square along the ray (raytables.h) from sq, or -1,
// found from the frame's occupied squares.
i32 framenextpiece(const EvalFrame* f, i32 sq, i32 ray);
// Value of the first piece met from sq along the ray when it is an enemy of
// `side` that moves along that line, else `none`.
i32 framelineattacker(const EvalFrame* f, i32 sq, i32 ray, i32 side);

void resetframe(EvalFrame* f, const Position* pos, const PieceList* lists, i32 sideToMove);

// ---- the passes ----
void firstpasspiece(EvalFrame* f, i32 sq, i32 side, i32 type);              // firstpass.cpp
void pawnsecondpass(EvalFrame* f, i32 sq, i32 side);                        // pawns.cpp
void piecesecondpass(EvalFrame* f, i32 sq, i32 side, i32 type);             // pieces.cpp

// The first pass of one piece walked square by square on the board: the
// slow way of firstpasspiece, for its debug check and the reference test
// (firstpass.cpp); and whether two frames hold the same maps, flags and
// accounts (frame.cpp).
void firstpasspiecebywalk(EvalFrame* f, i32 sq, i32 side, i32 type);
bool sameframe(const EvalFrame* a, const EvalFrame* b);

// A knight's, bishop's, rook's or queen's safe moves on the frame's maps:
// their number and the mobility they score (pieces.cpp). mobilityof reads
// the attack sets; mobilityofbywalk, the slow way of its debug check and
// the reference test, walks every square of the board.
struct MobilityCount {
  i32 moves;
  i32 score;

  friend constexpr bool operator==(const MobilityCount&, const MobilityCount&) = default;
};
MobilityCount mobilityof(EvalFrame* f, i32 sq, i32 side, i32 type);
MobilityCount mobilityofbywalk(EvalFrame* f, i32 sq, i32 side, i32 type);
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
