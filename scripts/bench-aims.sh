#!/bin/sh
# The speed aims' figures for two Lomvik builds beside less -R, tail -f and
# mawk, in one run of interleaved rounds, printed as Markdown tables:
#
#   scripts/bench-aims.sh BEFORE_LOMVIK AFTER_LOMVIK [--rounds N] [--out FILE]
#                         [--work DIR] [--cores HARNESS:PROGRAMS|none]
#
# BEFORE_LOMVIK and AFTER_LOMVIK are lomvik binaries or build folders holding
# one. What is measured and how: scripts/bench-aims.py.
set -eu
exec python3 "$(dirname "$0")/bench-aims.py" "$@"
