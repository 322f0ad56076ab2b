#!/bin/sh
# Measures the filter, the ten-day search and --stats --days 10 beside less -R
# in one run, and prints the table of bench/README.md ("Filter, ten-day
# search, --stats").
#
#   scripts/bench-filter-search.sh [BUILD_DIR]     (default: build)
#
# Builds BUILD_DIR in Release, makes a BBS tree in a temporary folder with ten
# days of generated logs (12,000 lines each, CR LF ends, seeds 1 to 10) and
# their concatenation, and measures in an 80 x 25 pseudo-terminal with
# ttymeasure, seven runs of each, medians of the Enter key's latency:
#   - Lomvik's text filter on today's log (f, the text, Enter) against less's
#     own filter on the same file (&, the text, Enter);
#   - the exclude filter (x, the text, Enter) against less's filter of the
#     lines that do not match (&, !, the text, Enter), and the text filter
#     with three lines of context set first (c 3, then f) against less's
#     filter (less shows no context);
#   - Lomvik's ten-day search (s, the text, Enter) against less's filter over
#     the ten logs concatenated into one file (the same text to go through);
# and the wall time of `lomvik --stats --days 10` (median of seven) against
# less -R reading the concatenated logs to their end (End's latency).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
. "$ROOT/scripts/bench-tree.sh"
OUT=${OUT:-$(mktemp -d /tmp/lomvik-bench-filter-XXXXXX)}
TEXT=${TEXT:-DARK KNIGHT}

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j8 --target lomvik >/dev/null

TREE=$OUT/tree
bench_tree "$TREE"
: >"$OUT/ten.log"
for BACK in 0 1 2 3 4 5 6 7 8 9; do
  LOG=$TREE/data/logs/$(date -d "-$BACK day" +%m%d%y).log
  python3 "$TOOLS/gen_bbslog.py" --lines 12000 --crlf --seed $((BACK + 1)) -o "$LOG"
  cat "$LOG" >>"$OUT/ten.log"
done
TODAY=$TREE/data/logs/$(date +%m%d%y).log

# The keys typing TEXT, comma separated for ttymeasure.
typed=$(printf '%s' "$TEXT" | sed 's/./&,/g; s/ /space/g; s/,$//')

run() {  # name quit keys command...
  name=$1 quit=$2 keys=$3
  shift 3
  for RUN in 1 2 3 4 5 6 7; do
    python3 "$TOOLS/ttymeasure.py" --rows 25 --cols 80 --quit "$quit" --idle 0 --keys "$keys" \
      --env "SBBSNODE=$TREE/node1/" -- "$@" >"$OUT/$name-$RUN.json"
  done
}

run lomvik-filter f10 "f,$typed,enter" "$BUILD/lomvik"
run less-filter q "&,$typed,enter" less -R "$TODAY"
run lomvik-exclude f10 "x,$typed,enter" "$BUILD/lomvik"
run less-exclude q "&,!,$typed,enter" less -R "$TODAY"
run lomvik-context f10 "c,3,enter#set,f,$typed,enter" "$BUILD/lomvik"
run lomvik-search f10 "s,$typed,enter,esc" "$BUILD/lomvik"
run less-ten-filter q "&,$typed,enter" less -R "$OUT/ten.log"
run less-ten-end q "end" less -R "$OUT/ten.log"
for RUN in 1 2 3 4 5 6 7; do
  python3 -c 'import subprocess, sys, time
t = time.perf_counter()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print((time.perf_counter() - t) * 1000)' env "SBBSNODE=$TREE/node1/" "$BUILD/lomvik" --stats --days 10 >"$OUT/stats-$RUN.ms"
done

python3 - "$OUT" <<'PY'
import json, pathlib, statistics, sys
out = pathlib.Path(sys.argv[1])
def enter(name):
    values = []
    for f in sorted(out.glob(name + "-*.json")):
        keys = json.loads(f.read_text())["keys"]
        values.append(keys["enter" if "enter" in keys else "end"]["latency_ms"]["median"])
    return statistics.median(values)
stats_ms = statistics.median(float(f.read_text()) for f in out.glob("stats-*.ms"))
rows = [
    ("filter, 12,000 lines (Enter)", enter("lomvik-filter"), "less -R `&` filter, same file", enter("less-filter")),
    ("exclude filter, 12,000 lines (`x`, Enter)", enter("lomvik-exclude"), "less -R `&!` filter, same file", enter("less-exclude")),
    ("filter with 3 lines of context (`c` 3 first; `f`, Enter)", enter("lomvik-context"), "less -R `&` filter, same file", enter("less-filter")),
    ("ten-day search, 10 x 12,000 lines (Enter)", enter("lomvik-search"), "less -R `&` filter, the ten logs in one file", enter("less-ten-filter")),
    ("`lomvik --stats --days 10` (wall time)", stats_ms, "less -R End, the ten logs in one file", enter("less-ten-end")),
]
print("| figure | Lomvik | less -R beside it | less -R | ratio |")
print("|---|---|---|---|---|")
for what, mine, theirs, ref in rows:
    print(f"| {what} | {mine:.1f} ms | {theirs} | {ref:.1f} ms | {mine / ref:.2f} |")
print(f"\nraw figures in {out}")
PY
