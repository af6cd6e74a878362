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

// The attackers a square's cheapest attacker is told by, in rising value:
// pawns, knights and bishops, rooks, queens, the king.
enum AttackClass : i32 {
  pawnClass,
  minorClass,
  rookClass,
  queenClass,
  kingClass,
  attackClassCount
};
// attackClassOf[type]; classValue[class] the value of its attackers.
constexpr i32 attackClassOf[7] = {-1,        pawnClass,  minorClass, minorClass,
                                  rookClass, queenClass, kingClass};
constexpr i32 classValue[attackClassCount] = {
    pieceValue[pawn], pieceValue[knight], pieceValue[rook], pieceValue[queen], pieceValue[king]};
static_assert(pieceValue[knight] == pieceValue[bishop]);

// A number on every square at once, one bit of it per set (bit k of the
// number on square i is bit i of bit[k]). A piece adds at most one to a
// square, so the bits hold every piece of a side and the one more that
// settlemaps adds for its comparisons.
constexpr i32 squareCountBits = 5;
static_assert((1 << squareCountBits) > pieceListMaxEntries + 1);
struct SquareCounts {
  std::uint64_t bit[squareCountBits];
};

// The first pass's maps as attack sets. Every attack a piece makes is
// counted in its side's attack count (x-rays through battery partners and
// the back-up of a pawn's capture included); only its direct attacks enter
// the set of its class, which gives the cheapest attacker of a square.
struct AttackMaps {
  std::uint64_t byClass[2][attackClassCount];  // [side index][class]: direct attacks
  SquareCounts count[2];                       // [side index]: attacks, x-rays included
  std::uint64_t pinned;                        // pieces pinned by a slider
  // Settled from the above once the first pass is done (settlemaps):
  // lead[si][k] the squares where side si's attacks outnumber the other
  // side's by k or more (k = 0, 1, 2); attacked[si] every square si
  // attacks directly; cheaper[si][c] the squares si attacks directly with a
  // class below c.
  std::uint64_t lead[2][3];
  std::uint64_t attacked[2];
  std::uint64_t cheaper[2][attackClassCount];
};

// A threat step or a king's check the second pass met: they bear on the
// threat record in the order of the listing, and are played in it once
// every piece is done. For a check, moves holds the king's flight squares.
struct PendingStep {
  i32 sq;
  i32 side;
  i32 value;
  i32 moves;
  bool check;
};

struct EvalFrame {
  const Position* pos;
  const PieceList* lists;
  i32 sideToMove;
  std::uint64_t occupied;  // the board's occupied squares, bit i for board index i

  // listed[side index][type]: the squares of the pieces the lists hold,
  // [side index][0] all of them (fullevaluate).
  std::uint64_t listed[2][7];
  i32 pieceScore[64];  // running score of the piece on each square
  // sliderAttacks[square]: the squares the bishop, rook or queen there
  // attacks directly (first pass), read again by its mobility.
  std::uint64_t sliderAttacks[64];
  AttackMaps maps;
  i32 metNonPawnPiece;  // the first pass saw a knight, bishop, rook or queen
  i32 pawnPhase;
  i32 kingWeight;
  ThreatRecord threat;
  PendingStep pending[2 * pieceListMaxEntries];
  i32 pendingCount;

  i32 termScore[termCount][2];  // [term][side index credited]
};

// The first pass's maps built square by square on the board, as the walk
// that is the slow way of the attack sets builds them.
struct SquareMaps {
  i32 attackBalance[64];        // White attacks minus Black attacks, x-rays included
  i32 cheapestAttacker[64][2];  // [square][side index]: least direct attacker value
  i32 pinnedFlag[64];           // 1 on a piece pinned by a slider
};

// The frame of the last full evaluation; tests and the trace read it.
extern constinit thread_local EvalFrame evalFrame;

// The pawnPhase of a pawn ending (no pieces but kings and pawns).
constexpr i32 pawnEndingPhase = 6;

