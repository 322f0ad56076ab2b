#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/fuzz_*.cpp) with clang under ASan and
# UBSan over every source of the program but main, and runs each for a
# bounded time on its seed corpus (fuzz/corpus/<target>/). A crash, a leak,
# undefined behaviour, a hang or a broken property fails the run; the input
# that did it is left in build-libfuzzer/.
#   scripts/fuzz.sh [seconds-per-target] [target-name ...]   (default 20 s, every target)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-20}"
shift || true
out="$here/build-libfuzzer"
bash "$here/scripts/install-deps.sh"
mkdir -p "$out/obj"

# The targets write their BBS tree on every input; on a memory file system
# the files' flushes cost nothing. Each run has a folder of its own.
shm=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then shm=/dev/shm; fi
TMPDIR="$(mktemp -d "$shm/lomvik-fuzz-run-XXXXXX")"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
       -fno-sanitize-recover=undefined -I"$here" -DLOMVIK_VERSION=\"1.2\")
folders=("$here"/{console,store,colouring,config,stats,frame})

# An object is rebuilt when its source, or any header of the program, is newer.
objs=()
stale=()
for src in "${folders[@]/%//*.cpp}"; do
  for s in $src; do
    o="$out/obj/$(basename "$(dirname "$s")")_$(basename "$s" .cpp).o"
    objs+=("$o")
    if [ ! -f "$o" ] || [ "$s" -nt "$o" ] ||
       [ -n "$(find "${folders[@]}" "$here/fuzz" -name '*.h' -newer "$o" -print -quit)" ]; then
      stale+=("$s" "$o")
    fi
  done
done
if [ ${#stale[@]} -gt 0 ]; then
  # The flags go to each parallel compiler in a response file.
  printf '%q\n' "${flags[@]}" > "$out/flags.rsp"
  printf '%s\0' "${stale[@]}" |
    xargs -0 -n2 -P"$(nproc)" sh -c 'clang++ @"$0" -c "$1" -o "$2.tmp" && mv "$2.tmp" "$2"' "$out/flags.rsp"
  for o in "${objs[@]}"; do [ -f "$o" ] || { echo "fuzz.sh: $o was not built" >&2; exit 1; }; done
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$here"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$t" .cpp)"); done
fi

status=0
for name in "${targets[@]}"; do
  clang++ "${flags[@]}" -fsanitize=fuzzer "$here/fuzz/$name.cpp" "${objs[@]}" -ltinfo -o "$out/$name"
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
