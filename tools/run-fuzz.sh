#!/bin/sh
# Builds the libFuzzer targets of tests/fuzz with clang in build/fuzz and runs
# each for a fixed time on a working copy of its seed corpus, then prints how
# many inputs each one ran. Any crash, sanitizer report or failed check stops
# the script with the input kept under build/fuzz/artifacts.
#
#   tools/run-fuzz.sh           CI: 15 seconds a target
#   tools/run-fuzz.sh 600       ten minutes a target (the hour-long run)
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-15}
# A fixed seed by default, so that a CI run walks the same way each time;
# give FUZZ_SEED=0 for a fresh one.
seed=${FUZZ_SEED:-1}
jobs=$(nproc 2>/dev/null || echo 2)
root=$(pwd)
build="$root/build/fuzz"
targets="fuzz_fen fuzz_move fuzz_gamefile fuzz_book fuzz_editor fuzz_commands fuzz_uci"
# The tools' readers: analyse's PGN and epd's EPD.
targets="$targets fuzz_pgnreader fuzz_epdreader"

CXX=${FUZZ_CXX:-clang++} cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALVIK_TESTS=OFF -DTALVIK_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz

mkdir -p "$build/artifacts"
# The targets' working folders, in memory when the machine has room there.
scratch=$(mktemp -d /dev/shm/talvik-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TALVIK_FUZZ_SCRATCH="$scratch"
for target in $targets; do
  # New inputs go into the working copy; the seeds in the tree stay small.
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  cp "$root/tests/fuzz/corpus/$target/"* "$corpus/"
  log="$build/$target.log"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$build/$target" -seed="$seed" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target: FAILED (log $log, input in $build/artifacts)"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$target: $runs inputs in $seconds s, no failure"
done
