"""What the benchmark scripts share: the harness tools, a BBS tree with
generated daily logs, and the peak memory of a process.

Imported by scripts/bench-loading.py, scripts/bench-follow.py,
scripts/bench-aims.py and scripts/bench-whole-day.py (standard library only).
"""
import datetime
import os
import shutil
import subprocess
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def find_tools():
    """$TOOLS, or shared/tools beside the repository or beside a folder above it."""
    if os.environ.get("TOOLS"):
        return os.environ["TOOLS"]
    d = ROOT
    while d != os.path.dirname(d):
        d = os.path.dirname(d)
        if os.path.isdir(os.path.join(d, "shared", "tools")):
            return os.path.join(d, "shared", "tools")
    return os.path.join(os.path.dirname(ROOT), "shared", "tools")


TOOLS = find_tools()


def make_tree(folder):
    """A BBS tree: node1/, exec/lomvik.ini with the defaults, data/logs/.
    Returns the node folder as SBBSNODE names it."""
    for d in ("node1", "exec", "data/logs"):
        os.makedirs(os.path.join(folder, d), exist_ok=True)
    shutil.copyfile(os.path.join(ROOT, "tests", "fixtures", "default_lomvik.ini"),
                    os.path.join(folder, "exec", "lomvik.ini"))
    return os.path.join(folder, "node1") + "/"


def day_log(folder, days_back=0):
    """The path of the daily log of today (or of a day before) in a tree."""
    day = datetime.date.today() - datetime.timedelta(days=days_back)
    return os.path.join(folder, "data", "logs", day.strftime("%m%d%y") + ".log")


def generate_log(path, lines, seed=1):
    """A generated daily log (gen_bbslog.py, CR LF ends)."""
    subprocess.run([sys.executable, os.path.join(TOOLS, "gen_bbslog.py"), "--lines", str(lines),
                    "--crlf", "--seed", str(seed), "-o", path], check=True)


def vmhwm_kib(pid):
    """VmHWM of a running process in KiB, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def load_module(name, path):
    """A Python file loaded as a module (the bench scripts' names hold a '-')."""
    module = types.ModuleType(name)
    module.__file__ = path
    with open(path, encoding="utf-8") as f:
        exec(compile(f.read(), path, "exec"), module.__dict__)
    return module


class Pins:
    """taskset's core list for the measured programs, and the harness's core:
    the programs on the last two cores and the harness on the one before where
    the machine has three or more, one each on two; "HARNESS:PROGRAMS" (taskset
    lists) decides instead, and "none" pins nothing."""

    def __init__(self, choice):
        cores = sorted(os.sched_getaffinity(0))
        self.harness, self.programs = None, None
        if choice == "none" or len(cores) < 2 or not shutil.which("taskset"):
            return
        if choice:
            h, p = choice.split(":")
            self.harness, self.programs = int(h), p
        elif len(cores) >= 3:
            self.harness, self.programs = cores[-3], f"{cores[-2]},{cores[-1]}"
        else:
            self.harness, self.programs = cores[0], str(cores[1])
        os.sched_setaffinity(0, {self.harness})

    def wrap(self, argv):
        return (["taskset", "-c", self.programs] if self.programs else []) + argv

    def describe(self):
        if not self.programs:
            return "not pinned"
        return f"programs pinned to core(s) {self.programs}, the harness to core {self.harness}"


def read_task_clock(path):
    """The task-clock (ms) in a `perf stat -x,` file, or None."""
    with open(path) as f:
        for line in f:
            fields = line.strip().split(",")
            if len(fields) > 2 and fields[2].startswith("task-clock"):
                return float(fields[0])
    return None


def perf_works():
    """Whether `perf stat -e task-clock` can count here (it needs the kernel's leave)."""
    if not shutil.which("perf"):
        return False
    done = subprocess.run(["perf", "stat", "-x,", "-e", "task-clock", "--", "true"], capture_output=True, check=False)
    return done.returncode == 0 and b"task-clock" in done.stderr
