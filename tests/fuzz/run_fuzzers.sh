#!/usr/bin/env bash
# run_fuzzers.sh BUILD_DIR SECONDS -- fuzzes QV_m1, QV_m3 and QV_m4 at once, each for SECONDS,
# from the corpus of earlier runs and the kept findings. A finding is written to
# BUILD_DIR/findings/<library>/ and fails the run; each fuzzer's log is BUILD_DIR/findings/<library>.log.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
libraries=(QV_m1 QV_m3 QV_m4)

# The library stays loaded from one input to the next, so its memory would make every input look
# like a leak: leaks are looked for once, when each run ends (LeakSanitizer at exit).
pids=()
for library in "${libraries[@]}"; do
  corpus="$build/fuzz-corpus/$library"
  findings="$build/findings/$library"
  mkdir -p "$corpus" "$findings"
  "$build/tests/fuzz/fuzz_$library" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -detect_leaks=0 \
    -print_final_stats=1 -print_funcs=0 -artifact_prefix="$findings/" \
    "$corpus" "$here/regressions/$library" >"$build/findings/$library.log" 2>&1 &
  pids+=($!)
done

status=0
for k in "${!libraries[@]}"; do
  library=${libraries[$k]}
  log="$build/findings/$library.log"
  if wait "${pids[$k]}"; then
    echo "fuzz_$library: no finding in ${seconds}s ($(grep -E '^#[0-9]+.*DONE' "$log" | tail -1))"
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$log" | sed 's/^/  /'
  else
    status=1
    echo "fuzz_$library: FINDING (input and log in $build/findings/)"
    grep -E -B2 -A25 'ERROR|runtime error|slow entry|deadly signal|timeout' "$log" | head -60
  fi
done
exit $status
