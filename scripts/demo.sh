#!/usr/bin/env bash
# Builds Lomvik, writes a demo BBS tree into demo/ and starts the viewer on
# it as a Synchronet node would: SBBSNODE names the node directory.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/.." && pwd)"

bash "$here/install-deps.sh"
cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target lomvik
python3 "$here/make-demo-tree.py" "$top/demo" "$@"

export SBBSNODE="$top/demo/node1/"
cd "$SBBSNODE"
exec "$top/build/lomvik"
