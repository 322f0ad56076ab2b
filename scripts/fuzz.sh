#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under ASan and UBSan and runs each
# for a bounded time on its seed corpus.
#   scripts/fuzz.sh [seconds-per-target]   (default 20)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-20}"
out="$here/build-fuzz"
mkdir -p "$out/obj"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -I"$here" -DLOMVIK_VERSION=\"1.2\")
objs=()
for src in "$here"/{console,store,colouring,config,stats,frame}/*.cpp; do
  o="$out/obj/$(basename "$(dirname "$src")")_$(basename "$src" .cpp).o"
  if [ ! -f "$o" ] || [ "$src" -nt "$o" ]; then clang++ "${flags[@]}" -c "$src" -o "$o" & fi
  objs+=("$o")
done
wait
status=0
for target in "$here"/fuzz/fuzz_*.cpp; do
  name="$(basename "$target" .cpp)"
  clang++ "${flags[@]}" -fsanitize=fuzzer "$target" "${objs[@]}" -lncursesw -o "$out/$name"
  corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  seeds="$here/fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  echo "== $name ($secs s)"
  if ! "$out/$name" -max_total_time="$secs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 "$corpus" > "$out/$name.log" 2>&1; then
    echo "FAILED: $name (see $out/$name.log)"; tail -40 "$out/$name.log"; status=1
  else
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$out/$name.log" | tr '\n' ' '; echo
  fi
done
exit $status
