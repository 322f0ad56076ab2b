#!/usr/bin/env bash
# Builds Lomvik and runs the whole test suite under CTest.
#   scripts/run-tests.sh [build-dir]      (LOMVIK_SANITIZE=1 for an ASan/UBSan build)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
sanitize="${LOMVIK_SANITIZE:-0}"
bash "$here/scripts/install-deps.sh"
if [ "$sanitize" = 1 ]; then sanflag=ON; else sanflag=OFF; fi
cmake -S "$here" -B "$build" -DLOMVIK_SANITIZE="$sanflag" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
