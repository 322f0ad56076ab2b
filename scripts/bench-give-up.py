#!/usr/bin/env python3
"""Measures how soon a costly search is given up, in an 80 x 25 pseudo-terminal.

    scripts/bench-give-up.py [LOMVIK] [--runs N]     (default: build/lomvik, 7 runs)

Writes a BBS tree under /tmp whose day log is 9,000 lines of sixteen a's and
"cb", on which the back-reference pattern ^(a|a)*\\1b costs each line about
half a millisecond (some seconds for the whole log). For each way out it
starts the viewer, waits for its first screen, types r, the pattern and
Enter, waits 300 ms while the search runs, then gives it up:
  - Esc: the time from the key to the end of the screen sent after it (the
    prompt's box taken away, the view as before: one write);
  - F10, Ctrl-C, SIGINT: the time from the key (or signal) to the program's end.
It also times the whole search (Enter to the "No line matches" screen) once.
Prints the median, least and most of each, in milliseconds.
"""

import argparse
import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

PATTERN = r"^(a|a)*\1b"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def make_tree():
    tree = tempfile.mkdtemp(prefix="lomvik-give-up-")
    for d in ("node1", "exec", "data/logs", "text/menu"):
        os.makedirs(os.path.join(tree, d))
    shutil.copy(os.path.join(ROOT, "tests/fixtures/default_lomvik.ini"), os.path.join(tree, "exec/lomvik.ini"))
    name = time.strftime("%m%d%y") + ".log"
    with open(os.path.join(tree, "data/logs", name), "w") as f:
        for _ in range(9000):
            f.write("a" * 16 + "cb\r\n")
    return tree


class Viewer:
    def __init__(self, lomvik, tree):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["SBBSNODE"] = os.path.join(tree, "node1") + "/"
            os.environ["TERM"] = "xterm-256color"
            os.execv(lomvik, [lomvik])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.kill(self.pid, signal.SIGWINCH)
        self.ended = None

    def read_until_quiet(self, quiet_s, limit_s=30.0):
        """Reads until no byte came for quiet_s; returns the time of the last byte (or None)."""
        last = None
        start = time.monotonic()
        while time.monotonic() - start < limit_s:
            r, _, _ = select.select([self.fd], [], [], quiet_s)
            if not r:
                if last is not None:
                    return last
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return last
            if not data:
                return last
            last = time.monotonic()
        return last

    def send(self, data):
        os.write(self.fd, data)

    def wait_end(self, limit_s=30.0):
        start = time.monotonic()
        while time.monotonic() - start < limit_s:
            pid, _ = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                return time.monotonic()
            try:
                r, _, _ = select.select([self.fd], [], [], 0.002)
                if r:
                    os.read(self.fd, 65536)
            except OSError:
                pass
        return None

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        os.close(self.fd)


def start_search(lomvik, tree):
    v = Viewer(lomvik, tree)
    v.read_until_quiet(0.3)
    v.send(b"r")
    v.read_until_quiet(0.1)
    v.send(PATTERN.encode())
    v.read_until_quiet(0.1)
    v.send(b"\r")
    return v


WAYS = {
    "Esc": b"\x1b",
    "F10": b"\x1b[21~",
    "Ctrl-C": b"\x03",
    "SIGINT": None,
}


def give_up_once(lomvik, tree, way):
    v = start_search(lomvik, tree)
    time.sleep(0.3)
    t0 = time.monotonic()
    if WAYS[way] is None:
        os.kill(v.pid, signal.SIGINT)
    else:
        v.send(WAYS[way])
    if way == "Esc":
        end = v.read_until_quiet(0.02, limit_s=20.0)
    else:
        end = v.wait_end()
    v.close()
    return None if end is None else (end - t0) * 1000


def whole_search(lomvik, tree):
    v = start_search(lomvik, tree)
    t0 = time.monotonic()
    end = v.read_until_quiet(0.5, limit_s=60.0)
    v.close()
    return (end - t0) * 1000


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("lomvik", nargs="?", default=os.path.join(ROOT, "build/lomvik"))
    ap.add_argument("--runs", type=int, default=7)
    args = ap.parse_args()
    tree = make_tree()
    try:
        print(f"the whole search (Enter to its answer): {whole_search(args.lomvik, tree):.0f} ms")
        print("| way out | median (ms) | least | most |")
        print("|---|---|---|---|")
        for way in WAYS:
            times = [give_up_once(args.lomvik, tree, way) for _ in range(args.runs)]
            if any(t is None for t in times):
                print(f"| {way} | did not end | | |")
                continue
            print(f"| {way} | {statistics.median(times):.1f} | {min(times):.1f} | {max(times):.1f} |")
    finally:
        shutil.rmtree(tree, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
