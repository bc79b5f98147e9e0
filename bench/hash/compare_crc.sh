#!/usr/bin/env bash
# CRC-32 beside `cksum -a crc`: both as whole processes on the same file
# (page cache warm), run alternately, CPU time (user + system) of each run
# from perf's task-clock; prints the medians and the ratio ours / cksum for
# the three CRC-32 presets. Also prints the ratio net of each program's
# start (the same run on an empty file subtracted), which is the cost of the
# hashing itself. Target: whole-process ratio <= 1.15.
#   bench/hash/compare_crc.sh [build/rel] [file] [size-in-MiB] [rounds]
# Needs perf (linux-perf); cksum computes its own CRC-32 with the length
# appended, so only the time is compared.
set -euo pipefail
BUILD=${1:-build/rel}
FILE=${2:-/tmp/vx_crc_bench.bin}
SIZE_MIB=${3:-256}
ROUNDS=${4:-15}
TOOL="$BUILD/bench/hash/hash_file_speed"
[ -x "$TOOL" ] || { echo "missing $TOOL: build hash_file_speed in a Release build" >&2; exit 2; }
command -v perf >/dev/null || { echo "perf is needed (Debian package linux-perf)" >&2; exit 2; }
want=$((SIZE_MIB * 1024 * 1024))
have=$(stat -c %s "$FILE" 2>/dev/null || echo 0)
[ "$have" = "$want" ] || head -c "$want" /dev/urandom > "$FILE"
EMPTY=$(mktemp)
trap 'rm -f "$EMPTY"' EXIT
cat "$FILE" > /dev/null
cpu_ms() { perf stat -x, -e task-clock "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ {print $1}'; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
printf '%-6s %10s %10s %7s %10s\n' id "ours ms" "cksum ms" ratio "net ratio"
for id in 2001 2002 2003; do
  ours=(); theirs=(); ours0=(); theirs0=()
  for ((r = 0; r < ROUNDS; r++)); do
    ours+=("$(cpu_ms "$TOOL" "$FILE" "$id")")
    theirs+=("$(cpu_ms cksum -a crc "$FILE")")
    ours0+=("$(cpu_ms "$TOOL" "$EMPTY" "$id")")
    theirs0+=("$(cpu_ms cksum -a crc "$EMPTY")")
  done
  mo=$(printf '%s\n' "${ours[@]}" | median); mp=$(printf '%s\n' "${theirs[@]}" | median)
  so=$(printf '%s\n' "${ours0[@]}" | median); sp=$(printf '%s\n' "${theirs0[@]}" | median)
  printf '%-6s %10.1f %10.1f %7.2f %10.2f\n' "$id" "$mo" "$mp" "$(echo "scale=4; $mo / $mp" | bc)" \
    "$(echo "scale=4; ($mo - $so) / ($mp - $sp)" | bc)"
done
echo "(medians of $ROUNDS alternating rounds, $SIZE_MIB MiB; start-up: ours ${so} ms, cksum ${sp} ms)"
