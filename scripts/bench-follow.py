#!/usr/bin/env python3
"""Measures following a growing daily log: Lomvik beside `less +F` and `tail -f`, in one run.

    python3 scripts/bench-follow.py LOMVIK_BINARY [MORE_LOMVIK_BINARIES] [--appends 30] [--idle 10] [--lines 11000]

Makes a BBS tree in a temporary folder with today's log (11,000 generated
lines by default, CR LF ends, from ../shared/tools/gen_bbslog.py), starts each program in
an 80 x 25 pseudo-terminal, goes to the end of the log (End for Lomvik; less
+F and tail -f follow from the start) and then:

  * idle: leaves it alone for --idle seconds on the unchanged log and counts
    its wake-ups (voluntary context switches of its process) and CPU time;
  * appends: writes one log line at a time (--appends times, 0.5 s apart) and
    takes the time from the write to the last byte of the answer on the
    terminal (the output going quiet for 150 ms), and the program's CPU time
    for that answer (reading the line and showing it).

Every Lomvik binary given is measured in the same run (a build before a
change beside one after it), each on a log made afresh. Prints one JSON
object with the medians.
"""
import argparse
import json
import os
import pty
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import fcntl
import struct
import termios

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchlib import day_log, generate_log, make_tree  # noqa: E402


def cpu_ms(pid):
    # schedstat's first field: nanoseconds on the CPU (the tick counts of
    # /proc/PID/stat are too coarse for one reload).
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e6


def wakeups(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches"):
                return int(line.split()[1])
    return 0


class Pty:
    def __init__(self, argv, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def read_until_quiet(self, quiet_s, limit_s=10.0):
        """Reads until nothing came for quiet_s; returns (bytes, time of last byte)."""
        got, last, end = 0, None, time.monotonic() + limit_s
        while time.monotonic() < end:
            r, _, _ = select.select([self.fd], [], [], quiet_s)
            if not r:
                if last is not None:
                    break
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                break
            got += len(data)
            last = time.monotonic()
        return got, last

    def read_for(self, seconds):
        """Reads whatever comes during the given time; returns the byte count."""
        got, end = 0, time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            r, _, _ = select.select([self.fd], [], [], left)
            if r:
                try:
                    got += len(os.read(self.fd, 65536))
                except OSError:
                    break
        return got

    def send(self, b):
        os.write(self.fd, b)

    def end(self, keys):
        for k in keys:
            self.send(k)
            time.sleep(0.2)
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)


def measure(name, argv, env, log, to_end, quit_keys, appends, idle, line):
    p = Pty(argv, env)
    p.read_until_quiet(0.5)
    for k in to_end:
        p.send(k)
        p.read_until_quiet(0.3)
    # Idle on the unchanged log.
    w0, c0 = wakeups(p.pid), cpu_ms(p.pid)
    n = p.read_for(idle)
    idle_wakeups, idle_cpu = wakeups(p.pid) - w0, cpu_ms(p.pid) - c0
    latencies, cpus = [], []
    for i in range(appends):
        c0 = cpu_ms(p.pid)
        with open(log, "ab") as f:
            f.write(line(i))
        t0 = time.monotonic()
        got, last = p.read_until_quiet(0.15, 5.0)
        if last is not None:
            latencies.append((last - t0) * 1000.0)
        cpus.append(cpu_ms(p.pid) - c0)
        time.sleep(0.35)
    p.end(quit_keys)
    return {"idle_wakeups": idle_wakeups, "idle_cpu_ms": idle_cpu, "idle_bytes": n,
            "latencies": latencies, "cpus": cpus}


def summary(name, runs, appends, idle):
    """Medians over every round's samples of one program."""
    lat = [x for r in runs for x in r["latencies"]]
    cpus = [x for r in runs for x in r["cpus"]]
    return {
        "program": name,
        "rounds": len(runs),
        "idle_s": idle,
        "idle_wakeups_median": statistics.median(r["idle_wakeups"] for r in runs),
        "idle_cpu_ms_median": round(statistics.median(r["idle_cpu_ms"] for r in runs), 2),
        "idle_bytes": max(r["idle_bytes"] for r in runs),
        "appends": appends * len(runs),
        "answered": len(lat),
        "append_to_screen_median_ms": round(statistics.median(lat), 2) if lat else None,
        "append_to_screen_max_ms": round(max(lat), 1) if lat else None,
        "cpu_per_append_median_ms": round(statistics.median(cpus), 3) if cpus else None,
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("lomvik", nargs="+")
    ap.add_argument("--appends", type=int, default=30)
    ap.add_argument("--idle", type=float, default=10.0)
    # 11,000 lines: room in the index (11,999 lines) for the lines appended.
    ap.add_argument("--lines", type=int, default=11000)
    ap.add_argument("--rounds", type=int, default=1, help="rounds of every program, interleaved")
    ap.add_argument("--pin", help="CPU list every program runs on (taskset -c)")
    a = ap.parse_args()

    tree = tempfile.mkdtemp(prefix="lomvik-follow-")
    node = make_tree(tree)
    log = day_log(tree)
    runs = {}
    line = lambda i: b"   Appended line %05d  Node 1  some activity of the caller\r\n" % i
    programs = [(f"lomvik {path}", [path], [b"\x1b[F"], [b"\x1b[21~"]) for path in a.lomvik]
    programs += [
        ("less +F", ["less", "-R", "+F", log], [], [b"\x03", b"q"]),
        ("tail -f", ["tail", "-f", log], [], [b"\x03"]),
    ]
    pin = ["taskset", "-c", a.pin] if a.pin else []
    for _ in range(a.rounds):
        for name, argv, to_end, quit_keys in programs:
            generate_log(log, a.lines)
            env = dict(os.environ, TERM="xterm-256color", SBBSNODE=node, LC_ALL="C.UTF-8")
            runs.setdefault(name, []).append(
                measure(name, pin + argv, env, log, to_end, quit_keys, a.appends, a.idle, line))
    results = [summary(name, r, a.appends, a.idle) for name, r in runs.items()]
    by = {r["program"]: r for r in results}
    for r in results:
        for other in ("less +F", "tail -f"):
            mine, theirs = r["cpu_per_append_median_ms"], by[other]["cpu_per_append_median_ms"]
            if mine is not None and theirs:
                r[f"cpu_per_append_vs_{other.split()[0]}"] = round(mine / theirs, 2)
    print(json.dumps(results, indent=2))
    subprocess.run(["rm", "-rf", tree])


if __name__ == "__main__":
    main()
