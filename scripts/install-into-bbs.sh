#!/usr/bin/env bash
# Sets Lomvik up in a Synchronet BBS tree: copies the help file to
# exec/lomvik.hlp, leaves an existing exec/lomvik.ini untouched, makes the
# folders Lomvik writes into when they are missing, and says what it did.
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

made() {
  if [ ! -d "$1" ]; then
    mkdir -p "$1"
    echo "created $1/"
  fi
}

made "$bbs/exec"
cp "$help" "$bbs/exec/lomvik.hlp.new"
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

# Where the program is: beside the installed copy of this script, else on PATH.
program=""
if [ -x "$here/../../bin/lomvik" ]; then
  program="$(cd "$here/../../bin" && pwd)/lomvik"
elif command -v lomvik >/dev/null 2>&1; then
  program="$(command -v lomvik)"
fi
if [ -n "$program" ]; then
  echo "the program is $program"
else
  echo "note: lomvik is not on PATH; install it with: cmake --install build --prefix /usr/local"
fi

node=$(find "$bbs" -mindepth 1 -maxdepth 1 -type d -iname 'node*' | sort | sed -n 1p)
[ -n "$node" ] || node="$bbs/node1"
echo "try it: SBBSNODE=$node/ ${program:-lomvik}"
echo "WFC.ANS: SBBSNODE=$node/ ${program:-lomvik} BUILD.WFC"
