#!/usr/bin/env python3
"""Two Lomvik builds beside less -R (and tail -f, mawk) in one run: the
figures the speed aims are stated in, before and after.

    python3 scripts/bench-aims.py BEFORE_LOMVIK AFTER_LOMVIK [--rounds N] [--out FILE]

(scripts/bench-aims.sh runs this.) BEFORE_LOMVIK and AFTER_LOMVIK are lomvik
binaries, or build folders holding one. Each round measures every figure once
for each program, the programs taking turns (in a turning order), and each
figure is the median over the rounds; a figure that is itself per key or per
line is first the median within its session. The measured programs run pinned
(taskset) to cores of their own and this harness to another, where the
machine has the cores for it (--cores HARNESS:PROGRAMS overrides, e.g. 3:4,5;
--cores none pins nothing).

The figures, each program in a pseudo-terminal under ../shared/tools'
ttymeasure (its Session, driven from here):
  * keys, at 80 x 25 and 80 x 50 on xterm-256color and at 80 x 25 on pc3:
    Down x50 then Up x50 from the top, then PgDn x10, on today's log of 12,000
    generated lines: the program's own CPU over the Downs and Ups (per key),
    latency per Down (key sent to the last byte of its answer), bytes per Down
    and per PgDn;
  * start-up at 12,000 and 100,000 lines: `perf stat -e task-clock` of start,
    first screen and quit (left out where perf cannot count), the time to the
    first screen, and the peak memory (VmHWM) on the first screen;
  * following a 6,000-line log: CPU per appended line (scripts/bench-follow.py's
    measure), Lomvik after End beside `less -R +F` and `tail -f`;
  * the ten-day search: `s`, the text, Enter, to its panel, beside less -R's
    `&` filter over the ten logs in one file, to its first screen (the Enter's
    latency), and the peak memory after it;
  * `lomvik --stats --days 10` beside scripts/quick-stats.awk counting the
    same figures over the same ten files in mawk: wall time of the process.
Prints one Markdown table per group with the aim beside each figure; the raw
samples stay in --work (a temporary folder unless given) as samples.json.
"""
import argparse
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchlib import (HERE, TOOLS, Pins, day_log, generate_log, load_module, make_tree, perf_works,  # noqa: E402
                      read_task_clock, vmhwm_kib)

ttymeasure = load_module("ttymeasure", os.path.join(TOOLS, "ttymeasure.py"))
follow = load_module("bench_follow", os.path.join(HERE, "bench-follow.py"))

TEXT = "DARK KNIGHT"  # the ten-day search's text, a caller's name in the generated logs
KEY_QUIET_S = 0.03  # output quiet this long ends a key's answer (one write per key)
SEARCH_QUIET_S = 0.25  # a search may show a panel of progress before its result
DOWNS, PGDNS = 50, 10
FOLLOW_LINES, FOLLOW_APPENDS = 6000, 8
STATS_RUNS = 3  # --stats and mawk runs per round

# A day of the counting's edge cases, for the check that mawk counts what
# --stats counts: speeds twice in a line and of three rules in one row, "bps"
# with no digits, 19600 for 9600, the texts in a prefix line (not counted),
# past the 78th character (not counted) and in a plain line, an empty line.
EDGE_DAY = (
    "@  10:00:00  Fri Dec 22 1995  Node 1",
    "@ 22000bps connection",
    "@ 24000bps, then 28800bps",
    "@ 14400bps 14400bps",
    "@ 19600bps",
    "@!bps and nothing before it",
    "@R2400bps",
    "D- Hung up in a download line",
    "   Hung up",
    "   Inactive, Hung up",
    "",
    "x" * 78 + "Inactive",
    "   " + "y" * 70 + "Hung up",
    "Z: Inactive in a line of no prefix",
    "N! A new user fails",
    "++ (1) SOME USER  Logon 1 - Total: 1",
    "E  Read mail",
    "!* Auto deleted",
    "$- Lost credits",
    "@- T:1 R:0 P:0 E:0 F:0 U:0 D:0",
)


