#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three times: a normal build, an
# AddressSanitizer + UndefinedBehaviorSanitizer build, and an unoptimised clang build that keeps the
# tree compiling with both compilers, then the browser build played in headless Chromium. Warnings are
# errors in all of them; after the normal build,
# clang-tidy checks the files the change touches.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "== format check"
bash scripts/check-format.sh
jobs=$(nproc)
for preset in default asan clang; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  if [ "$preset" = default ]; then
    # clang-tidy on the .cpp files this change touches, bounded by TIDY_SECONDS (default 900).
    echo "== clang-tidy on the change"
    bash scripts/tidy-changed.sh
  fi
  echo "== $preset tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset "$preset" -j "$jobs"
done
echo "== web: the browser game (libraries cached outside the clone), then its tests in Chromium"
bash scripts/web-build.sh
# One file at a time: each drives its own Chromium, and a 2-core machine runs one steadily.
for file in game language cash_out_form; do
  MC_WEB_PAGE="$PWD/build/web/page" MC_REDEEM_SERVER="$PWD/build/default/tools/redeem-server/redeem-server" \
    MC_DESKTOP_GAME="$PWD/build/default/src/app/mergecubes" node --test "tests/browser/$file.test.js"
done
echo "== fuzz (clang, libFuzzer, ASan + UBSan): every target for 7 s"
bash scripts/fuzz.sh 7
