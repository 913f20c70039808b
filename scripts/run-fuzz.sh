#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for FUZZ_SECONDS each (default 60),
# one after the other, and prints per target the executions, the seconds and
# the size of its corpus.
#   scripts/run-fuzz.sh <fuzz build folder> [target...]
# The seeds in fuzz/corpus/<target>/ are read, never written: what the search
# adds goes to <build>/corpus/<target>/, a failing input to
# <build>/artifacts/<target>/ (copy it into fuzz/corpus/<target>/ once fixed,
# so that `make test` replays it). An input that runs over FUZZ_TIMEOUT
# seconds (default 1) counts as a hang, one over FUZZ_RSS_MB (default 2048) as
# running out of memory. The summary gives the slowest input too.
set -uo pipefail
# Absolute, as a target may change its working folder while it runs.
build="$(cd "$1" && pwd)"
shift
seconds="${FUZZ_SECONDS:-60}"
timeout="${FUZZ_TIMEOUT:-1}"
rss="${FUZZ_RSS_MB:-2048}"
src="$(cd "$(dirname "$0")/.." && pwd)"

targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for exe in "$build"/bin/fuzz_*; do
    [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
fi

status=0
summary=()
for t in "${targets[@]}"; do
  exe="$build/bin/fuzz_$t"
  work="$build/corpus/$t"
  art="$build/artifacts/$t"
  mkdir -p "$work" "$art"
  log="$build/fuzz_$t.log"
  echo "fuzz: $t for $seconds s"
  "$exe" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss" \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$art/" \
    "$work" "$src/fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  slowest=$(sed -n 's/^stat::slowest_unit_time_sec: *//p' "$log" | tail -1)
  files=$(find "$work" "$src/fuzz/corpus/$t" -type f | wc -l)
  line="$t: ${runs:-?} executions in ${took:-$seconds} s, corpus $files inputs, slowest input ${slowest:-?} s"
  if [ $rc -ne 0 ]; then
    line="$line, FAILED (status $rc, see $log and $art)"
    status=1
  fi
  echo "fuzz: $line"
  summary+=("$line")
done
echo
printf '%s\n' "${summary[@]}"
exit $status