def session(argv, rows, term, env, segments, quit_keys, perf_file=None):
    """Runs one program in a pseudo-terminal: its first screen, then each
    segment (keys as ttymeasure writes them, quiet seconds) with the program's CPU over it. Returns
    the first screen's time, CPU and VmHWM, and per segment its keys' records."""
    full_env = dict(os.environ, TERM=term, **env)
    full_env.pop("LINES", None)
    full_env.pop("COLUMNS", None)
    s = ttymeasure.Session(argv, rows, 80, full_env, "auto", True)
    first = s.pump(0.25, 30.0, 30.0)
    if first["last"] is None or first["timed_out"]:
        s.reap(2.0)
        raise SystemExit(f"bench-aims: no first screen from {' '.join(argv)}")
    out = {"first_s": first["last"] - s.t0, "first_hwm_kib": vmhwm_kib(s.pid), "segments": []}
    for keys, quiet in segments:
        c0 = ttymeasure.cpu_snapshot(s.pid)["ns"]
        records = []
        for name, kind, payload in ttymeasure.parse_keys(keys):
            t_send = ttymeasure.now()
            s.write(s.key_bytes(payload) if kind == "cursor" else payload)
            r = s.pump(quiet, 0.5, 10.0)
            records.append({"key": name, "bytes": r["bytes"],
                            "latency_ms": None if r["last"] is None else (r["last"] - t_send) * 1000})
        out["segments"].append({"records": records, "cpu_ns": ttymeasure.cpu_snapshot(s.pid)["ns"] - c0})
    out["end_hwm_kib"] = vmhwm_kib(s.pid)
    for name, kind, payload in ttymeasure.parse_keys(quit_keys):
        s.write(s.key_bytes(payload) if kind == "cursor" else payload)
        s.pump(0.05, 0.05, 0.5)
    s.reap(10.0)
    if perf_file:
        out["task_clock_ms"] = read_task_clock(perf_file)
    return out


def median_of(records, key, field):
    vals = [r[field] for r in records if r["key"] == key and r[field] is not None]
    return statistics.median(vals) if vals else None


