#!/usr/bin/env bash
# The browser game's figures on this machine, one run each (see tests/browser/figures.js), with the
# machine's load before and after. Needs the built page (scripts/web-build.sh), the default preset's
# redeem server and game, xvfb-run for the desktop's figures, and npm ci in tests/browser.
set -euo pipefail
cd "$(dirname "$0")/.."
export MC_WEB_PAGE="${MC_WEB_PAGE:-$PWD/build/web/page}"
export MC_REDEEM_SERVER="${MC_REDEEM_SERVER:-$PWD/build/default/tools/redeem-server/redeem-server}"
export MC_DESKTOP="${MC_DESKTOP-$PWD/build/default/src/app/mergecubes}"
echo "load before: $(uptime)"
node tests/browser/figures.js
echo "load after: $(uptime)"
