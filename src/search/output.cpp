// The search's output lines. Printed values are search scores halved
// (evaluation units); the thinking line prints tenths of them.
#include "search/output.h"

#include <cstdio>
#include <cstring>

#include "eval/eval.h"
#include "search/node.h"
#include "search/tables.h"
#include "search/threads.h"

namespace talvik {

namespace {

constexpr i32 staticColumns = 4;  // static list entries per line
constexpr i32 listedRanges = 8;   // moves printed with their ranges
constexpr i32 bareColumns = 8;    // bare move texts per line after them
constexpr i32 refineTries = 20;
constexpr i32 pvDepth = maxDepthEighths;  // eighths of a ply the walk may follow
// Search scores are twice an evaluation unit, so dividing by 20 gives tenths of a unit: a score of
// 250 prints as 12.
constexpr i32 thinkingScale = 20;         // search units per printed unit

// The text buffer needs six bytes: four coordinate characters, a fifth for the promotion or a
// blank, and the terminator.
void moveof(const Move* move, char* text) {
  movetext(move->fromFile, move->fromRank, move->toFile, move->toRank, move->promotion, text);
}

// The buffer must be pvTextSize bytes long and already terminated, because its current length
// decides where the addition goes. Whatever does not fit is cut off, and the text stays
// terminated.
void appendtext(char* text, const char* more) {
  const std::size_t used = std::strlen(text);
  const std::size_t room = pvTextSize - used;
  std::snprintf(text + used, room, "%s", more);
}

// The table entry whose move the principal-variation walk follows, into
// *found; false when there is none.
bool pventry(const HashKey* key, TableEntry* found) {
  // One index serves both bound tables. The entries are read into local copies, so the entry
  // checked against the key is the very one returned.
  const std::size_t index = tableindex(key, transpositionTables.hashBits);
  const TableEntry lower =
      readslot(&transpositionTables, &transpositionTables.lowerBoundTable[index]);
  const TableEntry upper =
      readslot(&transpositionTables, &transpositionTables.upperBoundTable[index]);
  const bool lowerMatches = entrymatches(&lower, key) != 0;
  const bool upperMatches = entrymatches(&upper, key) != 0;
  if (lowerMatches && upperMatches) {
    // With both tables matching, the deeper entry wins: remaining depths 24 and 16 give the one
    // with 24. At equal depth the smaller ply wins, and a full tie goes to the lower-bound entry.
    if (lower.remainingDepth != upper.remainingDepth) {
      *found = lower.remainingDepth > upper.remainingDepth ? lower : upper;
    } else {
      *found = lower.ply > upper.ply ? upper : lower;
    }
    return true;
  }
  if (lowerMatches) *found = lower;
  if (upperMatches) *found = upper;
  return lowerMatches || upperMatches;
}

// A matching key alone is not enough to play the stored move: it must also be among the moves
// generated for this position, and the stored piece codes must agree with the board. The caller's
// list is overwritten on the way, and the move is filled in even when the answer is false.
bool islegal(const TableEntry* entry, Position* pos, i32 side, MoveList* list, Move* move) {
  *move = entrymove(entry);
  const i32 last = legalmoves(side, list, pos, 0);
  return findmove(list, last, *move) >= 0 &&
         pos->at(move->fromFile, move->fromRank) == entry->pieceFrom &&
         pos->at(move->toFile, move->toRank) == entry->pieceTo;
}

// Narrows the range of the listed move m with up to refineTries searches,
// without a time limit.
void refine(RootState* root, i32 m) {
  // While this is set searchbudget returns 0. The only early exits below are breaks out of the
  // loop, so the reset at the end is reached every time; skipping it would leave later searches
  // without their time budget.
  root->sc->refining = 1;
  RootEntry* entry = &root->entry[m];
  RootChild child;
  enterrootmove(root, m, &child);
  for (i32 attempt = 0; attempt < refineTries; ++attempt) {
    if (entry->lowerProven != 0 && entry->upperProven != 0 && entry->lower >= entry->upper) break;
    i32 gamma = oddmid(entry->lower, entry->upper);
    // An unproven side is tested first, just outside its present value: an unproven lower of 100
    // is tried with gamma 99, where a result above gamma proves it. Only when both sides are
    // proven does the midpoint split the range. If neither is, the lower side goes first.
    if (entry->lowerProven == 0) {
      gamma = entry->lower - 1;
    } else if (entry->upperProven == 0) {
      gamma = entry->upper + 1;
    }
    // A test may run long, so the part of the list already printed is pushed out before it starts.
    std::fflush(stdout);
    testrootmove(root, m, &child, gamma);
    // A stopped search returns a meaningless result, so no further try is built on it.
    if (searchRunning == 0) break;
  }
  leaverootmove(root, m, &child);
  root->sc->refining = 0;
}

// Closes the bracket that printrange left open. The move is made on the root's own board but on
// copies of key and material, and taken back once the line is printed.
void printpv(RootState* root, i32 m) {
  const Move* move = &(*root->moves)[m];
  HashKey childKey = root->key;
  Material child = root->material;
  MoveUndo undo;
  playmove(move, root->side, &childKey, &child, root->pos, &root->lists, &root->map, &undo);
  std::printf("] PV:");
  // pvwalk appends, so the text of the previous move must be emptied first.
  root->pvText[0] = '\0';
  pvwalk(&childKey, root->pos, &root->lists, &root->map, -root->side, onePly, pvDepth,
         root->pvText);
  std::printf("%s\n", root->pvText);
  takeback(move, root->side, root->pos, &root->lists, &root->map, &undo);
}

// A question mark after a bound means it is not proven: lower 84 unproven and upper 120 proven
// show as 42? and 60. The closing bracket is left to the caller, which may add a variation.
void printrange(RootState* root, i32 m) {
  char text[6];
  moveof(&(*root->moves)[m], text);
  const RootEntry& entry = root->entry[m];
  std::printf("%s=[% 7ld%s..% 7ld%s", text, static_cast<long>(entry.lower / 2),
              entry.lowerProven != 0 ? " " : "?", static_cast<long>(entry.upper / 2),
              entry.upperProven != 0 ? " " : "?");
}

void printrangelist(RootState* root) {
  std::printf("current best-first move list with respective value range:\n");
  for (i32 i = 0; i <= root->lastIndex; ++i) {
    const i32 m = root->order[i];
    if (i < listedRanges) {
      if (root->showPv != 0 && searchRunning == 1) refine(root, m);
      printrange(root, m);
      // The flag is read again because the refinement just above may itself have been stopped; the
      // line then ends without a variation.
      if (root->showPv != 0 && searchRunning == 1) {
        printpv(root, m);
      } else {
        std::printf("]\n");
      }
    } else {
      char text[6];
      moveof(&(*root->moves)[m], text);
      // Bare moves begin at position 8, so full rows end at 15, 23 and so on, and the last move
      // ends its row wherever it stands.
      const bool endOfLine = i % bareColumns == bareColumns - 1 || i == root->lastIndex;
      std::printf("%s%s", text, endOfLine ? "\n" : "\t");
    }
  }
}

void printthinking(const RootState* root) {
  char text[6];
  moveof(&(*root->moves)[root->choice], text);
  std::printf("%ld %ld %ld %ld %s\n", static_cast<long>(searchState.iterationDepth / onePly + 1),
              static_cast<long>(root->entry[root->order[0]].lower / thinkingScale),
              elapsedtime(root->sc) * centisecondsPerSecond,
              static_cast<long>(nodeCounter.nodeCount) + static_cast<long>(helpernodes()), text);
  // Output to a pipe is normally block-buffered, so without the flush an interface would get the
  // line late.
  std::fflush(stdout);
}

void printendline(const RootState* root) {
  const long elapsed = elapsedtime(root->sc);
  const i32 budget = root->sc->request->moveTimeBudget;
  if (searchRunning == 0) {
    // A stop before the budget ran out, or without a budget, prints only the interruption.
    if (budget > 0 && elapsed >= budget) {
      std::printf("time over\n");
    }
    std::printf("iteration interrupted - ");
  } else {
    std::printf("iteration finished - ");
  }
  std::printf("total time: %ld sec - #nodes: %ld\n\n", elapsed,
              static_cast<long>(nodeCounter.nodeCount) + static_cast<long>(helpernodes()));
}

void printconsoleiteration(RootState* root) {
  if (root->pondering != 0) {
    char text[6];
    moveof(&(*root->moves)[root->choice], text);
    std::printf("best move: %s=[% 7ld .. ?]\n", text, static_cast<long>(root->choiceValue / 2));
  } else {
    printrangelist(root);
  }
  printendline(root);
}

// The reported value is the entry's lower bound, so it counts as exact only when both sides are
// proven and have met. A proven range of 40 to 60 is reported as 40 with a lower bound.
ValueBound boundof(const RootEntry& entry) {
  if (entry.lowerProven != 0 && entry.upperProven != 0 && entry.lower >= entry.upper) {
    return ValueBound::exact;
  }
  return ValueBound::lower;
}

// Hands the iteration to whoever started the search: the choice's line,
// and with several best lines of a finished iteration the others in their
// rank.
void reportline(RootState* root, i32 m, i32 line) {
  char pv[pvTextSize];
  pvwords(root, m, pv);
  const RootEntry& entry = root->entry[m];
  // The initialisers follow the order of the first eight fields of IterationReport; the fields
  // with defaults are set one by one afterwards.
  IterationReport report{searchState.iterationDepth / onePly + 1,
                         entry.lower,
                         boundof(entry),
                         static_cast<u32>(nodeCounter.nodeCount) + helpernodes(),
                         elapsedtime(root->sc),
                         m,
                         searchRunning == 1 ? 1 : 0,
                         pv};
  report.lowerProven = entry.lowerProven != 0 ? 1 : 0;
  report.selDepth = selectivedepth();
  report.line = line;
  // The report and its pv text live on this stack frame, so a receiver must copy what it wants to
  // keep beyond the call.
  root->sc->report(root->sc, &report);
}

void reporttocaller(RootState* root) {
  reportline(root, root->choice, 1);
  if (searchRunning != 1) return;
  const i32 lines = root->sc->request->multiPv;
  for (i32 k = 1; k < lines && k <= root->lastIndex; ++k) reportline(root, root->order[k], k + 1);
}

}  // namespace

void refinerootmove(RootState* root, i32 m) { refine(root, m); }

void pvwords(RootState* root, i32 m, char* text) {
  const Move* move = &(*root->moves)[m];
  HashKey childKey = root->key;
  Material child = root->material;
  MoveUndo undo;
  playmove(move, root->side, &childKey, &child, root->pos, &root->lists, &root->map, &undo);
  root->pvText[0] = '\0';
  pvwalk(&childKey, root->pos, &root->lists, &root->map, -root->side, onePly, pvDepth,
         root->pvText);
  takeback(move, root->side, root->pos, &root->lists, &root->map, &undo);
  // The walk's "-e7e5 -g1f3 ." becomes "e2e4 e7e5 g1f3": every move text
  // without its dash and its trailing blank, and no end mark.
  char first[6];
  moveof(move, first);
  std::size_t length = 0;
  for (const char* c = first; *c != '\0' && *c != ' '; ++c) text[length++] = *c;
  // Each round adds at most a blank and five characters, so the margin of 7 also keeps room for
  // the terminator; a longer variation ends at a whole move.
  for (const char* c = root->pvText; *c != '\0' && length + 7 < pvTextSize; ++c) {
    if (*c != '-') continue;
    text[length++] = ' ';
    for (++c; *c != '\0' && *c != ' ' && *c != '-' && *c != '.'; ++c) text[length++] = *c;
    // The inner loop stops on the character after the move, and the outer loop will advance once
    // more. Stepping back keeps it from skipping a dash or running past the terminator.
    --c;
  }
  text[length] = '\0';
}

void printstaticlist(const RootState* root) {
  std::printf("current best-first move list with respective evaluation:\n");
  for (i32 i = 0; i <= root->lastIndex; ++i) {
    const i32 m = root->order[i];
    char text[6];
    moveof(&(*root->moves)[m], text);
    const bool endOfLine = i % staticColumns == staticColumns - 1 || i == root->lastIndex;
    std::printf("%s=% 7ld%s", text, static_cast<long>(root->entry[m].staticValue / 2),
                endOfLine ? "\n" : "\t");
  }
  const i32 budget = root->sc->request->moveTimeBudget;
  if (budget > 0) {
    std::printf("\n- time for this move: %ld sec -\n\n", static_cast<long>(budget));
  } else {
    std::printf("\n- time for this move: ? sec -\n\n");
  }
}

void printiterationstart(i32 iterationDepth) {
  std::printf("new iteration with depth %ld\n", static_cast<long>(iterationDepth / onePly + 1));
  std::fflush(stdout);
}

// The report call comes last on purpose of order: refinement in the console list can narrow the
// ranges or end in a stop, and the report then carries that state. UCI and silent modes print
// nothing here and rely on the call alone.
void reportiteration(RootState* root) {
  switch (root->sc->request->output) {
    case SearchOutput::console:
      printconsoleiteration(root);
      break;
    case SearchOutput::xboard:
      if (root->showPv != 0) printthinking(root);
      break;
    case SearchOutput::uci:
    case SearchOutput::silent:
      break;
  }
  if (root->sc->report != nullptr) reporttocaller(root);
}

void pvwalk(const HashKey* key, Position* pos, PieceList* lists, SquareIndexMap* map, i32 side,
            i32 ply8, i32 depthLeft, char* text) {
  // This limit ends the walk even if the stored moves lead round in a circle, and it is checked
  // before plymoves picks the working list for this ply.
  if (depthLeft < 1 || ply8 > pvDepth) {
    appendtext(text, ".");
    return;
  }
  TableEntry entry;
  Move move;
  // The order of the tests matters: the entry is filled only when pventry succeeds, and the move
  // only once islegal has run.
  if (!pventry(key, &entry) || entry.remainingDepth < 0 ||
      !islegal(&entry, pos, side, plymoves(ply8), &move)) {
    appendtext(text, ".");
    return;
  }
  char moveText[6];
  moveof(&move, moveText);
  appendtext(text, "-");
  appendtext(text, moveText);
  HashKey childKey = *key;
  // playmove wants a material record to update, but the walk never reads it, so a zeroed one will
  // do.
  Material unused{{0, 0}};
  MoveUndo undo;
  playmove(&move, side, &childKey, &unused, pos, lists, map, &undo);
  pvwalk(&childKey, pos, lists, map, -side, ply8 + onePly, depthLeft - onePly, text);
  // Each level takes back its own move after the deeper ones have returned, so the board, lists
  // and map end as they began. The early returns above come before any move is made.
  takeback(&move, side, pos, lists, map, &undo);
}

}  // namespace talvik
