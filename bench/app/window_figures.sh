#!/usr/bin/env bash
# The window's start-up, idle CPU and memory in one run, and the headless start and binary size.
# Run under a display, e.g.
#   xvfb-run -a bash bench/app/window_figures.sh build/release/src/app/mergecubes
# (SDL_RENDER_DRIVER=software to leave the display's GL out). Steady play per frame: bench_app.
set -euo pipefail
exe=${1:-build/release/src/app/mergecubes}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

mkdir "$data/headless"
"$exe" --headless --after 0.5 --data-dir "$data/headless" >/dev/null 2>&1
echo "headless: $(grep -o 'first GameStart .*' "$data/headless/mergecubes.log")"

"$exe" --data-dir "$data" >"$data/out" 2>&1 &
pid=$!
sleep 6  # past the start-up animations
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
main() { awk '{print $14 + $15}' "/proc/$pid/task/$pid/stat"; }
t0=$(cpu) m0=$(main)
sleep 6
t1=$(cpu) m1=$(main)
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
kill "$pid"
wait "$pid" 2>/dev/null || true
hz=$(getconf CLK_TCK)
echo "window: $(grep -o 'first GameStart .*' "$data/mergecubes.log")"
awk -v a="$t0" -v b="$t1" -v c="$m0" -v d="$m1" -v hz="$hz" \
  'BEGIN { printf "idle CPU: %.1f%% of one core (main thread %.1f%%)\n", (b - a) * 100 / hz / 6, (d - c) * 100 / hz / 6 }'
echo "peak RSS: $((hwm / 1024)) MB"
strip -o "$data/stripped" "$exe"
echo "stripped binary: $(($(stat -c %s "$data/stripped") / 1024)) KB"
