#!/bin/sh
# `lomvik --stats --days 365 --json` over a year of generated daily logs
# (12,000 lines a day), beside `cat` of the same files: the median wall time
# of each over seven runs, both with the files in the page cache, and their
# ratio; and the CPU time of each (Lomvik reads the days on up to eight
# threads, cat on one). Prints the lines of bench/README.md ("A year of --stats").
#
#   bench/stats-year.sh [BUILD_DIR]     (default: build-release)
#
# Builds BUILD_DIR in Release and writes the tree into a temporary folder
# ($OUT; kept): the logs of today and the 364 days before it, each from
# ../shared/tools/gen_bbslog.py --lines 12000 --crlf --seed <day>, without
# logon lists (LOL=1 writes an empty one beside each log). BEFORE=path/to/
# lomvik measures an older build in the same rounds.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build-release}
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
TOOLS=${TOOLS:-$(cd "$ROOT/.." && pwd)/shared/tools}
OUT=${OUT:-$(mktemp -d /tmp/lomvik-bench-year-XXXXXX)}
DAYS=${DAYS:-365}

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j8 --target lomvik >/dev/null

TREE=$OUT/tree
mkdir -p "$TREE/node1" "$TREE/exec" "$TREE/data/logs"
cp "$ROOT/tests/fixtures/default_lomvik.ini" "$TREE/exec/lomvik.ini"
BACK=0
while [ $BACK -lt "$DAYS" ]; do
  LOG=$TREE/data/logs/$(date -d "-$BACK day" +%m%d%y).log
  [ -f "$LOG" ] || python3 "$TOOLS/gen_bbslog.py" --lines 12000 --crlf --seed $((BACK + 1)) -o "$LOG" &
  [ "${LOL:-0}" = 0 ] || : >"${LOG%.log}.lol"
  BACK=$((BACK + 1))
  [ $((BACK % 8)) -ne 0 ] || wait
done
wait

python3 - "$BUILD/lomvik" "$TREE" "$DAYS" "${BEFORE:-}" <<'PY'
import glob, os, resource, statistics, subprocess, sys, time
lomvik, tree, days, before = sys.argv[1:5]
logs = sorted(glob.glob(os.path.join(tree, "data/logs/*.log")))
env = dict(os.environ, SBBSNODE=os.path.join(tree, "node1/"))
cpu = {}
def wall(cmd, **kw):
    start = resource.getrusage(resource.RUSAGE_CHILDREN)
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True, **kw)
    took = time.perf_counter() - t
    end = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu.setdefault(cmd[0], []).append(end.ru_utime - start.ru_utime + end.ru_stime - start.ru_stime)
    return took
stats = [lomvik, "--stats", "--days", days, "--json"]
old = [before, "--stats", "--days", days, "--json"]
cat = ["cat"] + logs
wall(cat); wall(stats, env=env)  # the files into the page cache
if before:
    wall(old, env=env)
cpu.clear()
out = subprocess.run(stats, env=env, capture_output=True, text=True, check=True).stdout
lomvik_runs, cat_runs, before_runs = [], [], []
for _ in range(7):  # taking turns, so that the machine's load weighs on all alike
    cat_runs.append(wall(cat))
    lomvik_runs.append(wall(stats, env=env))
    if before:
        before_runs.append(wall(old, env=env))
size = sum(os.path.getsize(p) for p in logs)
lines = sum(1 for _ in open(logs[0], "rb"))
m_l, m_c = statistics.median(lomvik_runs), statistics.median(cat_runs)
print(f"logs: {len(logs)} days, {lines} lines a day, {size:,} bytes; JSON: {len(out.splitlines())} objects")
print(f"| lomvik --stats --days {days} --json | {m_l * 1000:.0f} ms | (min {min(lomvik_runs) * 1000:.0f}, max {max(lomvik_runs) * 1000:.0f}) |")
print(f"| cat of the same files | {m_c * 1000:.0f} ms | (min {min(cat_runs) * 1000:.0f}, max {max(cat_runs) * 1000:.0f}) |")
print(f"| ratio | {m_l / m_c:.2f} | |")
c_l, c_c = statistics.median(cpu[lomvik]), statistics.median(cpu["cat"])
print(f"CPU (user + system, median): lomvik {c_l * 1000:.0f} ms, cat {c_c * 1000:.0f} ms, ratio {c_l / c_c:.1f}")
if before:
    c_b = statistics.median(cpu[before])
    print(f"before: wall {statistics.median(before_runs) * 1000:.0f} ms, CPU {c_b * 1000:.0f} ms, ratio to cat {c_b / c_c:.1f}")
PY
