#!/usr/bin/env python3
"""Measures following a growing daily log: Lomvik beside `less +F`, in one run.

    python3 scripts/bench-follow.py LOMVIK_BINARY [--appends 30] [--idle 10]

Makes a BBS tree in a temporary folder with today's log (11,000 generated
lines, so that the lines appended still fit the index of 11,999, CR LF ends, from ../shared/tools/gen_bbslog.py), starts each program in
an 80 x 25 pseudo-terminal, goes to the end of the log (End for Lomvik; less
+F follows from the start) and then:

  * idle: leaves it alone for --idle seconds on the unchanged log and counts
    its wake-ups (voluntary context switches of its process) and CPU time;
  * appends: writes one log line at a time (--appends times, 0.5 s apart) and
    takes the time from the write to the last byte of the answer on the
    terminal (the output going quiet for 150 ms), and the program's CPU time
    for that answer (the reload, for Lomvik).

Prints one JSON object with the medians.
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
    return {
        "program": name,
        "idle_s": idle,
        "idle_wakeups": idle_wakeups,
        "idle_cpu_ms": round(idle_cpu, 2),
        "idle_bytes": n,
        "appends": appends,
        "answered": len(latencies),
        "append_to_screen_median_ms": round(statistics.median(latencies), 1) if latencies else None,
        "append_to_screen_max_ms": round(max(latencies), 1) if latencies else None,
        "cpu_per_append_median_ms": round(statistics.median(cpus), 2) if cpus else None,
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("lomvik")
    ap.add_argument("--appends", type=int, default=30)
    ap.add_argument("--idle", type=float, default=10.0)
    # 11,000 lines: room in the index (11,999 lines) for the lines appended.
    ap.add_argument("--lines", type=int, default=11000)
    a = ap.parse_args()

    tree = tempfile.mkdtemp(prefix="lomvik-follow-")
    node = make_tree(tree)
    log = day_log(tree)
    results = []
    line = lambda i: b"   Appended line %05d  Node 1  some activity of the caller\r\n" % i
    for name, argv, to_end, quit_keys in (
        ("lomvik", [a.lomvik], [b"\x1b[F"], [b"\x1b[21~"]),
        ("less +F", ["less", "-R", "+F", log], [], [b"\x03", b"q"]),
    ):
        generate_log(log, a.lines)
        env = dict(os.environ, TERM="xterm-256color", SBBSNODE=node,
                   LC_ALL="C.UTF-8")
        results.append(measure(name, argv, env, log, to_end, quit_keys, a.appends, a.idle, line))
    print(json.dumps(results, indent=2))
    subprocess.run(["rm", "-rf", tree])


if __name__ == "__main__":
    main()
