#!/bin/sh
# Measures Lomvik beside less -R on the same generated daily logs, in one run,
# and prints the tables of bench/README.md.
#
#   scripts/bench-terminal.sh [BUILD_DIR]     (default: build)
#
# Builds BUILD_DIR in Release, makes a BBS tree in a temporary folder with
# today's log (12,000 and then 2,000 generated lines, CR LF ends), runs both
# programs in an 80 x 25 pseudo-terminal with ttymeasure (Down x100, PgDn x20,
# End, then 5 s idle), runs the Google Benchmark figures, and prints one
# Markdown table of each. The raw JSON stays in $OUT (default: a temporary
# folder, named at the end).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
. "$ROOT/scripts/bench-tree.sh"
OUT=${OUT:-$(mktemp -d /tmp/lomvik-bench-XXXXXX)}
KEYS="down*100,pgdn*20,end"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j8 --target lomvik lomvik_bench >/dev/null

TREE=$OUT/tree
bench_tree "$TREE"
LOG=$TREE/data/logs/$(date +%m%d%y).log

# The peak resident memory of the measured program: VmHWM of its process,
# read until the process is gone. (ttymeasure's max RSS also counts the
# Python process it forks from, some 12 MiB, before the program is started.)
watch_peak() {
  while [ ! -s "$1" ]; do sleep 0.02; done
  pid=$(cat "$1")
  while kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status" 2>/dev/null) && [ -n "$kb" ]; do
    echo "$kb" >"$2"
    sleep 0.2
  done
}

# Runs ttymeasure on a program that first writes its pid to $OUT/pid.
measure() {
  name=$1 quit=$2
  shift 2
  rm -f "$OUT/pid"
  watch_peak "$OUT/pid" "$OUT/$name.hwm" &
  python3 "$TOOLS/ttymeasure.py" --rows 25 --cols 80 --quit "$quit" --idle 5 --keys "$KEYS" \
    --env "SBBSNODE=$TREE/node1/" -- sh -c 'echo $$ >"$0"; exec "$@"' "$OUT/pid" "$@" >"$OUT/$name.json"
  wait
}

for LINES in 12000 2000; do
  python3 "$TOOLS/gen_bbslog.py" --lines "$LINES" --crlf --seed 1 -o "$LOG"
  measure "lomvik-$LINES" f10 "$BUILD/lomvik"
  measure "less-$LINES" q less -R "$LOG"
  wc -c <"$LOG" >"$OUT/bytes-$LINES"
  # The first screen once more, seven times each, for a median.
  for RUN in 1 2 3 4 5 6 7; do
    python3 "$TOOLS/ttymeasure.py" --rows 25 --cols 80 --quit f10 --keys "" --idle 0 \
      --env "SBBSNODE=$TREE/node1/" -- "$BUILD/lomvik" >"$OUT/first-lomvik-$LINES-$RUN.json"
    python3 "$TOOLS/ttymeasure.py" --rows 25 --cols 80 --quit q --keys "" --idle 0 \
      -- less -R "$LOG" >"$OUT/first-less-$LINES-$RUN.json"
  done
done

"$BUILD/lomvik_bench" --benchmark_filter='BM_ReadFile|BM_DrawDailyLogPage|BM_CountEvents|BM_BuildWfcText' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$OUT/bench.json" --benchmark_out_format=json >/dev/null 2>&1

python3 - "$OUT" <<'EOF'
import json, statistics, sys
out = sys.argv[1]

def load(name):
    with open(f"{out}/{name}.json") as f:
        return json.load(f)

def load_run(name):
    d = load(name)
    try:
        d["hwm_kib"] = int(open(f"{out}/{name}.hwm").read())
    except OSError:
        d["hwm_kib"] = float("nan")
    d["first_median_s"] = statistics.median(
        load(f"first-{name}-{run}")["first_screen"]["time_s"] for run in range(1, 8))
    return d

def ms(s):
    return f"{s * 1000:.1f} ms"

rows = [
    ("time to first screen (median of 7)", lambda d: ms(d["first_median_s"])),
    ("bytes of the first screen", lambda d: f"{d['first_screen']['bytes']:,}"),
    ("bytes per Down (median)", lambda d: f"{d['keys']['down']['bytes']['median']:,.0f}"),
    ("bytes per PgDn (median)", lambda d: f"{d['keys']['pgdn']['bytes']['median']:,.0f}"),
    ("bytes for End", lambda d: f"{d['keys']['end']['bytes']['median']:,.0f}"),
    ("latency per Down (median / max)",
     lambda d: f"{d['keys']['down']['latency_ms']['median']:.2f} / {d['keys']['down']['latency_ms']['max']:.1f} ms"),
    ("latency per PgDn (median / max)",
     lambda d: f"{d['keys']['pgdn']['latency_ms']['median']:.2f} / {d['keys']['pgdn']['latency_ms']['max']:.1f} ms"),
    ("latency for End", lambda d: f"{d['keys']['end']['latency_ms']['median']:.2f} ms"),
    ("CPU while idle 5 s (wake-ups)",
     lambda d: f"{d['idle']['cpu_s_schedstat'] * 1000:.2f} ms ({d['idle']['context_switches']})"),
    ("bytes sent while idle", lambda d: f"{d['idle']['bytes_written']}"),
    ("peak memory (VmHWM)", lambda d: f"{d['hwm_kib'] / 1024:.1f} MiB"),
    ("CPU for the whole run", lambda d: ms(d["cpu"]["total_s"])),
]
runs = [(n, load_run(f"lomvik-{n}"), load_run(f"less-{n}")) for n in (12000, 2000)]
head = "| figure | " + " | ".join(f"Lomvik {n:,} | less -R {n:,}" for n, _, _ in runs) + " |"
print(head)
print("|---" * (1 + 2 * len(runs)) + "|")
for label, get in rows:
    print(f"| {label} | " + " | ".join(f"{get(a)} | {get(b)}" for _, a, b in runs) + " |")
for n, _, _ in runs:
    print(f"\n{n:,} lines: {int(open(f'{out}/bytes-{n}').read()):,} bytes", end="")
print("\n")

bench = load("bench")["benchmarks"]
print("| benchmark | median | CV |")
print("|---|---|---|")
for b in bench:
    if b["aggregate_name"] == "median":
        cv = next(c for c in bench if c["run_name"] == b["run_name"] and c["aggregate_name"] == "cv")
        print(f"| {b['run_name']} | {b['real_time']:.3g} {b['time_unit']} | {cv['real_time'] * 100:.0f} % |")
EOF
echo "raw figures in $OUT" >&2
