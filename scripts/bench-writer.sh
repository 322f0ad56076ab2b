#!/bin/sh
# The terminal writer's figures beside less -R and lnav, in one run, and the
# table of bench/README.md's section "Terminal writer".
#
#   scripts/bench-writer.sh [BUILD_DIR]     (default: build-release)
#
# Builds Lomvik in Release, makes a BBS tree in a temporary folder with
# today's log (12,000 generated lines), and runs each program in a pseudo-
# terminal of 80 x 25 and 80 x 50 with ttymeasure (xterm-256color): Down x100,
# PgDn x20, End, Home, three runs each (lnav once), medians; then 10 s idle.
# Write calls per key come from strace where it is installed. The raw JSON
# stays in $OUT (default: a temporary folder, named at the end).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build-release}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
. "$ROOT/scripts/bench-tree.sh"
OUT=${OUT:-$(mktemp -d /tmp/lomvik-writer-XXXXXX)}
KEYS="down*100,pgdn*20,end,home"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DLOMVIK_TESTS=OFF -DLOMVIK_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j8 --target lomvik >/dev/null

TREE=$OUT/tree
bench_tree "$TREE"
mkdir -p "$OUT/home"
LOG=$TREE/data/logs/$(date +%m%d%y).log
python3 "$TOOLS/gen_bbslog.py" --lines 12000 --crlf --seed 1 -o "$LOG"

# measure NAME ROWS QUIT IDLE COMMAND...
measure() {
  name=$1 rows=$2 quit=$3 idle=$4
  shift 4
  python3 "$TOOLS/ttymeasure.py" --rows "$rows" --cols 80 --quit "$quit" --idle "$idle" --keys "$KEYS" \
    --env "SBBSNODE=$TREE/node1/" --env "HOME=$OUT/home" -- "$@" >"$OUT/$name.json"
}

for ROWS in 25 50; do
  for RUN in 1 2 3; do
    idle=0
    [ "$RUN" = 1 ] && idle=10
    measure "lomvik-$ROWS-$RUN" "$ROWS" f10 "$idle" "$BUILD/lomvik"
    measure "less-$ROWS-$RUN" "$ROWS" q "$idle" less -R "$LOG"
  done
  if command -v lnav >/dev/null; then measure "lnav-$ROWS-1" "$ROWS" q 10 lnav "$LOG"; fi
  if command -v strace >/dev/null; then
    measure "strace-lomvik-$ROWS" "$ROWS" f10 0 strace -o "$OUT/writes-lomvik-$ROWS" -e trace=write "$BUILD/lomvik"
    measure "strace-less-$ROWS" "$ROWS" q 0 strace -o "$OUT/writes-less-$ROWS" -e trace=write less -R "$LOG"
  fi
done

python3 - "$OUT" <<'PY'
import json, os, statistics, sys
out = sys.argv[1]
KEYS = 122  # Down x100, PgDn x20, End, Home

def runs(name, rows):
    found = []
    for run in (1, 2, 3):
        path = f"{out}/{name}-{rows}-{run}.json"
        if os.path.exists(path):
            with open(path) as f:
                found.append(json.load(f))
    return found

def key(rs, k, what):
    return statistics.median(r["keys"][k][what]["median"] for r in rs)

def writes(name, rows):
    path = f"{out}/writes-{name}-{rows}"
    if not os.path.exists(path):
        return float("nan")
    with open(path) as f:
        return sum(1 for line in f if line.startswith("write(1,")) / KEYS

for rows in (25, 50):
    progs = [(n, runs(n, rows)) for n in ("lomvik", "less", "lnav")]
    progs = [(n, rs) for n, rs in progs if rs]
    print(f"\n80 x {rows}\n")
    print("| figure | " + " | ".join(n if n != "less" else "less -R" for n, _ in progs) + " | Lomvik / less |")
    print("|---" * (len(progs) + 2) + "|")
    lom, les = progs[0][1], progs[1][1]
    for label, k in (("bytes per Down", "down"), ("bytes per PgDn", "pgdn"), ("bytes for End", "end"),
                     ("bytes for Home", "home")):
        vals = [key(rs, k, "bytes") for _, rs in progs]
        print(f"| {label} | " + " | ".join(f"{v:,.0f}" for v in vals) + f" | {vals[0] / vals[1]:.2f} |")
    for label, k in (("latency per Down (ms)", "down"), ("latency per PgDn (ms)", "pgdn")):
        vals = [key(rs, k, "latency_ms") for _, rs in progs]
        print(f"| {label} | " + " | ".join(f"{v:.2f}" for v in vals) + f" | {vals[0] / vals[1]:.2f} |")
    w = [writes("lomvik", rows), writes("less", rows)]
    print(f"| write calls per key (strace) | {w[0]:.2f} | {w[1]:.2f} |" + (" |" if len(progs) > 2 else "") + " |")
    idle = [rs[0]["idle"] for _, rs in progs]
    print("| 10 s idle: wake-ups / bytes | " + " | ".join(f"{i['context_switches']} / {i['bytes_written']}" for i in idle) + " | |")
PY
echo "raw figures in $OUT" >&2
