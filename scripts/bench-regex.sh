#!/bin/sh
# Measures the regular-expression search and --grep beside less -R and
# grep -E in one run, and prints the table of bench/README.md ("Regular
# expressions").
#
#   scripts/bench-regex.sh [BUILD_DIR]     (default: build-rel)
#
# Builds BUILD_DIR in Release, makes a BBS tree in a temporary folder with ten
# days of generated logs (12,000 lines each, CR LF ends, seeds 1 to 10), and
# measures, seven runs of each, medians:
#   - to the last match of PATTERN in today's log, from the top, in an 80 x 25
#     pseudo-terminal with ttymeasure: Lomvik's r, the pattern, Enter (the
#     first match) and [ (back past the start, wrapping to the last match),
#     the two keys' latencies added, against less -R's /, the pattern, Enter
#     (the first match), G and ?, the pattern, Enter (back from the end to the
#     last match), the three keys' latencies added: both scan to the first
#     match, then from the end back to the last;
#   - the wall time of `lomvik --grep PATTERN --days 10` against
#     `grep -nE PATTERN` over the same ten files (LC_ALL=C: bytes, as Lomvik
#     matches), taking turns, both writing to a file in memory (not to
#     /dev/null, where GNU grep stops at the first match as -q does).
# scripts/bench-grep.py measures --grep further: CPU time as well, a rare
# and a frequent pattern, cores pinned.
# PATTERN holds capitals, so both searches are case sensitive.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build-rel}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
TOOLS=${TOOLS:-$(cd "$(dirname "$0")/../.." && pwd)/shared/tools}
OUT=${OUT:-$(mktemp -d /tmp/lomvik-bench-regex-XXXXXX)}
PATTERN=${PATTERN:-DARK KNIGHT +Logon [0-9]+ - Total: 9[0-9]{3}}

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DLOMVIK_TESTS=OFF -DLOMVIK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j4 --target lomvik >/dev/null

TREE=$OUT/tree
mkdir -p "$TREE/node1" "$TREE/exec" "$TREE/data/logs"
cp "$ROOT/tests/fixtures/default_lomvik.ini" "$TREE/exec/lomvik.ini"
LOGS=""
for BACK in 0 1 2 3 4 5 6 7 8 9; do
  LOG=$TREE/data/logs/$(date -d "-$BACK day" +%m%d%y).log
  python3 "$TOOLS/gen_bbslog.py" --lines 12000 --crlf --seed $((BACK + 1)) -o "$LOG"
  LOGS="$LOGS $LOG"
done
TODAY=$TREE/data/logs/$(date +%m%d%y).log

# The keys typing PATTERN, comma separated for ttymeasure.
typed=$(printf '%s' "$PATTERN" | sed 's/./&,/g; s/ /space/g; s/,$//')

run() {  # name quit keys command...
  name=$1 quit=$2 keys=$3
  shift 3
  for RUN in 1 2 3 4 5 6 7; do
    python3 "$TOOLS/ttymeasure.py" --rows 25 --cols 80 --quit "$quit" --idle 0 --per-key --keys "$keys" \
      --env "SBBSNODE=$TREE/node1/" -- "$@" >"$OUT/$name-$RUN.json"
  done
}

run lomvik-last f10 "r,$typed,enter,[" "$BUILD/lomvik"
run less-last q "/,$typed,enter,G,?,$typed,enter" less -R "$TODAY"

SINK=/dev/shm
[ -d "$SINK" ] || SINK=$OUT
wall() {  # name run command...
  name=$1 run=$2
  shift 2
  python3 -c 'import subprocess, sys, time
with open(sys.argv[1], "wb") as sink:
    t = time.perf_counter()
    subprocess.run(sys.argv[2:], stdout=sink)
print((time.perf_counter() - t) * 1000)' "$SINK/lomvik-bench-regex-$$.txt" "$@" >"$OUT/$name-$run.ms"
}
for RUN in 1 2 3 4 5 6 7; do
  wall lomvik-grep $RUN env LC_ALL=C "SBBSNODE=$TREE/node1/" "$BUILD/lomvik" --grep "$PATTERN" --days 10
  # shellcheck disable=SC2086
  wall grep-e $RUN env LC_ALL=C grep -nE "$PATTERN" $LOGS
done
rm -f "$SINK/lomvik-bench-regex-$$.txt"
env "SBBSNODE=$TREE/node1/" "$BUILD/lomvik" --grep "$PATTERN" --days 10 | wc -l >"$OUT/lomvik-grep.lines"
# shellcheck disable=SC2086
LC_ALL=C grep -nE "$PATTERN" $LOGS | wc -l >"$OUT/grep-e.lines"

python3 - "$OUT" <<'PY'
import json, pathlib, statistics, sys
out = pathlib.Path(sys.argv[1])
def keys_ms(name):
    # Each Enter and the key right after the first one ([ or G); the keys
    # typed into the pattern (its own "[" and "G") are not counted.
    sums = []
    for f in sorted(out.glob(name + "-*.json")):
        per = json.loads(f.read_text())["per_key"]
        enters = [i for i, k in enumerate(per) if k["key"] == "enter"]
        counted = set(enters) | {enters[0] + 1}
        sums.append(sum(per[i]["latency_ms"] for i in counted if i < len(per)))
    return statistics.median(sums)
def wall(name):
    return statistics.median(float(f.read_text()) for f in out.glob(name + "-*.ms"))
rows = [
    ("to the last match, 12,000 lines: r, Enter, [", keys_ms("lomvik-last"),
     "less -R: /, Enter, G, ?, Enter", keys_ms("less-last")),
    ("`lomvik --grep --days 10` (wall time)", wall("lomvik-grep"),
     "`grep -nE`, the same ten files", wall("grep-e")),
]
print("| figure | Lomvik | beside it | other | ratio |")
print("|---|---|---|---|---|")
for what, mine, theirs, ref in rows:
    print(f"| {what} | {mine:.1f} ms | {theirs} | {ref:.1f} ms | {mine / ref:.2f} |")
lines = (out / "lomvik-grep.lines").read_text().strip(), (out / "grep-e.lines").read_text().strip()
print(f"\nlines printed: Lomvik {lines[0]}, grep -E {lines[1]}; raw figures in {out}")
PY
