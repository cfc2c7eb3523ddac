#!/usr/bin/env bash
# run_load.sh SERVER LOAD CONFIG: starts the server on a free loopback port with a key file and a
# fresh database, runs the load generator against it for a few seconds with the database check,
# and fails when the generator finds a fault or the server did not survive the run.
set -euo pipefail
server=$1 load=$2 config=$3
work=$(mktemp -d)
pid=""
cleanup() {
  if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
printf 'ci-load-key-0123\n' > "$work/key"  # a test key, used nowhere else
"$server" --config "$config" --key-file "$work/key" --db "$work/submissions.db" --port 0 --per-device 4 \
  > "$work/server.out" 2>&1 &
pid=$!
for _ in $(seq 100); do
  grep -q 'listening on' "$work/server.out" && break
  sleep 0.1
done
url=$(grep -o 'http://[^ ]*' "$work/server.out") || { cat "$work/server.out"; exit 1; }
"$load" --base "$url" --key-file "$work/key" --seconds 3 --clients 50 --devices 200 --per-device 4 \
  --db "$work/submissions.db"
kill -0 "$pid" || { echo "the server did not survive the run"; cat "$work/server.out"; exit 1; }
