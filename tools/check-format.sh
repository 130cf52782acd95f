#!/usr/bin/env bash
# Fails when a tracked C++ file is not laid out as clang-format lays it out.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
[[ -z "$files" ]] && exit 0
if ! clang-format --dry-run --Werror $files; then
  echo "Layout differs from clang-format: run 'make format'." >&2
  exit 1
fi
