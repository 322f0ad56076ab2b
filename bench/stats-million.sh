#!/bin/sh
# `lomvik --stats` on one day of a million lines, beside mawk running
# scripts/quick-stats.awk (the same figures by the same rules) and `cat` of
# the same file: the median CPU time (user + system) of each over seven
# interleaved rounds, the file in the page cache, and their ratios.
#
#   bench/stats-million.sh [BUILD_DIR]     (default: build-release)
#
# Builds BUILD_DIR in Release and writes the tree into a temporary folder
# ($OUT; kept): today's log from ../shared/tools/gen_bbslog.py --lines
# 1000000 --crlf --seed 1 (LINES sets another length). BEFORE=path/to/lomvik
# measures an older build in the same rounds.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build-release}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
TOOLS=${TOOLS:-$(cd "$ROOT/.." && pwd)/shared/tools}
OUT=${OUT:-$(mktemp -d /tmp/lomvik-bench-million-XXXXXX)}
LINES=${LINES:-1000000}
command -v mawk >/dev/null || { echo "mawk is not installed (apt-get install mawk)" >&2; exit 1; }

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j8 --target lomvik >/dev/null

TREE=$OUT/tree
mkdir -p "$TREE/node1" "$TREE/exec" "$TREE/data/logs"
cp "$ROOT/tests/fixtures/default_lomvik.ini" "$TREE/exec/lomvik.ini"
LOG=$TREE/data/logs/$(date +%m%d%y).log
[ -f "$LOG" ] || python3 "$TOOLS/gen_bbslog.py" --lines "$LINES" --crlf --seed 1 -o "$LOG"

python3 - "$BUILD/lomvik" "${BEFORE:-}" "$TREE" "$LOG" "$ROOT/scripts/quick-stats.awk" <<'PY'
import os, resource, statistics, subprocess, sys
lomvik, before, tree, log, awk = sys.argv[1:6]
env = dict(os.environ, SBBSNODE=os.path.join(tree, "node1/"))
runs = {"cat": ["cat", log], "mawk": ["mawk", "-f", awk, log], "lomvik": [lomvik, "--stats"]}
if before:
    runs["before"] = [before, "--stats"]
cpu = {name: [] for name in runs}
def once(name):
    b = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(runs[name], stdout=subprocess.DEVNULL, check=True, env=env)
    a = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu[name].append(a.ru_utime - b.ru_utime + a.ru_stime - b.ru_stime)
for name in runs:  # the file into the page cache, each program's first run not counted
    once(name); cpu[name].clear()
for _ in range(7):  # taking turns, so that the machine's load weighs on all alike
    for name in runs:
        once(name)
lines = sum(1 for _ in open(log, "rb"))
print(f"log: {lines:,} lines, {os.path.getsize(log):,} bytes")
m = {name: statistics.median(v) for name, v in cpu.items()}
for name in runs:
    print(f"| {' '.join(os.path.basename(a) for a in runs[name][:2])} | CPU {m[name] * 1000:.0f} ms (min {min(cpu[name]) * 1000:.0f}, max {max(cpu[name]) * 1000:.0f}) |")
print(f"lomvik / mawk: {m['lomvik'] / m['mawk']:.2f}; lomvik / cat: {m['lomvik'] / m['cat']:.1f}")
if before:
    print(f"before / mawk: {m['before'] / m['mawk']:.2f}; before / cat: {m['before'] / m['cat']:.1f}")
PY