// ---- helpers shared by the passes (frame.cpp) ----
constexpr i32 piecetype(i32 code) { return code < 0 ? -code : code; }
// The file and the rank of a board index (never negative: a shift and a mask).
constexpr i32 fileof(i32 sq) { return sq >> 3; }
constexpr i32 rankof(i32 sq) { return sq & 7; }
static_assert(square(5, 2) >> 3 == 5 && (square(5, 2) & 7) == 2);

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
void resetsquaremaps(SquareMaps* maps);
// The derived sets of the maps, once the first pass is done.
void settlemaps(AttackMaps* maps);

// ---- the maps read square by square ----
constexpr bool insquares(std::uint64_t squares, i32 sq) { return (squares >> sq & 1) != 0; }

// The value of the cheapest piece of side index si attacking sq directly,
// or `none`.
inline i32 cheapestattacker(const EvalFrame* f, i32 sq, i32 si) {
  for (i32 c = 0; c < attackClassCount; ++c)
    if (insquares(f->maps.byClass[si][c], sq)) return classValue[c];
  return none;
}
// White's attacks on sq minus Black's.
i32 attackbalance(const EvalFrame* f, i32 sq);
// Whether side index si's attacks on sq outnumber the other side's by at
// least `lead` (0, 1 or 2), from the settled maps.
inline bool leads(const EvalFrame* f, i32 sq, i32 si, i32 lead) {
  return insquares(f->maps.lead[si][lead], sq);
}
inline bool pinnedat(const EvalFrame* f, i32 sq) { return insquares(f->maps.pinned, sq); }

// ---- the passes ----
// The first pass of one piece, and of all the listed pieces at once (in
// any order: every rule of the pass adds up, or keeps a least or a largest).
void firstpasspiece(EvalFrame* f, i32 sq, i32 side, i32 type);   // firstpass.cpp
void firstpass(EvalFrame* f);                                    // firstpass.cpp
// A piece's second pass leaves its threat step or check pending (see
// PendingStep); pendstep enters one.
void pawnsecondpass(EvalFrame* f, i32 sq, i32 side);             // pawns.cpp
void pawnssecondpass(EvalFrame* f, i32 side);                    // all of a side's, pawns.cpp
void piecesecondpass(EvalFrame* f, i32 sq, i32 side, i32 type);  // pieces.cpp
void piecessecondpass(EvalFrame* f, i32 side);  // all of a side's knights .. queens, pieces.cpp
inline void pendstep(EvalFrame* f, i32 sq, i32 side, i32 value, i32 moves, bool check) {
  f->pending[f->pendingCount++] = PendingStep{sq, side, value, moves, check};
}

// The second pass over the piece sets, kind by kind, the pending steps
// played in the listing's order at the end (frame.cpp); secondpassinorder,
// its slow way for the reference test, visits the listing in its order and
// plays each piece's steps at once; samesecondpass tells whether two frames
// hold the same results of it.
void secondpass(EvalFrame* f, const PieceListing& listing);
void secondpassinorder(EvalFrame* f, const PieceListing& listing);
bool samesecondpass(const EvalFrame* a, const EvalFrame* b);

// The first pass of one piece walked square by square on the board, its
// maps kept square by square: the slow way of firstpasspiece, for its debug
// check and the reference test (firstpass.cpp); and whether the frame and
// its attack sets hold what the walk left in `slow` and `walked` (frame.cpp).
void firstpasspiecebywalk(EvalFrame* f, SquareMaps* maps, i32 sq, i32 side, i32 type);
bool sameframe(const EvalFrame* fast, const EvalFrame* slow, const SquareMaps* walked);
// Whether the settled sets of the frame's maps say what the walked maps say.
bool samesettled(const EvalFrame* f, const SquareMaps* walked);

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
void kingcheck(EvalFrame* f, i32 sq, i32 side, i32 flights);                // kings.cpp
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
