#!/bin/sh
# Time to depth on several threads: searches 20 middlegame positions (the
# first 20 of tests/data/bratko-kopec.epd) to a fixed depth with 1, 2, 4 and
# 8 threads and prints, for each, the wall and processor time, the speed-up
# of the wall time against one thread and the nodes per second (the
# helpers' nodes included) against one thread's.
#
#   tools/scaling.sh [-d DEPTH] [-r ROUNDS] [TOOLS]
#
# TOOLS is a talvik-tools binary (default build/release/talvik-tools, built
# when missing). With several rounds the minimum wall time of each thread
# count is taken. A benchmark: it asserts nothing.
set -eu
cd "$(dirname "$0")/.."

depth=7
rounds=1
while getopts "d:r:" option; do
  case $option in
    d) depth=$OPTARG ;;
    r) rounds=$OPTARG ;;
    *) echo "usage: $0 [-d DEPTH] [-r ROUNDS] [TOOLS]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
tools=${1:-build/release/talvik-tools}
if [ ! -x "$tools" ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTALVIK_TESTS=OFF >/dev/null
  cmake --build build/release -j >/dev/null
fi

positions=$(mktemp /tmp/talvik-scaling.XXXXXX)
trap 'rm -f "$positions"' EXIT
head -n 20 tests/data/bratko-kopec.epd >"$positions"

# One run: "wall-ms cpu-ms nodes-per-second".
run() {
  "$tools" bench "$depth" --threads "$1" --positions "$positions" |
    awk '/^time /{w=$2} /^cpu /{c=$2} /^nodes per second /{n=$4} END{print w, c, n}'
}

printf "depth %s, 20 positions, best of %s round(s)\n" "$depth" "$rounds"
printf "%7s %9s %9s %9s %12s %9s\n" threads wall-ms cpu-ms speed-up nps nps-ratio
baseWall=""
baseNps=""
for threads in 1 2 4 8; do
  best=""
  i=0
  while [ "$i" -lt "$rounds" ]; do
    line=$(run "$threads")
    wall=${line%% *}
    if [ -z "$best" ] || [ "$wall" -lt "${best%% *}" ]; then best=$line; fi
    i=$((i + 1))
  done
  set -- $best
  [ -n "$baseWall" ] || { baseWall=$1; baseNps=$3; }
  awk -v t="$threads" -v w="$1" -v c="$2" -v n="$3" -v bw="$baseWall" -v bn="$baseNps" \
    'BEGIN{printf "%7d %9d %9d %9.2f %12d %9.2f\n", t, w, c, bw / w, n, n / bn}'
done
