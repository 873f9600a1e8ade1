#!/usr/bin/env bash
# run-fuzzer.sh FUZZER CORPUS OUT SECONDS: fuzzes for SECONDS from the kept CORPUS (read only),
# writing new inputs and any crash into OUT, and prints how many inputs ran.
set -euo pipefail
fuzzer=$1 corpus=$2 out=$3 seconds=$4
rm -rf "$out"
mkdir -p "$out/new"
# One process, so the time is the fuzzer's and the report comes out in one piece.
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/new" "$corpus" 2>"$out/log.txt" || {
  status=$?
  tail -n 60 "$out/log.txt"
  exit $status
}
grep -E "stat::number_of_executed_units|stat::peak_rss_mb|INFO: .*corpus" "$out/log.txt" | tail -n 4
