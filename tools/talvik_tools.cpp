// talvik-tools: developer tools (perft, bench).
#include <cstdio>
#include <cstring>

#include "tools.h"

namespace {

void usage() {
  std::printf("usage: talvik-tools perft DEPTH FEN...\n");
  std::printf("       talvik-tools bench [DEPTH]\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage();
    return 1;
  }
  if (std::strcmp(argv[1], "perft") == 0) return talvik::tools::perft(argc - 2, argv + 2);
  if (std::strcmp(argv[1], "bench") == 0) return talvik::tools::bench(argc - 2, argv + 2);
  usage();
  return 1;
}
