#!/usr/bin/env bash
# run_load_pg.sh SERVER LOAD CONFIG [SECONDS] [INSTANCES]: starts a throw-away PostgreSQL cluster (as
# nobody when run as root) on a free port with its socket in a temporary folder, INSTANCES server
# processes (2 by default) on one database of it, and the load generator against all of them with
# the database check; then the operator commands on the result. Fails when the generator finds a
# fault, a server did not survive or an operator command misbehaves. Exit 77 (skipped) without
# PostgreSQL.
set -euo pipefail
server=$1 load=$2 config=$3 seconds=${4:-3} instances=${5:-2}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
if [[ -z "$bin" || ! -x "$bin/initdb" ]]; then
  echo "skipped: PostgreSQL is not installed (scripts/setup.sh installs it)"
  exit 77
fi
as_db=()
work=$(mktemp -d)
if [[ $(id -u) -eq 0 ]]; then
  as_db=(runuser -u nobody --)
  chown nobody "$work"
fi
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  if [[ -f "$work/data/postmaster.pid" ]]; then
    "${as_db[@]}" "$bin/pg_ctl" -D "$work/data" -m immediate -w stop > /dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
"${as_db[@]}" "$bin/initdb" -D "$work/data" -U postgres -A trust -E UTF8 --no-sync > "$work/initdb.log" 2>&1 \
  || { cat "$work/initdb.log"; exit 1; }
# A port below the kernel's range for outgoing connections, another one when it is taken after all.
started=""
for _ in $(seq 5); do
  port=$((20000 + RANDOM % 12000))
  (exec 3<> "/dev/tcp/127.0.0.1/$port") 2> /dev/null && continue
  if "${as_db[@]}" "$bin/pg_ctl" -D "$work/data" -l "$work/postgres.log" -w \
      -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$work -c max_connections=100" \
      start > /dev/null; then
    started=1
    break
  fi
done
[[ -n "$started" ]] || { cat "$work/postgres.log"; exit 1; }
db="postgresql://postgres@127.0.0.1:$port/postgres"

printf 'ci-load-key-0123\n' > "$work/key"  # a test key, used nowhere else
bases=()
for i in $(seq "$instances"); do
  "$server" --config "$config" --key-file "$work/key" --db "$db" --port 0 --per-device 4 \
    > "$work/server$i.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do  # a loaded CI machine may take a while
    grep -q 'listening on' "$work/server$i.out" && break
    sleep 0.1
  done
  url=$(grep -o 'listening on http://[^ ]*' "$work/server$i.out" | cut -d' ' -f3) || { cat "$work/server$i.out"; exit 1; }
  bases+=(--base "$url")
done
"$load" "${bases[@]}" --key-file "$work/key" --seconds "$seconds" --clients 50 --devices 200 --hot 0.1 \
  --per-device 4 --db "$db"
for p in "${pids[@]}"; do kill -0 "$p" || { echo "a server did not survive the run"; cat "$work"/server*.out; exit 1; }; done

# The operator's view of the run: pay the oldest pending submission and find it in today's export.
admin=("$server" admin --db "$db" --operator ci)
id=$("${admin[@]}" list --limit 1 | awk 'NR == 2 { print $1 }')
[[ -n "$id" ]] || { echo "admin list shows no pending submission"; exit 1; }
"${admin[@]}" mark-paid "$id" --reason "ci payout"
"${admin[@]}" export --day "$(date -u +%F)" --out "$work/payouts.csv"
grep -q "^\"$id\"," "$work/payouts.csv" || { echo "the export lacks $id"; cat "$work/payouts.csv"; exit 1; }
[[ $(stat -c %a "$work/payouts.csv") == 600 ]] || { echo "the export is readable by others"; exit 1; }
if "${admin[@]}" mark-refused "$id" --reason late 2>/dev/null; then echo "a paid submission was refused"; exit 1; fi
"${admin[@]}" audit --limit 5 | grep -q "ci  mark-paid  $id" || { echo "the audit trail lacks the payment"; exit 1; }
echo "admin: $id paid, exported and audited"
