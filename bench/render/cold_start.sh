#!/usr/bin/env bash
# Cold start to the first frame, as the app logs it ("sdl: first frame N ms after start"): runs each
# given executable RUNS times in turn (A B A B ...; fresh data folder each time) and prints the median
# per executable, and the window's peak RSS. Run under a display, e.g.
#   xvfb-run -a bash bench/render/cold_start.sh build/release/src/app/mergecubes [OTHER_EXE ...]
set -euo pipefail
runs=${RUNS:-10}
declare -A times peaks
for ((i = 0; i < runs; i++)); do
  for exe in "$@"; do
    data=$(mktemp -d)
    /usr/bin/time -f "%M" -o "$data/rss" "$exe" --data-dir "$data" >"$data/log" 2>&1 &
    pid=$!
    for ((w = 0; w < 100; w++)); do
      grep -q "first frame" "$data/log" 2>/dev/null && break
      sleep 0.05
    done
    sleep 1  # past start-up: the audio device, the first seconds of animation
    pkill -TERM -P "$pid" || true
    wait "$pid" 2>/dev/null || true
    ms=$(sed -n 's/.*first frame \([0-9]*\) ms.*/\1/p' "$data/log")
    times[$exe]+="${ms:-NA} "
    peaks[$exe]+="$(tail -1 "$data/rss") "
    rm -rf "$data"
  done
done
median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR % 2 ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2)}'; }
for exe in "$@"; do
  echo "$exe: first frame median $(echo "${times[$exe]}" | median) ms (runs: ${times[$exe]}); peak RSS median $(echo "${peaks[$exe]}" | median) kB"
done
