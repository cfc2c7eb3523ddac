#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on the .cpp files a change touches and fails on any finding.
#   scripts/tidy-changed.sh          the change against the merge base with origin/main; without that
#                                    remote, the last commit; a clone with one commit has nothing to
#                                    compare and checks nothing
#   scripts/tidy-changed.sh REV      the change since the branch left REV (uncommitted edits included)
#   scripts/tidy-changed.sh --all    every file of the build
# A changed header brings in its own .cpp, else the first .cpp that includes it. Only findings in the
# changed files count (a header's old findings belong to its own change). Files whose change is
# layout only (equal once both sides are formatted) are skipped. Needs `cmake --preset default`
# (build/default/compile_commands.json). TIDY_SECONDS bounds the run (default 900); running out of
# time is a failure, naming the files left unchecked.
set -euo pipefail
cd "$(dirname "$0")/.."

db=build/default/compile_commands.json
[ -f "$db" ] || { echo "tidy: $db is missing; run cmake --preset default first" >&2; exit 2; }
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
[ -n "$tidy" ] || { echo "tidy: clang-tidy is missing (bash scripts/setup.sh installs it)" >&2; exit 2; }
formatter=$(command -v clang-format-14 || command -v clang-format || true)
seconds=${TIDY_SECONDS:-900}
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

# Sources the build compiles, relative to the top folder.
top=$(pwd)
mapfile -t built < <(sed -n 's|^ *"file": *"\(.*\)",\{0,1\}$|\1|p' "$db" | sed "s|^$top/||" | sort -u)
is_built() { printf '%s\n' "${built[@]}" | grep -qxF "$1"; }

base=""
case "${1:-}" in
  --all) base="--all" ;;
  "")
    if git rev-parse -q --verify origin/main >/dev/null; then
      base=$(git merge-base HEAD origin/main)
    elif git rev-parse -q --verify HEAD~1 >/dev/null; then
      base=HEAD~1
    else
      echo "tidy: one commit and no origin/main: nothing to compare, nothing checked"
      echo "tidy: (scripts/tidy-changed.sh --all checks every file)"
      exit 0
    fi ;;
  *) base=$(git merge-base HEAD "$(git rev-parse --verify "$1^{commit}")") ;;
esac

layout_only() {  # $1: a file changed since $base
  [ -n "$formatter" ] || return 1
  git cat-file -e "$base:$1" 2>/dev/null || return 1
  cmp -s <(git show "$base:$1" | "$formatter" --style=file --assume-filename="$1") \
    <("$formatter" --style=file "$1")
}

declare -A chosen=() changed=()
if [ "$base" = "--all" ]; then
  for f in "${built[@]}"; do chosen[$f]=1; done
else
  while IFS= read -r f; do
    [ -f "$f" ] || continue
    layout_only "$f" && continue
    changed[$f]=1
    case "$f" in
      *.cpp) is_built "$f" && chosen[$f]=1 ;;
      *.h)
        own="${f%.h}.cpp"
        if is_built "$own"; then chosen[$own]=1; continue; fi
        name=$(basename "$f")
        for user in $(git grep -l -F "/$name\"" -- '*.cpp' || true) $(git grep -l -F "\"$name\"" -- '*.cpp' || true); do
          if is_built "$user"; then chosen[$user]=1; break; fi
        done ;;
    esac
  done < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h')
fi

files=("${!chosen[@]}")
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no C++ code changed since ${base:0:12} (layout-only changes are skipped); nothing to check"
  exit 0
fi
echo "tidy: ${#files[@]} file(s), $jobs at a time, at most ${seconds}s"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
printf '%s\n' "${files[@]}" | sort | timeout "$seconds" xargs -r -P "$jobs" -I{} sh -c '
  log="$2/$(echo "$1" | tr / _).log"
  "$0" -p build/default --quiet "$1" >"$log" 2>&1; echo $? >"$log.rc"' "$tidy" {} "$out" || status=$?

# The findings of a log, each with its notes and code lines; with a list of changed files, only those
# in them (and findings without a file).
findings() {
  awk -v top="$top/" -v keep="$2" '
    BEGIN { n = split(keep, k, "\n"); for (i = 1; i <= n; i++) wanted[k[i]] = 1 }
    /^[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$/ || /^Suppressed [0-9]+ warnings/ || /^Use -header-filter/ { next }
    /^Error while processing / { next }
    match($0, /^[^ :]+:[0-9]+:[0-9]+: (error|warning): /) {
      path = substr($0, 1, index($0, ":") - 1); sub("^" top, "", path)
      show = (keep == "" || (path in wanted))
    }
    /^error: / { show = 1 }
    show { print }' "$1"
}
keep=""
[ "$base" = "--all" ] || keep=$(printf '%s\n' "${!changed[@]}")

failed=0
for f in "${files[@]}"; do
  log="$out/$(echo "$f" | tr / _).log"
  if [ -f "$log.rc" ]; then
    [ "$(cat "$log.rc")" = 0 ] && continue
    found=$(findings "$log" "$keep")
    [ -z "$found" ] && continue
    echo "$found"
    failed=1
  else
    echo "tidy: $f not checked in the time given (TIDY_SECONDS=$seconds)"
    failed=1
  fi
done
# xargs answers 123 when a clang-tidy run failed; the logs above say whether a finding counts.
[ "$status" -eq 123 ] && status=0
if [ "$failed" -ne 0 ] || [ "$status" -ne 0 ]; then
  echo "tidy: findings above (fix them, or NOLINT(check) with the reason on the line)" >&2
  exit 1
fi
echo "tidy: clean"
