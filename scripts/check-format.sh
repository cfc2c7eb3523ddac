#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ file is not formatted with .clang-format.
set -euo pipefail
exec bash "$(dirname "$0")/format.sh" --check
