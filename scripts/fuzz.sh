#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/fuzz_*.cpp, the CMake option
# LOMVIK_FUZZ) with clang under ASan and UBSan in build-libfuzzer/, and runs
# each for a bounded time on its seed corpus (fuzz/corpus/<target>/). A crash, a leak,
# undefined behaviour, a hang or a broken property fails the run; the input
# that did it is left in build-libfuzzer/.
#   scripts/fuzz.sh [seconds-per-target] [target-name ...]   (default 20 s, every target)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-20}"
shift || true
out="$here/build-libfuzzer"
bash "$here/scripts/install-deps.sh"

# The targets write their BBS tree on every input; on a memory file system
# the files' flushes cost nothing. Each run has a folder of its own.
shm=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then shm=/dev/shm; fi
TMPDIR="$(mktemp -d "$shm/lomvik-fuzz-run-XXXXXX")"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$here"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$t" .cpp)"); done
fi

# The targets are CMake targets of their own build (LOMVIK_FUZZ): clang,
# every object instrumented for libFuzzer, ASan and UBSan, -O1 with the
# assertions on (Debug).
cmake -S "$here" -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DLOMVIK_FUZZ=ON -DLOMVIK_TESTS=OFF -DLOMVIK_BENCH=OFF >/dev/null
cmake --build "$out" -j"$(nproc)" --target "${targets[@]}"

status=0
for name in "${targets[@]}"; do
  corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  seeds="$here/fuzz/corpus/${name#fuzz_}"
  if [ -d "$seeds" ]; then cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true; fi
  echo "== $name ($secs s)"
  if ! "$out/$name" -max_total_time="$secs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$out/$name-" -print_final_stats=1 "$corpus" > "$out/$name.log" 2>&1; then
    echo "FAILED: $name (see $out/$name.log)"; tail -40 "$out/$name.log"; status=1
  else
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$out/$name.log" | tr -s ' ' | tr '\n' ' '; echo
  fi
done
exit $status
