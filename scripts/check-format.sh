#!/bin/sh
# Fails when a C++ file of the repository is not formatted as clang-format formats it with
# the .clang-format of the top folder; names each such file. Skips (77) without clang-format.
#   scripts/check-format.sh [SOURCE_DIR]
set -u
cd "${1:-$(dirname "$0")/..}" || exit 2
command -v clang-format >/dev/null 2>&1 || { echo "clang-format is not installed: skipped"; exit 77; }
unformatted=$(git ls-files -z '*.cc' '*.h' |
  xargs -0 -n 16 -P 4 clang-format --dry-run -Werror 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "Not formatted as .clang-format says (run clang-format -i on them):"
  for file in $unformatted; do echo "  $file"; done
  exit 1
fi
