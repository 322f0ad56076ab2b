#!/usr/bin/env bash
# Builds Lomvik and runs the test suite under CTest.
#   scripts/run-tests.sh [build-dir]
# LOMVIK_SANITIZE=1: an ASan/UBSan build. LOMVIK_STRICT=1: warnings are
# errors, with -Wshadow -Wconversion. LOMVIK_SLOW=1: the slow label too (the
# writer's random edits at full length), which is otherwise left out.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
sanitize="${LOMVIK_SANITIZE:-0}"
strict="${LOMVIK_STRICT:-0}"
bash "$here/scripts/install-deps.sh"
if [ "$sanitize" = 1 ]; then sanflag=ON; else sanflag=OFF; fi
if [ "$strict" = 1 ]; then strictflag=ON; else strictflag=OFF; fi
cmake -S "$here" -B "$build" -DLOMVIK_SANITIZE="$sanflag" -DLOMVIK_WERROR="$strictflag" \
  -DLOMVIK_STRICT_WARNINGS="$strictflag" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
if [ "${LOMVIK_SLOW:-0}" = 1 ]; then
  ctest --output-on-failure -j"$(nproc)" --timeout 300
else
  ctest --output-on-failure -j"$(nproc)" --timeout 300 -LE slow
fi
