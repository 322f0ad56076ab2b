#!/usr/bin/env bash
# Fails when a tracked C++ file is not laid out as .clang-format says, and
# shows where. Changes nothing; to apply the layout to a file:
#   clang-format -i FILE
#   scripts/check-format.sh [FILE ...]   (default: every tracked .cpp and .h)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
command -v clang-format >/dev/null || bash "$here/scripts/install-deps.sh"
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
if clang-format --dry-run -Werror --style=file "${files[@]}"; then
  echo "check-format: ${#files[@]} files as .clang-format lays them out" >&2
else
  echo "check-format: the files above differ from .clang-format's layout" >&2
  exit 1
fi
