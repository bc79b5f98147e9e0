#!/usr/bin/env bash
# Paired runs against one peer each, printed as the ratio of the medians of
# the times (ours / peer; below 1 is faster). Per round our algorithm runs
# through hash_file_speed (GetFileHash) and then the peer on the same file,
# page cache warm; the digests must agree where the peer prints the same one.
#   bench/hash/compare_medians.sh [build/release] [file] [size-in-MiB] [rounds]
# Pairs: MD5 / md5sum, SHA-512 / sha512sum (target <= 1.0) and the three
# CRC-32 presets / `cksum -a crc` (target <= 1.3; cksum computes its own
# CRC-32 with the length appended, so only the time is compared).
set -euo pipefail
BUILD=${1:-build/release}
FILE=${2:-/tmp/vx_hash_bench.bin}
SIZE_MIB=${3:-256}
ROUNDS=${4:-5}
TOOL="$BUILD/bench/hash/hash_file_speed"
[ -x "$TOOL" ] || { echo "missing $TOOL" >&2; exit 2; }
want=$((SIZE_MIB * 1024 * 1024))
have=$(stat -c %s "$FILE" 2>/dev/null || echo 0)
[ "$have" = "$want" ] || head -c "$want" /dev/urandom > "$FILE"
cat "$FILE" > /dev/null
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
now() { date +%s.%N; }
status=0
printf '%-6s %-28s %-14s %9s %9s %7s\n' id algorithm peer "ours s" "peer s" ratio
for pair in "5003 md5sum" "7005 sha512sum" "2001 cksum -a crc" "2002 cksum -a crc" "2003 cksum -a crc"; do
  read -r id peer <<< "$pair"
  ours=(); theirs=(); name=""
  for ((r = 0; r < ROUNDS; r++)); do
    read -r _ name mbs hex < <("$TOOL" "$FILE" "$id")
    ours+=("$(echo "scale=6; $want / 1000000 / $mbs" | bc)")
    t0=$(now)
    out=$($peer "$FILE" | awk '{print $1}')
    t1=$(now)
    theirs+=("$(echo "$t1 - $t0" | bc)")
    if [ "$peer" != "cksum -a crc" ] && [ "${out^^}" != "$hex" ]; then echo "DIGEST MISMATCH $id vs $peer"; status=1; fi
  done
  mo=$(printf '%s\n' "${ours[@]}" | median)
  mp=$(printf '%s\n' "${theirs[@]}" | median)
  printf '%-6s %-28s %-14s %9.3f %9.3f %7.2f\n' "$id" "$name" "$peer" "$mo" "$mp" "$(echo "scale=4; $mo / $mp" | bc)"
done
echo "(medians of $ROUNDS paired rounds, $SIZE_MIB MiB)"
exit $status
