#!/usr/bin/env bash
# Installs Lomvik into a Synchronet BBS tree: copies the help file to
# exec/lomvik.hlp and leaves an existing exec/lomvik.ini untouched.
#   scripts/install-into-bbs.sh /sbbs
set -euo pipefail

if [ $# -ne 1 ] || [ "$1" = "--help" ]; then
  echo "usage: $0 BBS-DIRECTORY   (the Synchronet tree, e.g. /sbbs)" >&2
  exit 2
fi
bbs="${1%/}"
here="$(cd "$(dirname "$0")" && pwd)"

help=""
for candidate in "$here/../assets/lomvik.hlp" "$here/lomvik.hlp" "$here/../share/lomvik/lomvik.hlp"; do
  if [ -f "$candidate" ]; then help="$candidate"; break; fi
done
[ -n "$help" ] || { echo "cannot find lomvik.hlp beside $0" >&2; exit 1; }
[ -d "$bbs" ] || { echo "no such folder: $bbs" >&2; exit 1; }

if [ ! -d "$bbs/exec" ]; then
  mkdir -p "$bbs/exec"
  echo "created $bbs/exec/"
fi
cp "$help" "$bbs/exec/lomvik.hlp"
echo "copied the help file to $bbs/exec/lomvik.hlp"

if [ -e "$bbs/exec/lomvik.ini" ]; then
  echo "kept $bbs/exec/lomvik.ini as it is"
else
  echo "no $bbs/exec/lomvik.ini yet: Lomvik creates it with the defaults at its first run"
fi
if [ ! -d "$bbs/text/menu" ]; then
  echo "note: $bbs/text/menu/ does not exist; 'lomvik BUILD.WFC' writes WFC.ANS there"
fi
nodes=$(find "$bbs" -maxdepth 1 -iname 'node*' -type d | sort | head -3 | tr '\n' ' ')
if [ -n "$nodes" ]; then
  echo "run it from a node, e.g.: SBBSNODE=$(echo "$nodes" | cut -d' ' -f1)/ lomvik"
fi
