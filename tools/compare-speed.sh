#!/bin/sh
# Compares the speed of two commits on this machine.
#
#   tools/compare-speed.sh [-r ROUNDS] [-c] [NEW [OLD]]
#
# Builds talvik-tools of both commits in Release in temporary worktrees under
# /tmp, then runs "talvik-tools bench" and a perft from several positions on
# both, interleaved (old, new, old, new, ...) for ROUNDS rounds (default 5),
# and prints for every test the CPU time (user + system) of both builds, min
# and median, and the ratios new / old of the minimum and of the median. The
# minimum is the figure to trust on a loaded machine. A bench or perft whose
# counts differ between the two builds is reported and ends the script with
# status 1. With -c, it also counts the instructions of one bench of each
# build under callgrind (repeatable, unlike the times).
#
# NEW defaults to HEAD, OLD to c53839a (main when the speed work began).
set -eu

rounds=5
callgrind=0
while getopts "r:c" option; do
  case $option in
    r) rounds=$OPTARG ;;
    c) callgrind=1 ;;
    *) echo "usage: $0 [-r ROUNDS] [-c] [NEW [OLD]]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
new=${1:-HEAD}
old=${2:-c53839a}

repo=$(cd "$(dirname "$0")/.." && git rev-parse --show-toplevel)
newsha=$(git -C "$repo" rev-parse --short "$new")
oldsha=$(git -C "$repo" rev-parse --short "$old")
work=$(mktemp -d /tmp/talvik-speed.XXXXXX)
cleanup() {
  for sha in "$oldsha" "$newsha"; do
    git -C "$repo" worktree remove --force "$work/src-$sha" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

build() {
  sha=$1
  if [ ! -d "$work/src-$sha" ]; then
    git -C "$repo" worktree add --detach "$work/src-$sha" "$sha" >/dev/null 2>&1
  fi
  cmake -S "$work/src-$sha" -B "$work/build-$sha" -DCMAKE_BUILD_TYPE=Release \
    -DTALVIK_TESTS=OFF >/dev/null
  cmake --build "$work/build-$sha" -j 2 --target talvik-tools >/dev/null
}

echo "old $oldsha ($old), new $newsha ($new), $rounds rounds"
build "$oldsha"
build "$newsha"

# Each test: a name and the arguments of talvik-tools. The perft depths
# keep each run near a second or more, well above the timer's 10 ms.
tests="bench|bench
perft-start-6|perft 6
perft-kiwipete-5|perft 5 r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1
perft-endgame-7|perft 7 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1
perft-position5-5|perft 5 rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"

# Runs one test on one build: appends its CPU seconds to the build's list and
# keeps the counts (every line but the timing lines) for the comparison.
runone() {
  sha=$1
  name=$2
  shift 2
  cd "$work/build-$sha"
  /usr/bin/time -f "%U %S" -o "$work/time" ./talvik-tools "$@" >"$work/out" 2>&1
  awk '{ printf "%.3f\n", $1 + $2 }' "$work/time" >>"$work/$name.$sha.times"
  grep -v -e '^time' -e '^nodes per second' "$work/out" >"$work/$name.$sha.counts"
  cd "$repo"
}


echo "$tests" | while IFS='|' read -r name args; do
  # shellcheck disable=SC2086
  for round in $(seq "$rounds"); do
    runone "$oldsha" "$name" $args
    runone "$newsha" "$name" $args
  done
done

stats() {
  sort -n "$1" | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f %.3f\n", v[1], m }'
}

printf "%-20s %9s %9s %9s %9s %8s %8s\n" test old-min old-med new-min new-med ratio-min ratio-med
echo "$tests" | while IFS='|' read -r name args; do
  set -- $(stats "$work/$name.$oldsha.times") $(stats "$work/$name.$newsha.times")
  awk -v n="$name" -v a="$1" -v b="$2" -v c="$3" -v d="$4" 'BEGIN {
    printf "%-20s %9.3f %9.3f %9.3f %9.3f %8.3f %8.3f\n", n, a, b, c, d, c / a, d / b }'
  if ! cmp -s "$work/$name.$oldsha.counts" "$work/$name.$newsha.counts"; then
    echo "  COUNTS DIFFER in $name:"
    diff "$work/$name.$oldsha.counts" "$work/$name.$newsha.counts" | head -10
    touch "$work/differ"
  fi
done
grep -h '^nodes' "$work/bench.$newsha.counts" | sed 's/^/bench signature: /'

if [ "$callgrind" = 1 ]; then
  for sha in "$oldsha" "$newsha"; do
    cd "$work/build-$sha"
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.$sha" ./talvik-tools bench \
      >/dev/null 2>"$work/cg.$sha.log"
    grep 'Collected' "$work/cg.$sha.log" | awk '{ print $NF }' >"$work/ir.$sha"
    cd "$repo"
  done
  awk -v a="$(cat "$work/ir.$oldsha")" -v b="$(cat "$work/ir.$newsha")" 'BEGIN {
    printf "bench instructions: old %.0f, new %.0f, ratio %.3f\n", a, b, b / a }'
fi

if [ -e "$work/differ" ]; then exit 1; fi
exit 0
