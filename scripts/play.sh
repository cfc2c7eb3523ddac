#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window. With no redeem server in the
# settings, the launcher runs the reference server on loopback for the game (see docs/operators.md).
# Arguments go to the game: bash scripts/play.sh --headless --after 30
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target mergecubes redeem-server play-launcher

needs_display=1
for arg in "$@"; do
  case "$arg" in
    --headless | --screenshot | --screenshot=* | -h | --help) needs_display=0 ;;
  esac
done
if [[ $needs_display == 1 && -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  cat >&2 <<'TEXT'
play: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open.
Without a display, run the game on a virtual clock or take a picture of it:
    bash scripts/play.sh --headless --after 30
    bash scripts/play.sh --screenshot shot.png --after 3
or start a virtual display for the window:  xvfb-run -s "-screen 0 720x1334x24" bash scripts/play.sh
TEXT
  exit 1
fi

build=build/release
exec "$build/tools/play-launcher/play-launcher" --game "$build/src/app/mergecubes" \
  --server "$build/tools/redeem-server/redeem-server" --server-config tools/redeem-server/sample_config.json \
  -- "$@"
