#!/bin/sh
# Bytes, CPU and latency per Down on TERM=pc3 and xterm-256color, and
# CountEvents on a 12,000-line day, for two builds side by side with less -R
# in the same run:
#
#   scripts/bench-down-bytes.sh BEFORE_BUILD AFTER_BUILD
#
# Each build directory must hold lomvik and lomvik_bench. Today's log is
# 12,000 generated lines (gen_bbslog.py --seed 1); each program runs in a
# pseudo-terminal of 80 x 25 and of 80 x 50 under ttymeasure, Down x100,
# three interleaved rounds; the figure is the median of the rounds' medians.
# CPU per Down is the CPU of a run of Down x300 less that of a run without
# keys, over 300 (xterm-256color; ttymeasure's quiet wait 20 ms there, which
# no program's CPU depends on). The raw JSON stays in $OUT (default: a
# temporary folder, named at the end). CountEvents is bench/stats_bench.cpp's
# day, pinned to one core (BENCH_CORE, default 5).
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

# measure NAME TERM ROWS KEYS QUIET QUIT COMMAND...
measure() {
  name=$1 term=$2 rows=$3 keys=$4 quiet=$5 quit=$6
  shift 6
  python3 "$TOOLS/ttymeasure.py" --rows "$rows" --cols 80 --term "$term" --quit "$quit" --idle 0 --keys "$keys" \
    --quiet-ms "$quiet" --env "SBBSNODE=$TREE/node1/" --env "HOME=$OUT/home" -- "$@" >"$OUT/$name.json"
}

# each NAME TERM ROWS KEYS QUIET: the two builds and less, one after the other.
each() {
  measure "before-$1" "$2" "$3" "$4" "$5" f10 "$BEFORE/lomvik"
  measure "after-$1" "$2" "$3" "$4" "$5" f10 "$AFTER/lomvik"
  measure "less-$1" "$2" "$3" "$4" "$5" q less -R "$LOG"
}

for RUN in 1 2 3; do
  for ROWS in 25 50; do
    for TERM_TYPE in pc3 xterm-256color; do
      each "$TERM_TYPE-$ROWS-$RUN" "$TERM_TYPE" "$ROWS" "down*100" 150
    done
    each "cpu300-$ROWS-$RUN" xterm-256color "$ROWS" "down*300" 20
    each "cpu0-$ROWS-$RUN" xterm-256color "$ROWS" "" 20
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
def load(name):
    return json.load(open(f"{out}/{name}.json"))
def down(who, what, rows, figure):
    return statistics.median(load(f"{who}-{what}-{rows}-{r}")["keys"]["down"][figure]["median"] for r in (1, 2, 3))
def cpu(who, rows):
    per = [(load(f"{who}-cpu300-{rows}-{r}")["cpu"]["total_s"] - load(f"{who}-cpu0-{rows}-{r}")["cpu"]["total_s"]) / 300 * 1e6
           for r in (1, 2, 3)]
    return statistics.median(per)
def count(which):
    medians = []
    for r in (1, 2, 3):
        for b in json.load(open(f"{out}/count-{which}-{r}.json"))["benchmarks"]:
            if b["name"].endswith("_median"):
                medians.append(b["real_time"] / 1e6)
    return statistics.median(medians)
print("| per Down (median) | before | after | less -R | before / less | after / less |")
print("|---|---|---|---|---|---|")
for rows in (25, 50):
    for term in ("pc3", "xterm-256color"):
        b, a, l = (down(w, term, rows, "bytes") for w in ("before", "after", "less"))
        print(f"| bytes, TERM={term}, 80 x {rows} | {b:.0f} | {a:.0f} | {l:.0f} | {b / l:.2f}x | {a / l:.2f}x |")
    b, a, l = (down(w, "xterm-256color", rows, "latency_ms") for w in ("before", "after", "less"))
    print(f"| latency (ms), xterm, 80 x {rows} | {b:.3f} | {a:.3f} | {l:.3f} | {b / l:.2f}x | {a / l:.2f}x |")
    b, a, l = (cpu(w, rows) for w in ("before", "after", "less"))
    print(f"| CPU (us), xterm, 80 x {rows} | {b:.0f} | {a:.0f} | {l:.0f} | {b / l:.2f}x | {a / l:.2f}x |")
b, a = count("before"), count("after")
print(f"\n| CountEvents, 12,000 lines (pinned, median of 3 x 9) | before | after |\n|---|---|---|\n| ms | {b:.3f} | {a:.3f} ({a / b:.2f}x) |")
print(f"\nraw JSON: {out}", file=sys.stderr)
PY
