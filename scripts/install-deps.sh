#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, test and benchmark Lomvik.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(g++ cmake make libncurses-dev ncurses-term libvterm-dev libpcre2-dev libre2-dev libgtest-dev libgmock-dev
          libbenchmark-dev tmux python3 groff-base clang libclang-rt-14-dev clang-format clang-tidy chromium)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq >/dev/null
$sudo apt-get install -y -qq "${missing[@]}" >/dev/null
