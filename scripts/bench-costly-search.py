#!/usr/bin/env python3
"""Lomvik's `r` beside less's `/` on 9,000 long lines, for the two patterns
that send a backtracking matcher down every path, `^(.+)+Q$` and `(a|aa)+$`:
the time from Enter to the screen that answers it, the first match shown or
"no match" said.

    scripts/bench-costly-search.py LOMVIK... [--runs 7] [--cores 3]
                                   [--work DIR] [--tools DIR]

Each LOMVIK is a lomvik binary, or NAME=BINARY to name it in the table. The
files are 9,000 lines of 250 bytes, matched by neither pattern: either 120
a's, a Q, 128 a's and "!" on each line, or 249 a's and "!"; in a copy of
each the last two lines end in "Q" and in "a", which each pattern matches. Each program runs in an 80 x 25
pseudo-terminal (ttymeasure.py's session from --tools, the queries it asks
answered) whose output is read into libvterm's screen as it arrives: the
search key (r or /) and the pattern are sent and the output left to go
quiet, then Enter, and the time is taken when the screen first shows the
answer: the matched line's start on any row, or Lomvik's "No line matches
the pattern" or less's "Pattern not found". Runs are interleaved (each
round runs every program once per pattern and file, in an order that turns
from round to round), the programs pinned with taskset; medians, and each
Lomvik's ratio to less in the same rounds.
"""
import argparse
import ctypes
import os
import select
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PATTERNS = {"nested quantifier": "^(.+)+Q$", "nested alternation": "(a|aa)+$"}
LINES = 9000
ROWS, COLS = 25, 80
# The starts of the two lines that match, in the file where they are the last two.
Q_LINE = "last but one " + "a" * 236 + "Q"
A_LINE = "last line " + "a" * 240
NO_MATCH = {"lomvik": "No line matches the pattern", "less": "Pattern not found"}


class VTermRect(ctypes.Structure):
    _fields_ = [("start_row", ctypes.c_int), ("end_row", ctypes.c_int),
                ("start_col", ctypes.c_int), ("end_col", ctypes.c_int)]


class Screen:
    """libvterm's screen of the terminal, fed with the program's output."""

    def __init__(self):
        self.lib = ctypes.CDLL("libvterm.so.0")
        self.lib.vterm_new.restype = ctypes.c_void_p
        self.lib.vterm_new.argtypes = [ctypes.c_int, ctypes.c_int]
        self.lib.vterm_set_utf8.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.lib.vterm_obtain_screen.restype = ctypes.c_void_p
        self.lib.vterm_obtain_screen.argtypes = [ctypes.c_void_p]
        self.lib.vterm_screen_reset.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.lib.vterm_input_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
        self.lib.vterm_screen_get_text.restype = ctypes.c_size_t
        self.lib.vterm_screen_get_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t, VTermRect]
        self.lib.vterm_free.argtypes = [ctypes.c_void_p]
        self.vt = self.lib.vterm_new(ROWS, COLS)
        self.lib.vterm_set_utf8(self.vt, 1)
        self.screen = self.lib.vterm_obtain_screen(self.vt)
        self.lib.vterm_screen_reset(self.screen, 1)
        self.buffer = ctypes.create_string_buffer(COLS * 4 + 1)

    def feed(self, data):
        self.lib.vterm_input_write(self.vt, data, len(data))

    def rows(self):
        out = []
        for r in range(ROWS):
            n = self.lib.vterm_screen_get_text(self.screen, self.buffer, len(self.buffer) - 1,
                                               VTermRect(r, r + 1, 0, COLS))
            out.append(self.buffer.raw[:n].decode("utf-8", "replace"))
        return out

    def shows(self, text):
        return any(text in row for row in self.rows())

    def close(self):
        self.lib.vterm_free(self.vt)


def session_class(tools):
    sys.path.insert(0, tools)
    import ttymeasure  # noqa: E402 - from the tools folder given

    class Watched(ttymeasure.Session):
        """ttymeasure's session, its output also read into a screen."""

        def __init__(self, *args, **kwargs):
            self.view = Screen()
            super().__init__(*args, **kwargs)

        def _scan(self, data):
            super()._scan(data)
            self.view.feed(data)

        def read_until(self, done, quiet_s, max_s):
            """Reads output until done() holds (its time returned), or, with
            done None, until quiet for quiet_s (None returned)."""
            start = last = time.perf_counter()
            while not self.eof and time.perf_counter() - start < max_s:
                wait = max_s - (time.perf_counter() - start) if done else quiet_s - (time.perf_counter() - last)
                if wait <= 0:
                    return None
                ready, _, _ = select.select([self.fd], [], [], wait)
                if not ready:
                    if done is None:
                        return None
                    continue
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    self.eof = True
                    break
                if not data:
                    self.eof = True
                    break
                last = time.perf_counter()
                self._scan(data)
                if done is not None and done():
                    return last
            if done is not None:
                sys.exit(f"the screen never showed the answer; it shows:\n" + "\n".join(self.view.rows()))
            return None

    return Watched


