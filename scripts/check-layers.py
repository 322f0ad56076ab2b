#!/usr/bin/env python3
"""Fails when a source or header includes a folder above its own.

    check-layers.py [--graph]

The folders from the bottom: console; store, config and pattern; colouring and stats;
report; program; viewer; documents; search; app. store and config include neither
colouring nor stats. With --graph the include graph between folders is
printed (each folder, the folders it includes).
"""
import glob
import os
import re
import sys

ORDER = {"console": 0, "store": 1, "config": 1, "pattern": 1, "colouring": 2, "stats": 2, "report": 3,
         "program": 4, "viewer": 5, "documents": 6, "search": 7, "app": 8}


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    graph, bad = {}, []
    for path in sorted(glob.glob("*/*.cpp") + glob.glob("*/*.h")):
        here = path.split("/")[0]
        if here not in ORDER:
            continue
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for there in re.findall(r'#include "(\w+)/\w+\.h"', text):
            if there not in ORDER or there == here:
                continue
            graph.setdefault(here, set()).add(there)
            sideways = here in ("store", "config") and there in ("colouring", "stats")
            if ORDER[there] > ORDER[here] or sideways:
                bad.append(f"{path} includes {there}/")
    if "--graph" in sys.argv:
        for folder in sorted(graph, key=lambda d: (ORDER[d], d)):
            print(f"{folder:10} -> {', '.join(sorted(graph[folder], key=lambda d: (ORDER[d], d)))}")
    for b in bad:
        print("check-layers:", b, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
