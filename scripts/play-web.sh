#!/usr/bin/env bash
# Builds the browser game and serves it with the reference redeem server on loopback (one origin for
# the page and the server), then prints the address to open. Ctrl-C stops it.
#   PORT=8427 (default) bash scripts/play-web.sh
# Beyond this machine, put TLS in front (docs/web.md): the game speaks https to anything not loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/web-build.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target redeem-server

# The page served with this run's transport key beside it; a fresh key for each run.
served=build/web/play
rm -rf "$served"
cp -r build/web/page "$served"
key="$(head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)"
umask 077
printf '{"redeem": {"key": "%s"}}\n' "$key" >"$served/settings.json"
chmod 644 "$served/settings.json"
port="${PORT:-8427}"
echo "play-web: open http://127.0.0.1:$port/ (Ctrl-C stops the server)"
exec build/release/tools/redeem-server/redeem-server --config tools/redeem-server/sample_config.json \
  --key "$key" --port "$port" --web-root "$served"