# The lines of the files, by what they are made of.
SHAPES = {"a's, Q, a's, !": "a" * 120 + "Q" + "a" * 128 + "!", "a's, !": "a" * 249 + "!"}


def write_files(work):
    files = {}
    for n, (shape, line) in enumerate(SHAPES.items()):
        none = os.path.join(work, f"long-lines-{n}.txt")
        with open(none, "w") as f:
            f.write((line + "\n") * LINES)
        last = os.path.join(work, f"long-lines-{n}-match-last.txt")
        with open(last, "w") as f:
            f.write((line + "\n") * (LINES - 2) + Q_LINE + "\n" + A_LINE + "\n")
        files[f"{shape}: no match"] = none
        files[f"{shape}: match at the end"] = last
    return files


def make_tree(work):
    tree = os.path.join(work, "tree")
    for sub in ("node1", "exec", os.path.join("data", "logs")):
        os.makedirs(os.path.join(tree, sub), exist_ok=True)
    shutil.copy(os.path.join(ROOT, "tests", "fixtures", "default_lomvik.ini"), os.path.join(tree, "exec", "lomvik.ini"))
    return tree


def one_run(Session, argv, env, key, pattern, answer, quit_key):
    """Enter to the answer on the screen (ms)."""
    s = Session(argv, ROWS, COLS, env, "auto", True)
    try:
        s.read_until(None, 0.3, 10)
        s.write(key)
        s.read_until(None, 0.15, 5)
        s.write(pattern.encode())
        s.read_until(None, 0.15, 5)
        if s.view.shows(answer):
            sys.exit(f"{argv[-1]}: the answer {answer!r} is on the screen before Enter")
        sent = time.perf_counter()
        s.write(b"\r")
        shown = s.read_until(lambda: s.view.shows(answer), 0, 30)
        s.read_until(None, 0.15, 5)
        return (shown - sent) * 1000
    finally:
        s.write(quit_key)
        s.reap(5)
        s.view.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("lomvik", nargs="+")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--cores", default="3", help="taskset's list for the programs, or none")
    ap.add_argument("--work")
    ap.add_argument("--tools", default=os.path.join(ROOT, "..", "shared", "tools"))
    a = ap.parse_args()

    Session = session_class(os.path.abspath(a.tools))
    work = a.work or tempfile.mkdtemp(prefix="lomvik-bench-costly-")
    os.makedirs(work, exist_ok=True)
    files = write_files(work)
    tree = make_tree(work)
    pin = [] if a.cores == "none" else ["taskset", "-c", a.cores]
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8",
               SBBSNODE=os.path.join(tree, "node1") + "/", LESS="", LESSHISTFILE="-")
    env.pop("LESSOPEN", None)

    programs = {}
    for i, given in enumerate(a.lomvik):
        name, _, path = given.rpartition("=")
        programs[name or (f"lomvik {i + 1}" if len(a.lomvik) > 1 else "lomvik")] = os.path.abspath(path)
    runs = []  # (program, pattern name, file name)
    for kind in PATTERNS:
        for what in files:
            for name in list(programs) + ["less"]:
                runs.append((name, kind, what))

    def answer(name, kind, what):
        if what.endswith("no match"):
            return NO_MATCH["less" if name == "less" else "lomvik"]
        return (Q_LINE if PATTERNS[kind].endswith("Q$") else A_LINE)[:30]

    samples = {r: [] for r in runs}
    for rnd in range(a.runs):
        order = runs[rnd % len(runs):] + runs[:rnd % len(runs)]
        for name, kind, what in order:
            if name == "less":
                argv, key, quit_key = pin + ["less", files[what]], b"/", b"q"
            else:
                argv, key, quit_key = pin + [programs[name], files[what]], b"r", b"\x1b[21~"
            samples[(name, kind, what)].append(
                one_run(Session, argv, env, key, PATTERNS[kind], answer(name, kind, what), quit_key))

    print(f"{LINES:,} lines of 250 bytes; {a.runs} interleaved rounds, programs pinned to cores {a.cores}; "
          "Enter to the answer on the screen")
    print()
    print("| pattern | file | program | median (ms) | min | max | ÷ less |")
    print("|---|---|---|---|---|---|---|")
    for kind, pattern in PATTERNS.items():
        for what in files:
            ref = statistics.median(samples[("less", kind, what)])
            for name in list(programs) + ["less"]:
                got = samples[(name, kind, what)]
                shown = pattern.replace("|", "\\|")
                ratio = statistics.median(got) / ref
                shown_ratio = f"{ratio:.2f}x" if ratio >= 0.1 else f"{ratio:.3f}x"
                print(f"| {kind} `{shown}` | {what} | {name} | {statistics.median(got):.2f} | {min(got):.2f} | "
                      f"{max(got):.2f} | {shown_ratio} |")
    if not a.work:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
