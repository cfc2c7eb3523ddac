#!/usr/bin/env bash
# The app's figures in one run: start to the first GameStart (the board takes taps) headless and in
# the window (median of RUNS, fresh data folder each time), the window's idle CPU and peak RSS, the
# steady-play CPU per frame (bench_app, when built beside the game) and the stripped binary's size.
# Run under a display, e.g.
#   xvfb-run -a -s "-screen 0 720x1334x24" bash bench/app/window_figures.sh build/release/src/app/mergecubes
# (SDL_RENDER_DRIVER=software to leave the display's GL out). RUNS=10 by default.
set -euo pipefail
exe=${1:-build/release/src/app/mergecubes}
runs=${RUNS:-10}
bench=$(dirname "$exe")/../../bench/app/bench_app
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR % 2 ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2)}'; }
game_start() { sed -n 's/.*first GameStart \([0-9]*\) ms.*/\1/p' "$1/mergecubes.log"; }
# Starts the window on a fresh folder and answers once the board takes taps (pid in $pid).
start_window() {
  local data=$1
  "$exe" --data-dir "$data" >"$data/out" 2>&1 &
  pid=$!
  for ((w = 0; w < 200; w++)); do
    grep -q "first GameStart" "$data/mergecubes.log" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "window: no GameStart within 10 s" >&2
}
stop_window() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

echo "load before: $(uptime)"
headless="" window=""
for ((i = 0; i < runs; i++)); do
  data="$work/headless$i"
  mkdir "$data"
  "$exe" --headless --after 0.5 --data-dir "$data" >/dev/null 2>&1
  headless+="$(game_start "$data") "
  data="$work/window$i"
  mkdir "$data"
  start_window "$data"
  stop_window
  window+="$(game_start "$data") "
done
echo "headless start to first GameStart: median $(echo "$headless" | median) ms (runs: $headless)"
echo "window cold start to first GameStart: median $(echo "$window" | median) ms (runs: $window)"

# Idle: the game screen resting, past the start-up animations.
data="$work/idle"
mkdir "$data"
start_window "$data"
sleep 6
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
main() { awk '{print $14 + $15}' "/proc/$pid/task/$pid/stat"; }
t0=$(cpu) m0=$(main)
sleep 6
t1=$(cpu) m1=$(main)
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
stop_window
hz=$(getconf CLK_TCK)
awk -v a="$t0" -v b="$t1" -v c="$m0" -v d="$m1" -v hz="$hz" \
  'BEGIN { printf "idle CPU: %.1f%% of one core (main thread %.1f%%)\n", (b - a) * 100 / hz / 6, (d - c) * 100 / hz / 6 }'
echo "peak RSS (window, 12 s): $((hwm / 1024)) MB"

if [[ -x $bench ]]; then
  "$bench" 2>/dev/null |
    awk '/^BM_/ { printf "per frame (update + render) %s: %s %s CPU, %s\n", $1, $4, $5, $7 }'
else
  echo "steady play: $bench not built (cmake --build --preset release --target bench_app)"
fi

strip -o "$work/stripped" "$exe"
echo "stripped binary: $(($(stat -c %s "$work/stripped") / 1024)) KB"
echo "load after: $(uptime)"
