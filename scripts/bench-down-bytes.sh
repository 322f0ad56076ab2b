#!/bin/sh
# Bytes per Down on TERM=pc3 and xterm-256color, and CountEvents on a
# 12,000-line day, for two builds side by side with less -R in the same run:
#
#   scripts/bench-down-bytes.sh BEFORE_BUILD AFTER_BUILD
#
# Each build directory must hold lomvik and lomvik_bench. Today's log is
# 12,000 generated lines (gen_bbslog.py --seed 1); each program runs in an
# 80 x 25 pseudo-terminal under ttymeasure, Down x100, three interleaved
# rounds; the figure is the median of the rounds' medians. The raw JSON stays
# in $OUT (default: a temporary folder, named at the end). CountEvents is
# bench/stats_bench.cpp's day, pinned to one core (BENCH_CORE, default 5).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BEFORE=$1 AFTER=$2
. "$ROOT/scripts/bench-tree.sh"
OUT=${OUT:-$(mktemp -d /tmp/lomvik-down-XXXXXX)}
TREE=$OUT/tree
bench_tree "$TREE"
mkdir -p "$OUT/home"
LOG=$TREE/data/logs/$(date +%m%d%y).log
python3 "$TOOLS/gen_bbslog.py" --lines 12000 --crlf --seed 1 -o "$LOG"

# measure NAME TERM QUIT COMMAND...
measure() {
  name=$1 term=$2 quit=$3
  shift 3
  python3 "$TOOLS/ttymeasure.py" --rows 25 --cols 80 --term "$term" --quit "$quit" --idle 0 --keys "down*100" \
    --env "SBBSNODE=$TREE/node1/" --env "HOME=$OUT/home" -- "$@" >"$OUT/$name.json"
}

for RUN in 1 2 3; do
  for TERM_TYPE in pc3 xterm-256color; do
    measure "before-$TERM_TYPE-$RUN" "$TERM_TYPE" f10 "$BEFORE/lomvik"
    measure "after-$TERM_TYPE-$RUN" "$TERM_TYPE" f10 "$AFTER/lomvik"
    measure "less-$TERM_TYPE-$RUN" "$TERM_TYPE" q less -R "$LOG"
  done
done
# CountEvents pinned to one core, the two builds interleaved, three rounds.
PIN=""
command -v taskset >/dev/null && PIN="taskset -c ${BENCH_CORE:-5}"
for RUN in 1 2 3; do
  for WHICH in before after; do
    if [ "$WHICH" = before ]; then DIR=$BEFORE; else DIR=$AFTER; fi
    $PIN "$DIR/lomvik_bench" --benchmark_filter=CountEvents --benchmark_repetitions=9 \
      --benchmark_report_aggregates_only=true --benchmark_format=json >"$OUT/count-$WHICH-$RUN.json"
  done
done

python3 - "$OUT" <<'PY'
import json, statistics, sys
out = sys.argv[1]
def down(name):
    return statistics.median(json.load(open(f"{out}/{name}-{r}.json"))["keys"]["down"]["bytes"]["median"] for r in (1, 2, 3))
def count(which):
    medians = []
    for r in (1, 2, 3):
        for b in json.load(open(f"{out}/count-{which}-{r}.json"))["benchmarks"]:
            if b["name"].endswith("_median"):
                medians.append(b["real_time"] / 1e6)
    return statistics.median(medians)
print("| bytes per Down (median) | before | after | less -R | before / less | after / less |")
print("|---|---|---|---|---|---|")
for term in ("pc3", "xterm-256color"):
    b, a, l = down(f"before-{term}"), down(f"after-{term}"), down(f"less-{term}")
    print(f"| TERM={term} | {b:.0f} | {a:.0f} | {l:.0f} | {b / l:.2f}x | {a / l:.2f}x |")
b, a = count("before"), count("after")
print(f"\n| CountEvents, 12,000 lines (pinned, median of 3 x 9) | before | after |\n|---|---|---|\n| ms | {b:.3f} | {a:.3f} ({a / b:.2f}x) |")
print(f"\nraw JSON: {out}", file=sys.stderr)
PY
