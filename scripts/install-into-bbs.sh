#!/usr/bin/env bash
# Sets Lomvik up in a Synchronet BBS tree: copies the help file to
# exec/lomvik.hlp, leaves an existing exec/lomvik.ini untouched, makes the
# folders Lomvik writes into when they are missing, and says what it did.
# What it creates takes the owner and group of the tree's top folder, so a
# run as root leaves files the BBS user can replace.
# Runs from the source tree (scripts/) and from the installed copy
# (share/lomvik/), each of which has the help file in a known place.
#   install-into-bbs.sh /sbbs
set -euo pipefail

usage() { echo "usage: $(basename "$0") BBS-DIRECTORY   (the Synchronet tree, e.g. /sbbs)"; }
if [ $# -eq 1 ] && [ "$1" = "--help" ]; then usage; exit 0; fi
if [ $# -ne 1 ] || [ -z "$1" ]; then usage >&2; exit 2; fi

bbs="${1%/}"
[ -n "$bbs" ] || bbs=/
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The source tree keeps the help file in assets/, the installed copy beside
# this script.
help=""
for candidate in "$here/lomvik.hlp" "$here/../assets/lomvik.hlp"; do
  if [ -f "$candidate" ]; then help="$candidate"; break; fi
done
[ -n "$help" ] || { echo "cannot find lomvik.hlp beside $here" >&2; exit 1; }
[ -d "$bbs" ] || { echo "no such folder: $bbs" >&2; exit 1; }

# Gives a path the owner and group of the tree's top folder.
as_tree() { chown -h --reference="$bbs" "$1" 2>/dev/null || true; }

# Makes a folder below the tree one level at a time, each level the tree's.
made() {
  [ -d "$1" ] && return 0
  made "$(dirname "$1")"
  mkdir "$1"
  as_tree "$1"
  echo "created $1/"
}

made "$bbs/exec"
cp "$help" "$bbs/exec/lomvik.hlp.new"
chmod 0644 "$bbs/exec/lomvik.hlp.new"
as_tree "$bbs/exec/lomvik.hlp.new"
mv -f "$bbs/exec/lomvik.hlp.new" "$bbs/exec/lomvik.hlp"
echo "copied the help file to $bbs/exec/lomvik.hlp"

if [ -e "$bbs/exec/lomvik.ini" ]; then
  echo "kept $bbs/exec/lomvik.ini as it is"
else
  echo "no $bbs/exec/lomvik.ini yet: Lomvik writes it with the defaults at its first run"
fi

# 'lomvik BUILD.WFC' writes text/menu/WFC.ANS and cannot make the folder.
made "$bbs/text/menu"
[ -d "$bbs/data/logs" ] || echo "note: $bbs/data/logs/ does not exist; the daily logs are looked for there"

# Where the program is: beside the installed copy of this script, in the
# source tree's build folder, else on PATH.
program=""
if [ -x "$here/../../bin/lomvik" ]; then
  program="$(cd "$here/../../bin" && pwd)/lomvik"
elif [ -x "$here/../build/lomvik" ] && [ -f "$here/../CMakeLists.txt" ]; then
  program="$(cd "$here/../build" && pwd)/lomvik"
elif command -v lomvik >/dev/null 2>&1; then
  program="$(command -v lomvik)"
fi
if [ -n "$program" ]; then
  echo "the program is $program"
else
  echo "note: lomvik is not built or not on PATH; build it with scripts/run-tests.sh, or install it with:"
  echo "      cmake --install build --prefix /usr/local"
fi

node=$(find "$bbs" -mindepth 1 -maxdepth 1 -type d -iname 'node*' | sort | sed -n 1p)
[ -n "$node" ] || node="$bbs/node1"
if [ -n "$program" ]; then
  echo "try it: SBBSNODE=$node/ $program"
  echo "WFC.ANS: SBBSNODE=$node/ $program BUILD.WFC"
fi
