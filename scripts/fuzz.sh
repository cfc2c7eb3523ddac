#!/usr/bin/env bash
# Builds the libFuzzer programs (clang, ASan + UBSan) and runs each for SECONDS (default 8).
# The corpus grows in build/fuzz/corpus/<target>, seeded from fuzz/seeds/<target> (and, for the JSON
# readers, from tests/data/JSONTestSuite). An input that
# crashes or breaks a property is kept in build/fuzz/found/<target>/; copy it to tests/fuzz/<target>/
# so that every build replays it.
#   bash scripts/fuzz.sh            the short run of CI
#   bash scripts/fuzz.sh 600 redeem_json   ten minutes on one target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-8}
shift || true
cmake --preset fuzz >/dev/null
if ! cmake --build --preset fuzz -j "${MC_JOBS:-$(nproc)}" >build/fuzz/build.log 2>&1; then
  tail -40 build/fuzz/build.log
  exit 1
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in build/fuzz/fuzz/fuzz_*; do targets+=("${program##*/fuzz_}"); done
fi
failed=0
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target found=build/fuzz/found/$target
  mkdir -p "$corpus" "$found"
  log=build/fuzz/$target.log
  # The JSON readers also start from the JSON test suite's parsing cases.
  seeds=("fuzz/seeds/$target")
  [ "$target" = decrypt ] || seeds+=(tests/data/JSONTestSuite/test_parsing)
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$found/" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $target: $runs executions in ${seconds}s, no failure"
  else
    echo "fuzz $target: FAILED, input kept in $found (log $log):"
    grep -E "ERROR|property failed|SUMMARY" "$log" | head -5
    failed=1
  fi
done
exit $failed
