#!/usr/bin/env bash
# Formats every tracked C and C++ file with .clang-format (clang-format 14: other versions lay some
# lines out differently). With --check it changes nothing and fails, naming the files that are not
# formatted; scripts/check-format.sh is that.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
[ "${1:-}" = "--check" ] && check=1

formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$formatter" ]; then
  echo "format: clang-format is missing (bash scripts/setup.sh installs it)" >&2
  exit 2
fi
if ! "$formatter" --version | grep -q 'version 14\.'; then
  echo "format: $("$formatter" --version) is not clang-format 14; its layout would differ" >&2
  exit 2
fi

# Tracked sources, without test data and vendored code (kept as their authors wrote them).
files() {
  git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' \
    ':!:tests/data/**' ':!:**/vendor/**' ':!:**/third_party/**' ':!:**/external/**'
}

if [ "$check" -eq 0 ]; then
  files | xargs -0 -r -n 32 -P "$(nproc)" "$formatter" -i --style=file
  exit 0
fi

# One name per line for every file whose formatted text differs from the file.
unformatted=$(files | xargs -0 -r -n 32 -P "$(nproc)" sh -c '
  for f; do "$0" --style=file "$f" | cmp -s - "$f" || echo "$f"; done' "$formatter" | sort)
if [ -n "$unformatted" ]; then
  echo "format: these files are not formatted (bash scripts/format.sh fixes them):" >&2
  echo "$unformatted" | sed 's/^/  /' >&2
  exit 1
fi
