#!/bin/sh
# Bytes per Down and per PgDn on a 132 x 50 terminal, Lomvik beside
# less -R -S (which cuts long lines and scrolls sideways, as Lomvik does) on
# the same generated 3.x day, whose lines often run past 78 characters; in
# one run, three runs each, medians; and the table of bench/README.md's
# section "The whole width".
#
#   scripts/bench-wide.sh [BUILD_DIR]     (default: build-release)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build-release}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
. "$ROOT/scripts/bench-tree.sh"
OUT=${OUT:-$(mktemp -d /tmp/lomvik-wide-XXXXXX)}
KEYS="down*100,pgdn*20"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DLOMVIK_TESTS=OFF -DLOMVIK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j8 --target lomvik >/dev/null

TREE=$OUT/tree
bench_tree "$TREE"
mkdir -p "$OUT/home"
python3 "$ROOT/scripts/make-v3-day.py" --seed 1 --calls 400 --date "$(date +%F)" "$TREE" >/dev/null
LOG=$(ls "$TREE"/data/logs/*.log | head -1)

measure() {
  name=$1 quit=$2
  shift 2
  python3 "$TOOLS/ttymeasure.py" --rows 50 --cols 132 --quit "$quit" --keys "$KEYS" \
    --env "SBBSNODE=$TREE/node1/" --env "HOME=$OUT/home" -- "$@" >"$OUT/$name.json"
}
for RUN in 1 2 3; do
  measure "lomvik-$RUN" f10 "$BUILD/lomvik"
  measure "less-$RUN" q less -R -S "$LOG"
done

python3 - "$OUT" "$LOG" <<'PY'
import json, statistics, sys
out, log = sys.argv[1], sys.argv[2]
lines = open(log, "rb").read().split(b"\n")
longer = sum(1 for l in lines if len(l.rstrip(b"\r")) > 78)
def key(name, k):
    return statistics.median(json.load(open(f"{out}/{name}-{r}.json"))["keys"][k]["bytes"]["median"] for r in (1, 2, 3))
print(f"\n132 x 50, {len(lines) - 1:,} lines, {longer:,} longer than 78 characters\n")
print("| figure | Lomvik | less -R -S | Lomvik / less |")
print("|---|---|---|---|")
for label, k in (("bytes per Down", "down"), ("bytes per PgDn", "pgdn")):
    a, b = key("lomvik", k), key("less", k)
    print(f"| {label} | {a:,.0f} | {b:,.0f} | {a / b:.2f} |")
PY
echo "raw figures in $OUT" >&2
