#!/bin/sh
# Runs every fuzz target of the fuzz build in $1 for $2 seconds each, on a working copy of
# its seed corpus (the committed seeds and the example level), and fails on any finding.
# Findings are written to $1/findings/.
set -eu
build=$1
seconds=$2
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/findings"

run() {
  target=$1
  max_len=$2
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  cp "$here/fuzz/seeds/${target%_fuzzer}"/* "$corpus/"
  shift 2
  for seed in "$@"; do cp "$seed" "$corpus/"; done
  # A target with a dictionary of its own (fuzz/NAME.dict) uses it; the others share one.
  dict="$here/fuzz/${target%_fuzzer}.dict"
  [ -f "$dict" ] || dict="$here/fuzz/keywords.dict"
  echo "== $target, $seconds s"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -dict="$dict" -artifact_prefix="$build/findings/$target-" \
    -print_final_stats=1 "$corpus" 2>"$build/$target.log" || {
      tail -n 60 "$build/$target.log"
      echo "$target found a failure; the input is in $build/findings/" >&2
      exit 1
    }
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)|cov:' "$build/$target.log" | tail -n 4
}

# Longer than the map source reader's 64 KiB buffer, so that a line end can cross it.
run compile_fuzzer 131072 "$here/examples/LEV1.MAP"
run lsp_fuzzer 65536
run text_fuzzer 300
run view_fuzzer 65536
run tiled_fuzzer 65536
run world_fuzzer 16384
run console_fuzzer 4096
# The merge reads each of its three versions as the compile does, grids and all: inputs of
# a few blocks keep it quick.
run merge_fuzzer 16384 "$here/examples/LEV1.MAP"
