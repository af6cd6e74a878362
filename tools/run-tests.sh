#!/bin/sh
# Builds the developer configuration and the sanitizer configuration and runs
# the whole test suite in both. Tests whose names contain "Long" are left out;
# run them with: ctest --test-dir build/dev -R Long
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build/dev -DCMAKE_BUILD_TYPE=Debug
cmake --build build/dev -j "$jobs"
ctest --test-dir build/dev --output-on-failure -j "$jobs" -E Long

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTALVIK_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -E Long
