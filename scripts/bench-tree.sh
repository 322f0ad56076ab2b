# Sourced by the shell bench scripts, after they set ROOT (the repository):
# TOOLS (../shared/tools unless set) and a BBS tree for the programs.

TOOLS=${TOOLS:-$(cd "$ROOT/.." && pwd)/shared/tools}

# bench_tree DIR: node1/, exec/lomvik.ini with the defaults, data/logs/.
bench_tree() {
  mkdir -p "$1/node1" "$1/exec" "$1/data/logs"
  cp "$ROOT/tests/fixtures/default_lomvik.ini" "$1/exec/lomvik.ini"
}
