#!/bin/bash
# A BBS tree for scripted callers, from a BBS already built outside this repository
# (see README.md, "Real days from the real BBS").
#   bbs.sh tree  BUILT_SOURCE TREE PORT [--logon-sees-new-day] [--time-bank]
#                                          copy and configure a fresh tree
#   bbs.sh start TREE [FAKETIME]           start the terminal server on 127.0.0.1
#   bbs.sh stop  TREE                      stop it by the pid it wrote
# FAKETIME, when given, is libfaketime's start time ("@2027-01-03 23:57:30"): the
# server's clock starts there and runs on.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

tree() {
  local src tree port=$3
  src=$(realpath "$1")
  tree=$(realpath -m "$2")
  [[ -x $src/src/sbbs3/gcc.linux.x64.exe.debug/sbbs ]] || { echo "no built BBS in $src" >&2; exit 1; }
  [[ ! -e $tree ]] || { echo "$tree exists: give a new folder" >&2; exit 1; }
  mkdir -p "$tree"
  cp -r "$src/ctrl" "$src/exec" "$src/text" "$src/xtrn" "$tree/"
  for n in 1 2 3 4; do cp -r "$src/node1" "$tree/node$n"; done
  ln -s "$src"/src/sbbs3/gcc.linux.x64.exe.debug/* "$src"/src/sbbs3/gcc.linux.x64.lib.debug/*.so \
    "$src"/src/sbbs3/scfg/gcc.linux.x64.exe.debug/scfg "$tree/exec/"
  make -s -C "$tree/exec" BAJAPATH=./baja
  python3 "$here/configure_tree.py" "$tree" "$port" "${@:4}"
}

start() {
  local tree fake=${2:-}
  tree=$(realpath "$1")
  local pidfile=$tree/server.pid
  [[ ! -s $pidfile ]] || ! kill -0 "$(cat "$pidfile")" 2>/dev/null || { echo "already running" >&2; exit 1; }
  (
    cd "$tree"
    export SBBSCTRL=$tree/ctrl
    if [[ -n $fake ]]; then
      export LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1 FAKETIME=$fake
      export FAKETIME_DONT_RESET=1 FAKETIME_NO_CACHE=1
    fi
    exec exec/sbbs t! nh nd < /dev/null > "$tree/sbbs.out" 2>&1
  ) &
  echo $! > "$pidfile"
  local port
  port=$(python3 "$here/configure_tree.py" --port "$tree")
  for _ in $(seq 300); do
    if grep -q "Terminal Server thread started" "$tree/sbbs.out" 2>/dev/null ||
      (exec 3<> "/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "started: pid $(cat "$pidfile"), 127.0.0.1:$port"
      return 0
    fi
    sleep 0.2
  done
  echo "the server did not start; see $tree/sbbs.out" >&2
  exit 1
}

stop() {
  local tree pid
  tree=$(realpath "$1")
  pid=$(cat "$tree/server.pid")
  kill -TERM "$pid"
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$tree/server.pid"; echo "stopped: pid $pid"; return 0; }
    sleep 0.2
  done
  echo "pid $pid still running" >&2
  exit 1
}

cmd=${1:-}
shift || true
case $cmd in
  tree | start | stop) "$cmd" "$@" ;;
  *) sed -n '2,8p' "$0" >&2; exit 2 ;;
esac
