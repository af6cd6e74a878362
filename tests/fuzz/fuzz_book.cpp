// The book compiler on any "openings.txt", then the probe on the book it
// made and on the input itself taken as a damaged "openings.dat": the
// compiler leaves no stray file, and the probe answers no move or a legal
// one of the position it was asked about.
#include <dirent.h>

#include <cstring>
#include <fstream>

#include "book/book.h"
#include "fuzz_support.h"

using namespace talvik;

namespace {

constexpr const char* lines[][3] = {
    {"", "", ""}, {"e4", "", ""}, {"e4", "e5", "Nf3"}, {"d4", "Nf6", ""}};

void write(const char* name, const std::uint8_t* data, std::size_t size) {
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Only the two book files may be in the folder after a compile.
void checkfolder() {
  DIR* folder = opendir(".");
  fuzz::require(folder != nullptr, "open folder");
  while (const dirent* entry = readdir(folder)) {
    const char* name = entry->d_name;
    fuzz::require(std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0 ||
                      std::strcmp(name, "openings.txt") == 0 ||
                      std::strcmp(name, "openings.dat") == 0,
                  "a stray file beside the book");
  }
  closedir(folder);
}

void probealong(const char* const* line) {
  Position pos;
  initboard(&pos);
  PieceList lists;
  SquareIndexMap map;
  HashKey key;
  Material material;
  MoveList moves;
  i32 order[moveListCapacity];
  i32 side = white;
  for (int ply = 0;; ++ply) {
    setposition(&key, &pos, &lists, &map, &material);
    const i32 last = legalmoves(side, &moves, &pos, 0);
    for (i32 i = 0; i <= last; ++i) order[i] = i;
    const i32 found = probebook(&key, side, &moves, last, order);
    fuzz::require(found == bookNoMove || (found >= 0 && found <= last),
                  "book move outside the list");
    if (ply == 3 || line[ply][0] == '\0') return;
    char word[inputWordSize] = {};
    std::strcpy(word, line[ply]);
    const i32 index = parsemove(word, side, &pos, &moves, last);
    fuzz::require(index >= 0, "line move");
    i32 capturedEntry = 0;
    const Move m = moves[index];
    makemove(&key, side, &pos, &lists, &map, m.fromFile, m.fromRank, m.toFile, m.toRank,
             m.promotion, &material, &capturedEntry);
    side = -side;
  }
}

void probeall() {
  for (const auto& line : lines) probealong(line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startfuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InScratch inScratch;
  std::remove("openings.dat");
  write("openings.txt", data, size);
  createbook();
  checkfolder();
  probeall();
  write("openings.dat", data, size);
  probeall();
  return 0;
}
