#!/usr/bin/env bash
# Builds the browser game into build/web/page: the web libraries first (cached outside the clone by
# scripts/web-deps.sh), then the web preset.
set -euo pipefail
cd "$(dirname "$0")/.."
MC_WEB_SYSROOT="$(bash scripts/web-deps.sh | tail -1)"
export MC_WEB_SYSROOT
cmake --preset web >/dev/null
cmake --build --preset web -j "${MC_WEB_JOBS:-$(nproc)}"
