#!/usr/bin/env bash
# The app's figures in one run: start to the first GameStart (the board takes taps) headless and in
# the window (median of RUNS, fresh data folder each time), the window's idle CPU and peak RSS, the
# steady-play CPU per frame (bench_app, when built beside the game) and the stripped binary's size.
# Run under a display, e.g.
#   xvfb-run -a -s "-screen 0 720x1334x24" bash bench/app/window_figures.sh build/release/src/app/mergecubes [BASE]
# (SDL_RENDER_DRIVER=software to leave the display's GL out). RUNS=10 by default. With a second
# executable BASE (an earlier build) both start figures are taken for it too, in turn with the first
# (A B A B ...), and the ratio of the medians is printed.
set -euo pipefail
exe=${1:-build/release/src/app/mergecubes}
base=${2:-}
runs=${RUNS:-10}
bench=$(dirname "$exe")/../../bench/app/bench_app
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR % 2 ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2)}'; }
game_start() { sed -n 's/.*first GameStart \([0-9]*\) ms.*/\1/p' "$1/mergecubes.log"; }
# Starts the window of $1 on the fresh folder $2 and answers once the board takes taps (pid in $pid).
start_window() {
  local game=$1 data=$2
  "$game" --data-dir "$data" >"$data/out" 2>&1 &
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
# One headless and one window start of $1 (label $2: new or base; run $3).
declare -A headless window
starts() {
  local game=$1 label=$2 data="$work/$2-$3"
  mkdir -p "$data/headless" "$data/window"
  "$game" --headless --after 0.5 --data-dir "$data/headless" >/dev/null 2>&1
  headless[$label]+="$(game_start "$data/headless") "
  start_window "$game" "$data/window"
  stop_window
  window[$label]+="$(game_start "$data/window") "
}
report() {
  local what=$1 a=$2 b=${3:-}
  echo "$what: median $(echo "$a" | median) ms (runs: $a)"
  if [[ -n $base ]]; then
    echo "$what, base: median $(echo "$b" | median) ms (runs: $b)"
    awk -v a="$(echo "$a" | median)" -v b="$(echo "$b" | median)" 'BEGIN { printf "  ratio of medians: %.2f\n", a / b }'
  fi
}

echo "load before: $(uptime)"
for ((i = 0; i < runs; i++)); do
  starts "$exe" new "$i"
  if [[ -n $base ]]; then starts "$base" base "$i"; fi
done
report "headless start to first GameStart" "${headless[new]}" "${headless[base]:-}"
report "window cold start to first GameStart" "${window[new]}" "${window[base]:-}"

# Idle: the game screen resting, past the start-up animations.
data="$work/idle"
mkdir "$data"
start_window "$exe" "$data"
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
