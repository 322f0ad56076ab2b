#!/usr/bin/env python3
"""`lomvik --grep PATTERN --days 10` beside `grep -nE PATTERN` over the same
ten files (LC_ALL=C, so both match bytes), for a rare and a frequent pattern
(or the patterns given): the wall time and the CPU time (user + system, from
wait4) of each run, as medians of interleaved rounds (each round runs every
program once per pattern, in an order that changes from round to round), the
programs pinned with taskset.

    scripts/bench-grep.py LOMVIK... [--calls 200] [--rounds 21] [--cores 3]
                          [--work DIR] [--pattern NAME=PATTERN]...
                          [--costly]

--pattern names a pattern to measure (any number of them; without one, the
rare and the frequent pattern below); --costly adds the two that send a
backtracking matcher down every path, `^(.+)+Q$` and `(a|aa)+$`.

Each LOMVIK is a lomvik binary, or NAME=BINARY to name it in the table (say,
before=... and after=... for builds before and after a change); all are
measured in the same rounds. The ten days are written by
scripts/make-v3-day.py (seeds 1 to 10, today and the nine days before, CR LF
lines as the BBS writes them) into --work (a temporary folder unless given).
Before measuring, every lomvik's output is checked against grep's: the same
set of lines, numbered from 0 instead of 1, without the carriage return grep
prints, in the same order. The logs end their lines with CR LF, and grep's $
does not hold before the carriage return where Lomvik's does (the line's text
is the bytes before it): for a pattern with a $, grep reads copies of the
days with the carriage returns taken out, in the same rounds.
"""
import argparse
import datetime
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RARE = "^!!|Hung up"
FREQUENT = "Logon|^@"
COSTLY = {"nested quantifier": "^(.+)+Q$", "nested alternation": "(a|aa)+$"}


def make_days(tree, calls):
    logs = []
    today = datetime.date.today()
    for back in range(10):
        day = today - datetime.timedelta(days=back)
        subprocess.run([sys.executable, os.path.join(HERE, "make-v3-day.py"), tree, "--seed", str(back + 1),
                        "--date", day.isoformat(), "--calls", str(calls)], check=True, stdout=subprocess.DEVNULL)
        logs.append(os.path.join(tree, "data", "logs", day.strftime("%m%d%y") + ".log"))
    return logs


def without_returns(logs, folder):
    """Copies of the logs, under the same names, without the carriage
    return before each line feed."""
    os.makedirs(folder, exist_ok=True)
    copies = []
    for log in logs:
        copy = os.path.join(folder, os.path.basename(log))
        with open(log, "rb") as src, open(copy, "wb") as dst:
            dst.write(src.read().replace(b"\r\n", b"\n"))
        copies.append(copy)
    return copies


def grep_files(pattern, logs, stripped):
    """The files grep reads for the pattern: the logs, or for a $ their copies."""
    return stripped if "$" in pattern else logs


def run(argv, env, out):
    """One run: (wall ms, CPU ms), its output written to the file `out`
    (not /dev/null: GNU grep stops at the first match when its output is
    /dev/null, as -q does)."""
    with open(out, "wb") as sink:
        t = time.perf_counter()
        child = subprocess.Popen(argv, env=env, stdout=sink)
        _, status, usage = os.wait4(child.pid, 0)
        wall = (time.perf_counter() - t) * 1000
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode not in (0, 1):
        sys.exit(f"{argv[0]} exited with {child.returncode}")
    return wall, (usage.ru_utime + usage.ru_stime) * 1000


