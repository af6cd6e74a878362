#include <cstdio>

#include "tools.h"

namespace talvik::tools {

int bench(int, char**) {
  std::printf("bench: not built yet\n");
  return 1;
}

}  // namespace talvik::tools