class Bench:
    def __init__(self, a):
        self.a = a
        self.work = a.work or tempfile.mkdtemp(prefix="lomvik-aims-")
        self.pins = Pins(a.cores)
        self.samples = {}
        self.warnings = []
        self.lomviks = {"before": binary(a.before), "after": binary(a.after)}
        self.perf = perf_works()

    def warn(self, text):
        if text not in self.warnings:
            self.warnings.append(text)
            print(f"bench-aims: {text}", file=sys.stderr)

    def add(self, figure, program, value):
        if value is not None:
            self.samples.setdefault(figure, {}).setdefault(program, []).append(value)

    def prepare(self):
        home = os.path.join(self.work, "home")
        os.makedirs(home, exist_ok=True)
        self.ten = os.path.join(self.work, "ten")
        self.node_ten = make_tree(self.ten)
        self.ten_logs = [day_log(self.ten, back) for back in range(10)]
        for back, log in enumerate(self.ten_logs):
            generate_log(log, 12000, back + 1)
        self.ten_in_one = os.path.join(self.work, "ten.log")
        with open(self.ten_in_one, "wb") as dst:
            for log in self.ten_logs:
                with open(log, "rb") as src:
                    shutil.copyfileobj(src, dst)
        self.big = os.path.join(self.work, "big")
        self.node_big = make_tree(self.big)
        generate_log(day_log(self.big), 100000)
        self.follow_tree = os.path.join(self.work, "follow")
        self.node_follow = make_tree(self.follow_tree)
        self.env = {"HOME": home}

    def viewer(self, program, node, log):
        """argv, env and quit keys of a program viewing a tree's today's log."""
        if program == "less":
            return ["less", "-R", log], dict(self.env), "q"
        return [self.lomviks[program]], dict(self.env, SBBSNODE=node), "f10"

    def keys_round(self, order):
        typed = f"down*{DOWNS},up*{DOWNS}"
        for term, rows in (("xterm-256color", 25), ("xterm-256color", 50), ("pc3", 25)):
            tag = f"{term.split('-')[0]} 80x{rows}"
            page_keys = f"{next_page_key(term)}*{PGDNS}#pgdn"
            for program in order:
                argv, env, quit_keys = self.viewer(program, self.node_ten, self.ten_logs[0])
                r = session(self.pins.wrap(argv), rows, term, env,
                            [(typed, KEY_QUIET_S), (page_keys, KEY_QUIET_S)], quit_keys)
                moves, pages = r["segments"][0], r["segments"][1]
                self.add(f"cpu {tag}", program, moves["cpu_ns"] / 1000 / (2 * DOWNS))
                self.add(f"latency {tag}", program, median_of(moves["records"], "down", "latency_ms"))
                self.add(f"down bytes {tag}", program, median_of(moves["records"], "down", "bytes"))
                self.add(f"pgdn bytes {tag}", program, median_of(pages["records"], "pgdn", "bytes"))
                unanswered = sum(1 for rec in moves["records"] + pages["records"] if rec["bytes"] == 0)
                if unanswered:
                    self.warn(f"{program} left {unanswered} keys unanswered on {tag}")

    def startup_round(self, order):
        for lines, node, log in ((12000, self.node_ten, self.ten_logs[0]),
                                 (100000, self.node_big, day_log(self.big))):
            for program in order:
                argv, env, quit_keys = self.viewer(program, node, log)
                r = session(self.pins.wrap(argv), 25, "xterm-256color", env, [], quit_keys)
                self.add(f"hwm {lines}", program, r["first_hwm_kib"] / 1024)
                self.add(f"first screen {lines}", program, r["first_s"] * 1000)
                if self.perf:
                    perf_file = os.path.join(self.work, "perf.csv")
                    perf = ["perf", "stat", "-x,", "-o", perf_file, "-e", "task-clock", "--"]
                    r = session(self.pins.wrap(perf + argv), 25, "xterm-256color", env, [], quit_keys, perf_file)
                    self.add(f"task-clock {lines}", program, r["task_clock_ms"])

    def follow_round(self, order):
        log = day_log(self.follow_tree)
        env = dict(os.environ, TERM="xterm-256color", SBBSNODE=self.node_follow, LC_ALL="C.UTF-8", **self.env)
        line = lambda i: b"   Appended line %05d  Node 1  some activity of the caller\r\n" % i  # noqa: E731
        for program in order + ["tail"]:
            generate_log(log, FOLLOW_LINES)
            if program == "less":
                argv, to_end, quit_keys = ["less", "-R", "+F", log], [], [b"\x03", b"q"]
            elif program == "tail":
                argv, to_end, quit_keys = ["tail", "-f", log], [], [b"\x03"]
            else:
                argv, to_end, quit_keys = [self.lomviks[program]], [b"\x1b[F"], [b"\x1b[21~"]
            run = follow.measure(program, self.pins.wrap(argv), env, log, to_end, quit_keys, FOLLOW_APPENDS, 1.0, line)
            r = follow.summary(program, [run], FOLLOW_APPENDS, 1.0)
            self.add("follow cpu", program, r["cpu_per_append_median_ms"])
            self.add("follow latency", program, r["append_to_screen_median_ms"])

    def search_round(self, order):
        typed = ",".join("space" if c == " " else c for c in TEXT)
        for program in order:
            if program == "less":
                argv, env, quit_keys = ["less", "-R", self.ten_in_one], dict(self.env), "q"
                keys = f"&,{typed}"
            else:
                argv, env, quit_keys = self.viewer(program, self.node_ten, self.ten_logs[0])
                keys, quit_keys = f"s,{typed}", "esc,f10"
            r = session(self.pins.wrap(argv), 25, "xterm-256color", env,
                        [(keys, KEY_QUIET_S), ("enter", SEARCH_QUIET_S)], quit_keys)
            self.add("search time", program, r["segments"][1]["records"][0]["latency_ms"])
            self.add("search hwm", program, r["end_hwm_kib"] / 1024)

    def stats_round(self, order):
        awk = os.path.join(HERE, "quick-stats.awk")
        for program in order:
            if program == "less":
                argv, env, tag = ["mawk", "-f", awk] + self.ten_logs, {}, "mawk"
            else:
                argv, env, tag = [self.lomviks[program], "--stats", "--days", "10"], {"SBBSNODE": self.node_ten}, program
            for _ in range(STATS_RUNS):
                before = resource.getrusage(resource.RUSAGE_CHILDREN)
                t = time.perf_counter()
                subprocess.run(self.pins.wrap(argv), env=dict(os.environ, **env), stdout=subprocess.DEVNULL, check=True)
                wall = (time.perf_counter() - t) * 1000
                after = resource.getrusage(resource.RUSAGE_CHILDREN)
                self.add("stats wall", tag, wall)
                self.add("stats cpu", tag, ((after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)) * 1000)

    def check_counting(self):
        """Whether mawk's counting gives the after build's --stats figures, row
        by row, on the ten days and on a day of edge cases: a note for the
        tables, the rows that differ in --work's counting.txt. mawk is given
        each day as far as --stats counted it (its Total Lines: the index
        keeps 11,999 lines of a day)."""
        edge = os.path.join(self.work, "edge")
        node_edge = make_tree(edge)
        with open(day_log(edge), "w", newline="") as f:
            f.write("".join(line + "\r\n" for line in EDGE_DAY))
        differ, rows = [], 0
        for node, logs in ((self.node_ten, self.ten_logs), (node_edge, [day_log(edge)])):
            lomvik = subprocess.run([self.lomviks["after"], "--stats", "--days", str(len(logs))], capture_output=True,
                                    text=True, env=dict(os.environ, SBBSNODE=node), check=False).stdout
            ours = stats_rows(lomvik)
            counted = [int(n) for n in ours.get("Total Lines", [])]
            if len(counted) != len(logs):
                return "the after build's --stats printed no figures to compare with mawk's"
            trimmed = []
            for k, (log, lines) in enumerate(zip(logs, counted)):
                trimmed.append(os.path.join(self.work, f"counted-{k}.log"))
                with open(log, "rb") as src, open(trimmed[-1], "wb") as dst:
                    dst.writelines(line for _, line in zip(range(lines), src))
            theirs = stats_rows(subprocess.run(["mawk", "-f", os.path.join(HERE, "quick-stats.awk")] + trimmed,
                                               capture_output=True, text=True, check=False).stdout)
            differ += [f"{label}: lomvik {ours[label]}, mawk {theirs.get(label)}" for label in ours
                       if ours[label] != theirs.get(label)]
            rows += len(ours)
        with open(os.path.join(self.work, "counting.txt"), "w") as f:
            f.write("".join(d + "\n" for d in differ))
        same = f"all {rows}" if not differ else f"{rows - len(differ)} of {rows}"
        return (f"mawk's counting gives the after build's `--stats` figures in {same} rows (the ten days, a day "
                f"of edge cases)" + (f"; counting.txt lists the {len(differ)} that differ" if differ else ""))

    def run(self):
        self.prepare()
        self.counting_note = self.check_counting()
        if not self.perf:
            self.warn("perf cannot count task-clock here, so those rows are n/a")
        programs = ["before", "after", "less"]
        for r in range(self.a.rounds):
            order = programs[r % 3:] + programs[:r % 3]
            t = time.monotonic()
            self.keys_round(order)
            self.startup_round(order)
            self.search_round(order)
            self.stats_round(order)
            self.follow_round(order)
            print(f"round {r + 1} of {self.a.rounds}: {time.monotonic() - t:.0f} s", file=sys.stderr)
        with open(os.path.join(self.work, "samples.json"), "w") as f:
            json.dump(self.samples, f, indent=1)