def check_same(lomvik, pattern, files, env):
    """Whether lomvik prints grep's lines (numbered from 0, no carriage
    return): None if so, else what differs. `files` are what grep reads."""
    got = subprocess.run([lomvik, "--grep", pattern, "--days", "10"], env=env, capture_output=True).stdout
    want = b""
    for log in files:
        stamp = os.path.basename(log)[:6].encode()
        out = subprocess.run(["grep", "-nE", pattern, log], env=env, capture_output=True).stdout
        for line in out.splitlines():
            number, text = line.split(b":", 1)
            want += stamp + b":" + str(int(number) - 1).encode() + b":" + text.removesuffix(b"\r") + b"\n"
    if got == want:
        return None, got.count(b"\n")
    mine, theirs = set(got.splitlines()), set(want.splitlines())
    if mine == theirs:
        return "the same lines in another order", got.count(b"\n")
    return (f"{len(mine - theirs)} lines only Lomvik prints (first: {sorted(mine - theirs)[:1]}), "
            f"{len(theirs - mine)} only grep (first: {sorted(theirs - mine)[:1]})"), got.count(b"\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("lomvik", nargs="+")
    ap.add_argument("--calls", type=int, default=200, help="calls a day (make-v3-day.py)")
    ap.add_argument("--rounds", type=int, default=21)
    ap.add_argument("--cores", default="3", help="taskset's list for the programs, or none")
    ap.add_argument("--work")
    ap.add_argument("--pattern", action="append", default=[], metavar="NAME=PATTERN")
    ap.add_argument("--costly", action="store_true", help="also " + " and ".join(COSTLY.values()))
    a = ap.parse_args()

    work = a.work or tempfile.mkdtemp(prefix="lomvik-bench-grep-")
    tree = os.path.join(work, "tree")
    shutil.rmtree(tree, ignore_errors=True)
    logs = make_days(tree, a.calls)
    stripped = without_returns(logs, os.path.join(work, "without-cr"))
    env = dict(os.environ, LC_ALL="C", SBBSNODE=os.path.join(tree, "node1") + "/")
    pin = [] if a.cores == "none" else ["taskset", "-c", a.cores]
    size = sum(os.path.getsize(p) for p in logs)
    lines = sum(open(p, "rb").read().count(b"\n") for p in logs)

    patterns = {}
    for given in a.pattern:
        name, sep, pattern = given.partition("=")
        if not sep:
            sys.exit(f"--pattern {given!r}: NAME=PATTERN")
        patterns[name] = pattern
    if not patterns:
        patterns = {"rare": RARE, "frequent": FREQUENT}
    if a.costly:
        patterns.update(COSTLY)
    programs = {}
    for i, given in enumerate(a.lomvik):
        name, _, path = given.rpartition("=")
        programs[name or (f"lomvik {i + 1}" if len(a.lomvik) > 1 else "lomvik")] = path
    printed = {}
    for kind, pattern in patterns.items():
        for name, lomvik in programs.items():
            differs, count = check_same(lomvik, pattern, grep_files(pattern, logs, stripped), env)
            if differs:
                sys.exit(f"{name} does not print grep's lines for {pattern!r}: {differs}")
            printed[kind] = count

    argv = {}
    for kind, pattern in patterns.items():
        for name, lomvik in programs.items():
            argv[(kind, name)] = pin + [lomvik, "--grep", pattern, "--days", "10"]
        argv[(kind, "grep -nE")] = pin + ["grep", "-nE", pattern] + grep_files(pattern, logs, stripped)
    # Into memory (a file system on disk can make a file rewritten from its
    # start wait for its blocks at close: wall time that is neither's work).
    out = os.path.join("/dev/shm" if os.path.isdir("/dev/shm") else work, f"lomvik-bench-grep-{os.getpid()}.txt")
    for cmd in argv.values():  # the files and the programs into the page cache
        run(cmd, env, out)
    samples = {k: ([], []) for k in argv}
    keys = list(argv)
    for r in range(a.rounds):
        order = keys[r % len(keys):] + keys[:r % len(keys)]
        for k in order:
            wall, cpu = run(argv[k], env, out)
            samples[k][0].append(wall)
            samples[k][1].append(cpu)

    print(f"ten days of make-v3-day.py --calls {a.calls}: {size:,} bytes, {lines:,} lines; "
          f"{a.rounds} interleaved rounds, programs pinned to cores {a.cores}")
    print()
    print("| pattern | lines printed | program | wall (ms) | CPU (ms) | wall ÷ grep | CPU ÷ grep |")
    print("|---|---|---|---|---|---|---|")
    for kind, pattern in patterns.items():
        ref_wall = statistics.median(samples[(kind, "grep -nE")][0])
        ref_cpu = statistics.median(samples[(kind, "grep -nE")][1])
        for name in list(programs) + ["grep -nE"]:
            wall = statistics.median(samples[(kind, name)][0])
            cpu = statistics.median(samples[(kind, name)][1])
            shown = pattern.replace("|", "\\|")
            grep_reads = " (the days without CR)" if name == "grep -nE" and "$" in pattern else ""
            print(f"| {kind} `{shown}` | {printed[kind]:,} | {name}{grep_reads} | {wall:.2f} | {cpu:.2f} | "
                  f"{wall / ref_wall:.2f}x | {cpu / ref_cpu:.2f}x |")
    os.unlink(out)
    if not a.work:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
