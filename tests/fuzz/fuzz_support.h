// What the libFuzzer targets share: a scratch working folder (the program
// names its files relative to it), standard output thrown away, input fed
// to the word reader through standard input, and the soundness checks a
// position or a game that the program accepted must pass. A failed check
// stops the run like a crash, so that libFuzzer keeps the input.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontend/frontend.h"
#include "frontend/input.h"
#include "position/consistency.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/position.h"

namespace talvik::fuzz {

inline void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

// The folder libFuzzer was started in (its corpus and artifact paths are
// relative to it) and the scratch folder every input runs in.
struct FuzzFolders {
  int home;
  int scratch;
  std::string scratchPath;
};
inline FuzzFolders fuzzFolders = {-1, -1, std::string()};

inline void removescratch() {
  std::error_code ignored;
  std::filesystem::remove_all(fuzzFolders.scratchPath, ignored);
}

// Key tables, a scratch folder of our own and a silent standard output
// (unless TALVIK_FUZZ_OUTPUT is set, to watch one input). The scratch folder
// lies in TALVIK_FUZZ_SCRATCH when it is set (the run script gives a folder
// it removes afterwards: libFuzzer's time limit ends the process without
// the exit handlers), else in memory when the machine has a folder there,
// so that the book's sync costs nothing.
inline void startfuzzing() {
  initkeys();
  const char* given = std::getenv("TALVIK_FUZZ_SCRATCH");
  const char* base = given != nullptr                ? given
                     : access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                     : "/tmp";
  std::string pattern = std::string(base) + "/talvik-fuzz-XXXXXX";
  require(mkdtemp(pattern.data()) != nullptr, "scratch folder");
  fuzzFolders.scratchPath = pattern;
  fuzzFolders.home = open(".", O_RDONLY | O_DIRECTORY);
  fuzzFolders.scratch = open(pattern.c_str(), O_RDONLY | O_DIRECTORY);
  require(fuzzFolders.home >= 0 && fuzzFolders.scratch >= 0, "folders");
  std::atexit(removescratch);
  if (std::getenv("TALVIK_FUZZ_OUTPUT") == nullptr) {
    require(std::freopen("/dev/null", "w", stdout) != nullptr, "silent output");
  } else {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  }
}

// For the life of one input the working folder is the scratch folder.
class InScratch {
 public:
  InScratch() { require(fchdir(fuzzFolders.scratch) == 0, "enter scratch folder"); }
  ~InScratch() { require(fchdir(fuzzFolders.home) == 0, "leave scratch folder"); }
  InScratch(const InScratch&) = delete;
  InScratch& operator=(const InScratch&) = delete;
};

// The input becomes standard input, as a file (every search then stops at
// its first poll, as with a script given to the program), and the word
// reader starts on it afresh.
inline void feedinput(const std::uint8_t* data, std::size_t size) {
  const int file = memfd_create("talvik-fuzz-input", 0);
  require(file >= 0, "input file");
  std::size_t written = 0;
  while (written < size) {
    const ssize_t sent = write(file, data + written, size - written);
    require(sent > 0, "write input");
    written += static_cast<std::size_t>(sent);
  }
  require(lseek(file, 0, SEEK_SET) == 0, "rewind input");
  require(dup2(file, 0) == 0, "input on descriptor 0");
  close(file);
  resetinput(0);
}

// The records of a position built by setposition agree with its board, the
// position passes the admission test, and generating its moves leaves it
// as it was; every legal move made and taken back leaves it as it was.
inline void checkposition(const Position& start, i32 side) {
  Position pos = start;
  PieceList lists;
  SquareIndexMap map;
  HashKey key;
  Material material;
  setposition(&key, &pos, &lists, &map, &material);
  const char* wrong = "";
  require(positionok(&pos, &lists, &map, &key, &material, &wrong) == 1, wrong);
  Position admitted = pos;
  admitted.sidetomove() = side;
  require(admitposition(&admitted, &wrong) == 1, wrong);
  const Position before = pos;
  MoveList moves;
  const i32 last = legalmoves(side, &moves, &pos, 0);
  require(pos == before, "move generation changed the position");
  for (i32 i = 0; i <= last; ++i) {
    HashKey childKey = key;
    Material childMaterial = material;
    MoveUndo undo;
    playmove(&moves[i], side, &childKey, &childMaterial, &pos, &lists, &map, &undo);
    require(positionok(&pos, &lists, &map, &childKey, &childMaterial, &wrong) == 1, wrong);
    require(safesquare(&pos, side, pos.kingfile(side), pos.kingrank(side)) != 0,
            "a legal move leaves its king in check");
    takeback(&moves[i], side, &pos, &lists, &map, &undo);
  }
  require(pos == before, "a move taken back left the position changed");
}

// A game the loader or the editor accepted is sound in every record.
inline void checkgame(const Game& g) {
  require(g.gamePlies >= 0 && g.gamePlies < maxGamePlies, "plies");
  require(g.gameRecord[g.gamePlies].fromFile == -1, "end mark");
  require(g.history.keyHistoryCount == g.gamePlies, "key history");
  require(g.sideToMove == white || g.sideToMove == black, "side to move");
  const char* wrong = "";
  require(positionok(&g.position, &g.lists, &g.map, &g.key, &g.material, &wrong) == 1, wrong);
  checkposition(g.position, g.sideToMove);
}

}  // namespace talvik::fuzz
