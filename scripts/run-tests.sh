#!/usr/bin/env bash
# Runs the test suite of the build in $1 quietly: a progress line on a terminal, every
# failing test in full, and the closing summary. Exits with ctest's status.
#   scripts/run-tests.sh BUILD_DIR [JOBS] [more ctest arguments]
set -u
build=$1
jobs=${2:-2}
shift $(($# < 2 ? $# : 2))
if [ -t 1 ]; then tty=1; else tty=0; fi

set -o pipefail
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" 2>&1 | awk -v tty="$tty" '
  # A test that starts, and one that passed: only the count shows, on a terminal.
  /^ *Start +[0-9]+: / { next }
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$/ {
    if (tty) { split($1, n, "/"); printf "\r\033[K  %d of %d tests passed", n[1], n[2]; fflush() }
    next
  }
  /^Test project / || /^Internal ctest changing into directory/ { next }
  /^$/ { blank = 1; next }
  {
    if (tty) { printf "\r\033[K" }
    if (blank && printed) print ""
    blank = 0; printed = 1
    print
  }
  END { if (tty) printf "\r\033[K" }
'
