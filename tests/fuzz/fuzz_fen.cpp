// The FEN reader and the admission test: whatever text comes, the reader
// stays within it, and a position it admits is sound for setposition, the
// move generator and make/unmake.
#include "fuzz_support.h"

using namespace talvik;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::startfuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Position pos;
  const char* wrong = nullptr;
  if (readfen(text.c_str(), &pos, &wrong) == 1) fuzz::checkposition(pos, pos.sidetomove());
  return 0;
}
