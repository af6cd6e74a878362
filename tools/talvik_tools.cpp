// talvik-tools: developer tools (perft, bench) and the tools for users who
// test and tune the program (epd, eval, analyse, and the match runner's
// referee).
#include <cstdio>
#include <cstring>

#include "tools.h"

namespace {

void usage() {
  std::printf("usage: talvik-tools perft DEPTH FEN...\n");
  std::printf("       talvik-tools bench [DEPTH]\n");
  std::printf("       talvik-tools epd FILE [--depth N | --time S] [--hash N]\n");
  std::printf("       talvik-tools eval FEN...\n");
  std::printf(
      "       talvik-tools analyse GAME.pgn [--depth N | --time S] [--hash N]"
      " [--out OUT.pgn] [--svg GRAPH.svg]\n");
  std::printf("       talvik-tools referee   (the rules of a match game, for tools/match.py)\n");
}

struct Tool {
  const char* name;
  int (*run)(int argc, char** argv);
};

constexpr Tool toolTable[] = {
    {"perft", talvik::tools::perft},     {"bench", talvik::tools::bench},
    {"epd", talvik::tools::epd},         {"eval", talvik::tools::eval},
    {"analyse", talvik::tools::analyse}, {"referee", talvik::tools::referee},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2) {
    for (const Tool& tool : toolTable) {
      if (std::strcmp(argv[1], tool.name) == 0) return tool.run(argc - 2, argv + 2);
    }
  }
  usage();
  return 1;
}
