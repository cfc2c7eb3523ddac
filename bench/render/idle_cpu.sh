#!/usr/bin/env bash
# CPU of the window's loop with nobody touching it: starts mergecubes (the game screen, its hint
# pulsing; or, with --demo, the renderer's test scene, still once its animations end), waits 6 s, then
# samples the process's CPU time for SAMPLE seconds (default 6). Run under a display, e.g.
#   xvfb-run -a bash bench/render/idle_cpu.sh build/release/src/app/mergecubes [--demo]
set -euo pipefail
exe=${1:-build/release/src/app/mergecubes}
shift || true
data=$(mktemp -d)
"$exe" --data-dir "$data" "$@" >"$data/log" 2>&1 &
pid=$!
sleep 6
t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sample=${SAMPLE:-6}
sleep "$sample"
t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
kill "$pid"
wait "$pid" 2>/dev/null || true
grep -E "renderer|first frame" "$data/log" || true
awk -v a="$t0" -v b="$t1" -v s="$sample" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "idle CPU: %.2f%% of one core\n", (b - a) * 100 / hz / s }'
rm -rf "$data"