def stats_rows(table):
    """The rows of a --stats table (or quick-stats.awk's): label -> figures."""
    rows = {}
    for line in table.splitlines():
        words = line.split()
        k = len(words)
        while k > 0 and words[k - 1].isdigit():
            k -= 1
        if k and k < len(words):
            rows[" ".join(words[:k])] = words[k:]
    return rows


def next_page_key(term):
    """The terminal's own PgDn (terminfo knp) as a ttymeasure token: pc3's is
    ESC [ G, not xterm's ESC [ 6 ~."""
    done = subprocess.run(["tput", "-T", term, "knp"], capture_output=True, check=False)
    return "hex:" + done.stdout.hex() if done.returncode == 0 and done.stdout else "pgdn"


def binary(path):
    if os.path.isdir(path):
        path = os.path.join(path, "lomvik")
    if not (os.path.isfile(path) and os.access(path, os.X_OK)):
        raise SystemExit(f"bench-aims: {path} is not a lomvik binary")
    return os.path.abspath(path)


# The tables: (group title, comparison column's name, rows); a row is
# (label, figure, unit format, aim as a ratio to the comparison or None,
# the comparison's program name).
GROUPS = [
    ("Keys on xterm-256color", "less -R", [
        ("CPU per Down/Up key, 80 x 25 (µs)", "cpu xterm 80x25", "{:.0f}", 1.1, "less"),
        ("CPU per Down/Up key, 80 x 50 (µs)", "cpu xterm 80x50", "{:.0f}", 1.1, "less"),
        ("latency per Down, 80 x 25 (ms)", "latency xterm 80x25", "{:.3f}", 1.1, "less"),
        ("latency per Down, 80 x 50 (ms)", "latency xterm 80x50", "{:.3f}", 1.1, "less"),
        ("bytes per Down, 80 x 25", "down bytes xterm 80x25", "{:.0f}", 1.10, "less"),
        ("bytes per Down, 80 x 50", "down bytes xterm 80x50", "{:.0f}", 1.10, "less"),
        ("bytes per PgDn, 80 x 25", "pgdn bytes xterm 80x25", "{:.0f}", None, "less"),
        ("bytes per PgDn, 80 x 50", "pgdn bytes xterm 80x50", "{:.0f}", None, "less"),
    ]),
    ("Keys on TERM=pc3 (the BBS's terminal), 80 x 25", "less -R", [
        ("bytes per Down", "down bytes pc3 80x25", "{:.0f}", 1.25, "less"),
        ("bytes per PgDn", "pgdn bytes pc3 80x25", "{:.0f}", None, "less"),
        ("CPU per Down/Up key (µs)", "cpu pc3 80x25", "{:.0f}", None, "less"),
        ("latency per Down (ms)", "latency pc3 80x25", "{:.3f}", None, "less"),
    ]),
    ("Start-up, 80 x 25", "less -R", [
        ("task-clock, start to first screen and quit, 12,000 lines (ms, perf stat)", "task-clock 12000", "{:.2f}",
         1.1, "less"),
        ("task-clock, start to first screen and quit, 100,000 lines (ms, perf stat)", "task-clock 100000", "{:.2f}",
         1.1, "less"),
        ("time to first screen, 12,000 lines (ms)", "first screen 12000", "{:.1f}", None, "less"),
        ("time to first screen, 100,000 lines (ms)", "first screen 100000", "{:.1f}", None, "less"),
        ("peak memory (VmHWM), 12,000 lines (MiB)", "hwm 12000", "{:.2f}", 1.15, "less"),
        ("peak memory (VmHWM), 100,000 lines (MiB)", "hwm 100000", "{:.2f}", None, "less"),
    ]),
    ("Following a 6,000-line log, one line appended at a time", "less +F", [
        ("CPU per appended line (ms)", "follow cpu", "{:.3f}", None, "less"),
        ("CPU per appended line beside tail -f (ms)", "follow cpu", "{:.3f}", None, "tail"),
        ("append to screen (ms)", "follow latency", "{:.1f}", None, "less"),
    ]),
    (f"Ten-day search for \"{TEXT}\" beside less -R's `&` on the ten logs in one file", "less -R", [
        ("`s` to its panel / `&` to its first screen (ms)", "search time", "{:.1f}", 1.5, "less"),
        ("peak memory (VmHWM) after it (MiB)", "search hwm", "{:.2f}", None, "less"),
    ]),
    ("`--stats --days 10` beside the same counting in mawk (scripts/quick-stats.awk)", "mawk", [
        ("wall time of the process (ms)", "stats wall", "{:.1f}", 0.8, "mawk"),
        ("CPU, user + system (ms)", "stats cpu", "{:.1f}", None, "mawk"),
    ]),
]


