// What attacked pieces stand to lose: the threat step of each attacked
// piece, and the resolution that decides, for the side to move, which of the
// pending losses and gains are likely to happen.
#include "eval/frame.h"

namespace talvik {

namespace {

constexpr i32 immediateLossDivisor = 32;  // share credited to the opponent at once
constexpr i32 trappedLossDivisor = 4;     // extra share when the piece cannot move
constexpr i32 recordedLossDivisor = 4;    // share that enters the threat record
constexpr i32 pendingLossDivisor = 2;     // share of a pending threat the resolution weighs

}  // namespace

void threatstep(EvalFrame* f, i32 sq, i32 side, i32 value, i32 safeMoves) {
  const i32 si = sideindex(side);
  const i32 attacker = cheapestattacker(f, sq, 1 - si);
  const i32 defender = cheapestattacker(f, sq, si);
  i32 loss = value - attacker;
  if (!leads(f, sq, si, 0)) loss = defender < attacker ? value - attacker + defender : value;
  if (loss <= 0) return;
  i32 now = loss / immediateLossDivisor;
  if (safeMoves == 0) now += loss / trappedLossDivisor;
  addtotal(f, 1 - si, termThreat, now);
  const i32 threat = loss / recordedLossDivisor + f->pieceScore[sq];
  ThreatRecord& record = f->threat;
  if (side == f->sideToMove) {
    // Ties keep the piece met first.
    if (threat > record.moverThreat) {
      record.moverThreat2 = record.moverThreat;
      record.moverThreat = threat;
      record.moverThreatSquare = sq;
    } else if (threat > record.moverThreat2) {
      record.moverThreat2 = threat;
    }
  } else if (threat > record.opponentThreat) {
    record.opponentThreat = threat;
  }
}

// The mover either cashes its best capture and loses half of its most
// threatened piece, or saves that piece (when it is worth saving and not
// pinned) and loses half of the second.
void resolvethreats(EvalFrame* f) {
  const ThreatRecord& record = f->threat;
  const i32 best = record.moverThreat / pendingLossDivisor;
  const i32 second = record.moverThreat2 / pendingLossDivisor;
  const i32 gain = record.opponentThreat;
  const i32 mover = sideindex(f->sideToMove);
  const i32 other = 1 - mover;
  const bool pinned = pinnedat(f, record.moverThreatSquare);
  if (gain == 0) {
    if (best == 0) return;
    addtotal(f, other, termResolution, pinned ? best : second);
  } else if (gain > best || best - gain < second || pinned) {
    addtotal(f, mover, termResolution, gain);
    addtotal(f, other, termResolution, best);
  } else {
    addtotal(f, other, termResolution, second);
  }
}

}  // namespace talvik
