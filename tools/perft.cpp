#include <cstdio>

#include "tools.h"

namespace talvik::tools {

int perft(int, char**) {
  std::printf("perft: not built yet\n");
  return 1;
}

}  // namespace talvik::tools
