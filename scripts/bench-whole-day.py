#!/usr/bin/env python3
"""The whole-day figures of one Lomvik build beside less -R and mawk, from one
run, as one Markdown table: peak memory, task-clock to the first screen and
`--stats` CPU on today's log and on an older day's, 1,000 to 10,000,000 lines
and a 2 GB sparse file.

    python3 scripts/bench-whole-day.py LOMVIK [--rounds 5] [--big-rounds 3]
        [--cache DIR] [--work DIR] [--out FILE] [--cores HARNESS:PROGRAMS|none]
        [--sizes 1000,12000,100000,1000000,10000000,sparse] [--mawk-limit 20]

LOMVIK is a lomvik binary or a build folder holding one.

The logs: ../shared/tools/gen_bbslog.py --crlf --seed 1 at each number of
lines, and a 2 GB sparse file (all zero bytes, no line end: 8,421,505 pieces
of 255 characters). They are written once into --cache (default
/tmp/lomvik-whole-day-cache; a log's name holds the generator's hash) and
found there by later runs. Each is linked into
two BBS trees in --work (default: the cache's trees/, made anew each run):
  * today: the file is today's log; the viewer starts without a file, and
    `lomvik --stats` counts today;
  * older day: the file is yesterday's log and the tree has no log of today;
    the viewer starts with the file named on the command line (`lomvik
    /sbbs/data/logs/MMDDYY.log`, which loads it as a day's log that is not
    today's), and `lomvik --stats --days 2` counts it (today's column says
    "missing").

Each round, for each row, four measurements take turns in an order that turns
by one each round:
  * Lomvik and `less -R` in an 80 x 25 pseudo-terminal (xterm-256color, the
    harness's Session from ../shared/tools/ttymeasure.py), each under
    `perf stat -e task-clock`: start, first screen, quit (F10, q; less's
    question whether to show the sparse file, which it takes for binary, is
    answered y as a person answers it). The first
    screen is done when the output has been quiet for 0.25 s and the program
    has stopped using the CPU (so a load that goes on after its first bytes,
    or behind the screen, is in it). task-clock counts the program, not perf;
    where perf cannot count, the program's user + system CPU from wait4
    stands in (said under the table). Peak memory is the program's own
    VmHWM, read just before the quit key.
  * `lomvik --stats` and `mawk -f scripts/quick-stats.awk` over the same
    file: user + system CPU of the process (getrusage). A mawk run that passes
    --mawk-limit seconds is stopped, and mawk is not run again on that row.
Figures are medians over the rounds: --rounds of them, --big-rounds for the
10,000,000-line and the sparse rows. The programs run pinned (taskset) to cores
of their own and this script to another, where the machine has them.

Fails, saying why, when a program shows no first screen, does not end on its
quit key or ends with an error, when perf or mawk gives no figure, or when the
day changes during the run. The raw samples stay in --work as samples.json.
"""
import argparse
import hashlib
import json
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchlib import (HERE, TOOLS, Pins, day_log, generate_log, load_module, make_tree, perf_works,  # noqa: E402
                      read_task_clock, vmhwm_kib)

ttymeasure = load_module("ttymeasure", os.path.join(TOOLS, "ttymeasure.py"))

