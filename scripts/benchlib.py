"""What the benchmark scripts share: the harness tools, a BBS tree with
generated daily logs, and the peak memory of a process.

Imported by scripts/bench-loading.py, scripts/bench-follow.py and
scripts/bench-aims.py (standard library only).
"""
import datetime
import os
import shutil
import subprocess
import sys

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
