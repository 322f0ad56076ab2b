#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over Lomvik's sources and fails
# on any finding. It reads the compile commands of a build folder, which it
# configures first when they are missing.
#   scripts/tidy.sh [--changed [BASE] | --program] [build-dir]
# --program: the program's sources only (not tests, benchmarks). Without an
# option: every source file of the build (program, tests,
# benchmarks). With --changed: the source files that differ from BASE
# (default origin/main, else main), committed or not, and the sources that
# include a changed header. The whole tree takes about three minutes on 15
# cores; one file a few seconds.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
changed=0
program=0
base=""
if [ "${1:-}" = "--program" ]; then
  program=1
  shift
elif [ "${1:-}" = "--changed" ]; then
  changed=1
  shift
  if [ $# -gt 0 ] && git -C "$here" rev-parse -q --verify "$1^{commit}" >/dev/null; then base="$1"; shift; fi
fi
build="${1:-$here/build}"
case $build in /*) ;; *) build="$here/$build" ;; esac
command -v clang-tidy >/dev/null || bash "$here/scripts/install-deps.sh"
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi

# The sources the build compiles, as paths inside the tree.
mapfile -t all < <(python3 - "$build/compile_commands.json" "$here" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2])
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root + "/"):
        print(os.path.relpath(path, root))
PY
)

files=()
if [ "$changed" = 1 ]; then
  if [ -z "$base" ]; then
    for b in origin/main main; do
      if git -C "$here" rev-parse -q --verify "$b^{commit}" >/dev/null; then base="$b"; break; fi
    done
  fi
  [ -n "$base" ] || { echo "tidy.sh: no BASE to compare with" >&2; exit 2; }
  mapfile -t diff < <(cd "$here" && { git diff --name-only "$(git merge-base "$base" HEAD)"; git ls-files -o --exclude-standard; } |
                      grep -E '\.(cpp|h)$' | sort -u)
  headers=()
  for f in "${diff[@]}"; do
    [ -f "$here/$f" ] || continue
    case $f in *.h) headers+=("$f") ;; esac
  done
  for f in "${all[@]}"; do
    keep=0
    for d in "${diff[@]}"; do [ "$d" = "$f" ] && keep=1; done
    for h in "${headers[@]}"; do grep -q "#include \"$h\"" "$here/$f" && keep=1; done
    [ "$keep" = 1 ] && files+=("$f")
  done
elif [ "$program" = 1 ]; then
  # The program's own sources, without the tests and benchmarks (CI).
  for f in "${all[@]}"; do
    case $f in tests/* | bench/* | fuzz/*) ;; *) files+=("$f") ;; esac
  done
else
  files=("${all[@]}")
fi
if [ ${#files[@]} -eq 0 ]; then echo "tidy.sh: no source file to check"; exit 0; fi

echo "clang-tidy over ${#files[@]} files" >&2
cd "$here"
# Findings in the tree's own headers count too (.clang-tidy's header filter
# names its folders); system and library headers not. LOMVIK_TIDY_JOBS: the
# files checked at once (default: one per processor).
if printf '%s\0' "${files[@]}" |
   xargs -0 -n1 -P"${LOMVIK_TIDY_JOBS:-$(nproc)}" clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null; then
  echo "clang-tidy: no findings" >&2
else
  echo "clang-tidy: findings above" >&2
  exit 1
fi