def tables(samples, pins, rounds, notes):
    out = []
    for title, compared, rows in GROUPS:
        out.append(f"\n{title}\n")
        out.append("| figure | before | after | beside | before ÷ beside | after ÷ beside | aim |")
        out.append("|---|---|---|---|---|---|---|")
        for label, figure, fmt, aim, beside in rows:
            per = samples.get(figure, {})
            med = {p: statistics.median(v) if v else None for p, v in per.items()}
            b, a, c = med.get("before"), med.get("after"), med.get(beside)
            name = {"less": compared, "tail": "tail -f"}.get(beside, beside)

            def cell(v):
                return "n/a" if v is None else fmt.format(v)

            def ratio(v):
                return "n/a" if v is None or not c else f"{v / c:.2f}x"
            aim_text = "" if aim is None else f"≤ {aim:.2f}x"
            out.append(f"| {label} | {cell(b)} | {cell(a)} | {name} {cell(c)} | {ratio(b)} | {ratio(a)} | {aim_text} |")
    out.append(f"\nMedians of {rounds} interleaved rounds; {pins}; {notes}.")
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--out", help="also write the tables to this file")
    ap.add_argument("--work", help="folder for the trees and the raw samples (default: a temporary one)")
    ap.add_argument("--cores", default="", help="HARNESS:PROGRAMS (taskset lists), or none")
    a = ap.parse_args()
    if a.rounds < 1:
        ap.error("--rounds must be at least 1")
    for tool in ("less", "mawk", "tail"):
        if not shutil.which(tool):
            raise SystemExit(f"bench-aims: {tool} is needed and not installed")
    bench = Bench(a)
    started = time.monotonic()
    bench.run()
    notes = "; ".join([bench.counting_note] + bench.warnings)
    text = tables(bench.samples, bench.pins.describe(), a.rounds, notes)
    sys.stdout.write(text)
    if a.out:
        with open(a.out, "w") as f:
            f.write(text)
    print(f"whole run {time.monotonic() - started:.0f} s; raw samples in {bench.work}/samples.json",
          file=sys.stderr)


if __name__ == "__main__":
    main()
