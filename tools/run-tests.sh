#!/bin/sh
# Builds the developer, sanitizer and Release configurations; runs every test
# but the slow ones (label "slow") in the first two and every test, the slow
# ones too, in the Release build, and checks in all three that
# `talvik-tools bench` prints the signature the README names. The Release
# build with its tests has a folder of its own, build/release-tests, so that
# the README's build/release (without tests) is left as it is. A
# ThreadSanitizer build runs the search tests on several threads.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# The README names it as "Current signature:" and then **N**, maybe on the next line.
signature=$(grep -A1 'Current signature:' README.md | sed -n 's/.*\*\*\([0-9]*\)\*\*.*/\1/p' | head -n 1)
if [ -z "$signature" ]; then
  echo "run-tests: no bench signature in README.md" >&2
  exit 1
fi

# The total node count of the bench in one build folder against the README's.
checkbench() {
  total=$("$1/talvik-tools" bench | sed -n 's/^nodes \([0-9]*\)$/\1/p')
  if [ "$total" != "$signature" ]; then
    echo "run-tests: $1 bench prints nodes $total, the README names $signature" >&2
    exit 1
  fi
  echo "run-tests: $1 bench nodes $total"
}

cmake -S . -B build/dev -DCMAKE_BUILD_TYPE=Debug
cmake --build build/dev -j "$jobs"
ctest --test-dir build/dev --output-on-failure -j "$jobs" -LE slow
checkbench build/dev

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTALVIK_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
export ASAN_OPTIONS UBSAN_OPTIONS
ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -LE slow
checkbench build/sanitize

# The ThreadSanitizer build runs the searches on several threads.
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIK_TSAN=ON
cmake --build build/tsan -j "$jobs" --target search_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/search_tests --gtest_filter='Threads*'

cmake -S . -B build/release-tests -DCMAKE_BUILD_TYPE=Release
cmake --build build/release-tests -j "$jobs"
ctest --test-dir build/release-tests --output-on-failure -j "$jobs"
checkbench build/release-tests