SPARSE_BYTES = 2 * 1024 ** 3
SPARSE_PIECE = 255  # the loader's longest line: a file without line ends comes in such pieces
SPARSE_PIECES = -(-SPARSE_BYTES // SPARSE_PIECE)
BIG_LINES = 10_000_000  # rows this long (and the sparse file) take --big-rounds
FIRST_QUIET_S = 0.25  # output quiet this long, after its first byte, ends the first screen
IDLE_WINDOW_S = 0.1  # and the program's CPU must have grown by less than
IDLE_CPU_NS = 1_000_000  # this over such a window
SETTLE_LIMIT_S = 300.0
MIB = 1024 * 1024


def fail(text):
    raise SystemExit(f"bench-whole-day: {text}")


class Row:
    """One line of the table: a file and the day it is in its tree."""

    def __init__(self, size, older, lines):
        self.size, self.older, self.lines = size, older, lines
        self.big = size == "sparse" or lines >= BIG_LINES
        amount = "2 GB sparse" if size == "sparse" else f"{lines:,} lines"
        self.label = f"{amount}, {'older day' if older else 'today'}"
        self.key = f"{size}-{'older' if older else 'today'}"


def cached_log(cache, size):
    """The file of a row, written into the cache unless it is there, and its
    number of lines (pieces for the sparse file)."""
    logs = os.path.join(cache, "logs")
    os.makedirs(logs, exist_ok=True)
    if size == "sparse":
        path = os.path.join(logs, "sparse-2GiB.log")
        if not os.path.exists(path) or os.path.getsize(path) != SPARSE_BYTES:
            with open(path + ".new", "wb") as f:
                f.truncate(SPARSE_BYTES)
            os.replace(path + ".new", path)
        return path, SPARSE_PIECES
    lines = int(size)
    # Named by the generator's own text too, so that a changed generator
    # writes its logs anew.
    with open(os.path.join(TOOLS, "gen_bbslog.py"), "rb") as f:
        version = hashlib.sha1(f.read()).hexdigest()[:8]
    path = os.path.join(logs, f"gen-{lines}-seed1-{version}.log")
    if not os.path.exists(path):
        t = time.monotonic()
        print(f"bench-whole-day: writing {lines:,} lines into the cache", file=sys.stderr)
        generate_log(path + ".new", lines)
        os.replace(path + ".new", path)  # an interrupted run leaves no short log behind
        print(f"bench-whole-day: {time.monotonic() - t:.0f} s", file=sys.stderr)
    # Counting the line ends also brings the file into the page cache, for
    # every program alike.
    ends = 0
    with open(path, "rb") as f:
        while chunk := f.read(1 << 22):
            ends += chunk.count(b"\n")
    if ends != lines:
        fail(f"{path} holds {ends} lines, not {lines}: remove it and run again")
    return path, lines


def link(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if os.path.lexists(dst):
        os.unlink(dst)
    try:
        os.link(src, dst)
    except OSError:
        os.symlink(os.path.abspath(src), dst)


def own_pid(root, name):
    """The pid of the measured program in the process tree that perf and
    taskset start: the one named as the program."""
    comm = os.path.basename(name)[:15]
    for pid in ttymeasure.proc_tree(root):
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() == comm:
                    return pid
        except OSError:
            pass
    return None


def cpu_ns(pid):
    """On-CPU nanoseconds of all threads of a process (schedstat) and whether
    every thread sleeps (state S: not running, not waiting for the disk), or
    None once it is gone."""
    total, asleep = 0, True
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                st = f.read()
            asleep = asleep and st[st.rfind(")") + 2] == "S"
        except OSError:
            pass
    return total, asleep


CSI = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z@]")


def lines_told(record):
    """The number of lines the viewer's status row tells ("Line: N of: M"),
    from the bytes it sent, or None."""
    with open(record, "rb") as f:
        text = CSI.sub(b" ", f.read())
    told = re.findall(rb"of: *([0-9][0-9,]*)", text)
    return int(told[-1].replace(b",", b"")) if told else None


class Bench:
    def __init__(self, a):
        self.a = a
        self.lomvik = binary(a.lomvik)
        self.cache = os.path.abspath(a.cache)
        self.work = os.path.abspath(a.work or os.path.join(self.cache, "trees"))
        self.pins = Pins(a.cores)
        self.perf = perf_works()
        self.samples = {}
        self.notes = {}
        self.mawk_stopped = set()
        self.home = os.path.join(self.work, "home")
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("LINES", "COLUMNS", "LESS", "LESSOPEN", "LESSCLOSE", "SBBSNODE")}
        self.env.update(HOME=self.home, TERM="xterm-256color")

    def add(self, row, figure, value):
        self.samples.setdefault(row.key, {}).setdefault(figure, []).append(value)

    def prepare(self):
        mark = os.path.join(self.work, ".bench-whole-day")
        if os.path.isdir(self.work) and os.listdir(self.work):
            if not os.path.exists(mark):
                fail(f"{self.work} holds files that this script did not make: name another --work")
            shutil.rmtree(self.work)
        os.makedirs(self.home)
        open(mark, "w").close()
        self.rows = []
        for size in self.a.sizes.split(","):
            path, lines = cached_log(self.cache, size)
            for older in (False, True):
                row = Row(size, older, lines)
                tree = os.path.join(self.work, row.key)
                row.node = make_tree(tree)
                row.log = day_log(tree, 1 if older else 0)
                link(path, row.log)
                self.rows.append(row)

    def viewer(self, row, program):
        if program == "less":
            return ["less", "-R", row.log], "q"
        return ([self.lomvik, row.log] if row.older else [self.lomvik]), "f10"

    def view(self, row, program, r):
        """One start, first screen and quit in a pseudo-terminal: task-clock
        (or the CPU wait4 gives) and VmHWM."""
        argv, quit_keys = self.viewer(row, program)
        perf_file = os.path.join(self.work, "perf.csv")
        if os.path.exists(perf_file):
            os.unlink(perf_file)
        measured = (["perf", "stat", "-x,", "-o", perf_file, "-e", "task-clock", "--"] if self.perf else []) + argv
        env = dict(self.env, SBBSNODE=row.node) if program == "lomvik" else dict(self.env)
        what = f"{program} on {row.label}"
        record = os.path.join(self.work, "screen.bin")
        s = ttymeasure.Session(self.pins.wrap(measured), 25, 80, env, "auto", True, record)
        first = s.pump(FIRST_QUIET_S, 120.0, 600.0)
        if first["last"] is None or first["timed_out"]:
            s.reap(2.0)
            fail(f"no first screen from {what}")
        if program == "less" and b"anyway?" in s.tail:
            # less asks whether to show a file it takes for binary (the sparse
            # one): answered as a person answers it.
            s.write(b"y")
            first = s.pump(FIRST_QUIET_S, 30.0, 600.0)
            if first["last"] is None:
                s.reap(2.0)
                fail(f"no first screen from {what} after its question was answered")
        pid = own_pid(s.pid, argv[0])
        if pid is None:
            s.reap(2.0)
            fail(f"{what}: no process of that name under {s.pid} after its first output (did it end?)")
        # The first screen is done once the program has stopped working.
        deadline = time.monotonic() + SETTLE_LIMIT_S
        before = cpu_ns(pid)
        while True:
            s.pump(IDLE_WINDOW_S, IDLE_WINDOW_S, IDLE_WINDOW_S)
            now = cpu_ns(pid)
            if now is None or before is None:
                s.reap(2.0)
                fail(f"{what} ended before its quit key")
            if now[0] - before[0] < IDLE_CPU_NS and now[1]:
                break
            if time.monotonic() > deadline:
                s.reap(2.0)
                fail(f"{what} was still working {SETTLE_LIMIT_S:.0f} s after its first screen")
            before = now
        hwm = vmhwm_kib(pid)
        first_s = first["last"] - s.t0
        for _, kind, payload in ttymeasure.parse_keys(quit_keys):
            s.write(s.key_bytes(payload) if kind == "cursor" else payload)
        if s.reap(60.0) != "exited":
            fail(f"{what} did not end on its quit key")
        code = os.waitstatus_to_exitcode(s.wait_status)
        if code != 0:
            fail(f"{what} ended with exit code {code}")
        if self.perf:
            clock = read_task_clock(perf_file) if os.path.exists(perf_file) else None
            if clock is None:
                fail(f"perf stat gave no task-clock for {what}")
        else:
            clock = (s.rusage.ru_utime + s.rusage.ru_stime) * 1000
        if hwm is None:
            fail(f"no VmHWM of {what}")
        self.add(row, f"{program} clock", clock)
        self.add(row, f"{program} hwm", hwm / 1024)
        self.add(row, f"{program} first", first_s * 1000)
        if program == "lomvik" and r == 0:
            self.notes.setdefault(row.key, {})["viewer lines"] = lines_told(record)

    def count(self, row, program, r):
        """One `lomvik --stats` or mawk run over the row's file: its CPU."""
        if program == "mawk":
            if row.key in self.mawk_stopped:
                return
            argv = ["mawk", "-f", os.path.join(HERE, "quick-stats.awk"), row.log]
            env, limit = dict(self.env), self.a.mawk_limit
        else:
            argv = [self.lomvik, "--stats"] + (["--days", "2"] if row.older else [])
            env, limit = dict(self.env, SBBSNODE=row.node), 3600.0
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        p = subprocess.Popen(self.pins.wrap(argv), env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        stopped = False
        try:
            out, err = p.communicate(timeout=limit)
        except subprocess.TimeoutExpired:
            p.kill()
            out, err = p.communicate()
            stopped = True
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = ((after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)) * 1000
        if stopped and program == "mawk":
            self.mawk_stopped.add(row.key)
            self.add(row, "mawk stopped", cpu)
            return
        if stopped or p.returncode != 0:
            fail(f"{' '.join(argv)} on {row.label}: " + ("stopped after an hour" if stopped else
                                                          f"exit code {p.returncode}: {err.decode()[-300:]}"))
        self.add(row, f"{program} cpu", cpu)
        if r == 0:
            self.notes.setdefault(row.key, {})[program] = figures(out.decode("ascii", "replace"))

    def run(self):
        self.started_day = time.strftime("%Y-%m-%d")
        self.prepare()
        jobs = [("lomvik", self.view), ("less", self.view), ("lomvik", self.count), ("mawk", self.count)]
        for r in range(max(self.a.rounds, self.a.big_rounds)):
            t = time.monotonic()
            order = jobs[r % len(jobs):] + jobs[:r % len(jobs)]
            for row in self.rows:
                if r >= (self.a.big_rounds if row.big else self.a.rounds):
                    continue
                for program, measure in order:
                    measure(row, program, r)
            print(f"round {r + 1}: {time.monotonic() - t:.0f} s", file=sys.stderr)
        if time.strftime("%Y-%m-%d") != self.started_day:
            fail("the day changed during the run, so today's log was no longer today's: run again")
        with open(os.path.join(self.work, "samples.json"), "w") as f:
            json.dump({"samples": self.samples, "counted": self.notes}, f, indent=1)


def figures(table):
    """The last column of a --stats table (or quick-stats.awk's): label -> figure."""
    rows = {}
    for line in table.splitlines():
        words = line.split()
        if len(words) >= 2 and words[-1].isdigit():
            k = len(words) - 1
            while k > 0 and (words[k - 1].isdigit() or words[k - 1] == "missing"):
                k -= 1
            rows[" ".join(words[:k])] = int(words[-1])
    return rows


def binary(path):
    if os.path.isdir(path):
        path = os.path.join(path, "lomvik")
    if not (os.path.isfile(path) and os.access(path, os.X_OK)):
        fail(f"{path} is not a lomvik binary")
    return os.path.abspath(path)


def med(bench, row, figure):
    v = bench.samples.get(row.key, {}).get(figure)
    return statistics.median(v) if v else None


def ratio(v, below=""):
    """A ratio as the table writes it: two decimals, or two figures where it is small."""
    return f"{below}{v:.2f}x" if v >= 0.1 else f"{below}{v:.2g}x"


def mib(v):
    return f"{v:.2f}" if v < 100 else f"{v:,.0f}"


def told(bench, row):
    """Lines the viewer told on its first screen and lines `--stats` counted."""
    counted = bench.notes.get(row.key, {})
    return counted.get("viewer lines"), counted.get("lomvik", {}).get("Total Lines")


def report(bench):
    a = bench.a
    out = ["| log | lines told by the viewer / counted by `--stats` | Lomvik VmHWM (MiB) | less -R VmHWM (MiB) "
           "| VmHWM Lomvik ÷ less | Lomvik task-clock (ms) | less -R task-clock (ms) | task-clock Lomvik ÷ less "
           "| `--stats` CPU (ms) | mawk CPU (ms) | `--stats` ÷ mawk | Lomvik start ÷ mawk | bytes a line |",
           "|---" * 13 + "|"]
    base, notes, agree = {}, [], []
    for row in bench.rows:
        hwm, less_hwm = med(bench, row, "lomvik hwm"), med(bench, row, "less hwm")
        clock, less_clock = med(bench, row, "lomvik clock"), med(bench, row, "less clock")
        stats, mawk = med(bench, row, "lomvik cpu"), med(bench, row, "mawk cpu")
        viewer, total = told(bench, row)
        if total is None:
            fail(f"`--stats` on {row.label} printed no Total Lines")
        if row.size == "1000":
            base[row.older] = hwm
        per_line = "" if row.size == "1000" or row.older not in base else \
            f"{(hwm - base[row.older]) * MIB / row.lines:.1f}"
        if mawk is None:
            stopped = med(bench, row, "mawk stopped")
            mawk_cell = f"> {stopped:,.0f} (stopped)"
            ratio_stats, ratio_start = ratio(stats / stopped, "< "), ratio(clock / stopped, "< ")
        else:
            mawk_cell = f"{mawk:,.1f}"
            ratio_stats, ratio_start = ratio(stats / mawk), ratio(clock / mawk)
        held = f"{'?' if viewer is None else f'{viewer:,}'} / {total:,}"
        out.append(f"| {row.label} | {held} | {mib(hwm)} | {mib(less_hwm)} | {ratio(hwm / less_hwm)} | {clock:,.2f} | "
                   f"{less_clock:,.2f} | {ratio(clock / less_clock)} | {stats:,.1f} | {mawk_cell} | {ratio_stats} | "
                   f"{ratio_start} | {per_line} |")
        theirs = bench.notes.get(row.key, {}).get("mawk")
        if theirs is not None:
            if row.size != "sparse" and theirs.get("Total Lines") != row.lines:
                fail(f"mawk counted {theirs.get('Total Lines')} lines of {row.label}, not {row.lines}")
            ours = bench.notes[row.key]["lomvik"]
            differ = [k for k in ours if ours[k] != theirs.get(k)]
            if total == row.lines:
                if differ:
                    notes.append(f"{row.label}: `--stats` and mawk differ in {len(differ)} of {len(ours)} rows "
                                 f"({', '.join(differ[:3])}; samples.json has both)")
                else:
                    agree.append(row.label)
        elif row.key in bench.mawk_stopped:
            notes.append(f"{row.label}: mawk was stopped after {a.mawk_limit:.0f} s (one run, in the first "
                         f"round, not again); its figure is the CPU it had used by then")
    rounds = f"{a.rounds} interleaved rounds ({a.big_rounds} for the 10,000,000-line and the sparse rows)"
    clock_how = ("task-clock is `perf stat -e task-clock` of the program" if bench.perf else
                 "perf cannot count here: the task-clock columns are the program's user + system CPU from wait4")
    out.append("")
    out.append(f"Medians of {rounds}; {bench.pins.describe()}; {clock_how}. The lines told are the viewer's "
               f"status row (\"Line: N of: M\", \"?\" where it shows none); bytes a line is (VmHWM - VmHWM "
               f"of the 1,000-line row of the same day) / lines, the sparse file's lines being its "
               f"{SPARSE_PIECES:,} pieces of {SPARSE_PIECE} characters.")
    out.append("")
    if agree:
        notes.append("`--stats` gives mawk's figures in every row where it counted the whole file: "
                     + "; ".join(agree))
    for n in notes:
        out.append(f"- {n}")
    out.append("")
    out.append(aims(bench))
    return "\n".join(out) + "\n"


def aims(bench):
    """The aims, each beside its figures (today / older day), and whether met."""
    rows = {r.key: r for r in bench.rows}

    def short(size, which):
        """What keeps a row's figures from being the whole day's, or ''."""
        gaps = {}
        for d in ("today", "older day"):
            row = rows.get(f"{size}-{d.split()[0]}")
            if row is None:
                continue
            viewer, total = told(bench, row)
            n = viewer if which == "viewer" else total
            if n is not None and n < row.lines:
                who = "the viewer told" if which == "viewer" else "`--stats` counted"
                gaps.setdefault(f"{who} {n:,} of {row.lines:,} lines", []).append(d)
        return ", ".join(f"{text} ({' and '.join(days)})" for text, days in gaps.items())

    def line(text, size, fn, limit, fmt, which):
        vals = [fn(rows[f"{size}-{d}"]) for d in ("today", "older") if f"{size}-{d}" in rows]
        gap = short(size, which)
        if all(v <= limit for v in vals):
            verdict = f"not shown, as not on the whole day: {gap}" if gap else "met"
        else:
            verdict = "missed" + (f" (and not on the whole day: {gap})" if gap else "")
        return f"- {text} {' / '.join(fmt(v) for v in vals)}: {verdict}"

    out = ["Aims (today / older day):", ""]
    over = [r.label for r in bench.rows if med(bench, r, "lomvik hwm") > 4 * r.lines / MIB + 32]
    partial = [r.label for r in bench.rows if (told(bench, r)[0] or 0) < r.lines]
    out.append("- memory at most 4 bytes a line + 32 MiB: " +
               ("met in every row" if not over else "missed in " + "; ".join(over)) +
               (f" (the viewer told fewer lines than the file has in: {'; '.join(partial)})" if partial else ""))
    if "sparse-today" in rows:
        h = med(bench, rows["sparse-today"], "lomvik hwm")
        out.append(f"- 2 GB sparse today's log: first screen shown, VmHWM {mib(h)} MiB (aim under 64 MiB): "
                   f"{'met' if h < 64 else 'missed'}")
    if "1000000-today" in rows:
        out.append(line("1,000,000 lines: VmHWM (MiB, aim ≤ 48)", "1000000",
                        lambda r: med(bench, r, "lomvik hwm"), 48, mib, "viewer"))
        out.append(line("1,000,000 lines: `--stats` CPU ÷ mawk's (aim ≤ 0.80x)", "1000000",
                        lambda r: med(bench, r, "lomvik cpu") / med(bench, r, "mawk cpu"), 0.8, ratio, "stats"))
        out.append(line("1,000,000 lines: start, first screen and quit ÷ mawk's CPU (aim ≤ 1.00x)", "1000000",
                        lambda r: med(bench, r, "lomvik clock") / med(bench, r, "mawk cpu"), 1.0, ratio,
                        "viewer"))
    for size, figure, name, limit in (("12000", "hwm", "VmHWM", 1.15), ("12000", "clock", "task-clock", 1.1),
                                      ("100000", "clock", "task-clock", 1.5)):
        if f"{size}-today" in rows:
            out.append(line(f"{int(size):,} lines: {name} ÷ less -R's (aim ≤ {limit:.2f}x)", size,
                            lambda r, f=figure: med(bench, r, f"lomvik {f}") / med(bench, r, f"less {f}"), limit,
                            ratio, "viewer"))
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("lomvik", help="a lomvik binary or a build folder holding one")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--big-rounds", type=int, default=3, help="rounds of the 10,000,000-line and sparse rows")
    ap.add_argument("--cache", default="/tmp/lomvik-whole-day-cache", help="folder of the generated logs")
    ap.add_argument("--work", help="folder for the trees and the raw samples (default: the cache's trees/)")
    ap.add_argument("--out", help="also write the table to this file")
    ap.add_argument("--cores", default="", help="HARNESS:PROGRAMS (taskset lists), or none")
    ap.add_argument("--sizes", default="1000,12000,100000,1000000,10000000,sparse")
    ap.add_argument("--mawk-limit", type=float, default=20.0, help="seconds after which a mawk run is stopped")
    a = ap.parse_args()
    if a.rounds < 1 or a.big_rounds < 1:
        ap.error("--rounds and --big-rounds must be at least 1")
    sizes = a.sizes.split(",")
    if "1000" not in sizes or any(s != "sparse" and not s.isdigit() for s in sizes):
        ap.error("--sizes: numbers of lines and 'sparse', 1000 among them (the base of bytes a line)")
    for tool in ("less", "mawk"):
        if not shutil.which(tool):
            fail(f"{tool} is needed and not installed")
    bench = Bench(a)
    started = time.monotonic()
    bench.run()
    text = report(bench)
    sys.stdout.write(text)
    if a.out:
        with open(a.out, "w") as f:
            f.write(text)
    print(f"whole run {time.monotonic() - started:.0f} s; raw samples in {bench.work}/samples.json",
          file=sys.stderr)


if __name__ == "__main__":
    main()
