#!/bin/sh
# Reviews the levels of a repository: checks every map source, and draws each one that
# changed since BASE (a commit, branch or tag) before and after.
#   review-levels.sh BASE [LEVELS [OUT]]
# LEVELS is the folder of the map sources (levels), OUT the folder the results go to
# (review), made anew:
#   OUT/LEV1.sarif, OUT/LEV1.json   each level's check, as a SARIF log and as JSON
#   OUT/LEV1.html                   the page of each changed level, its problems marked
#   OUT/LEV1-changes.html           what the change did to it, before and after
#   OUT/pictures/                   the pictures of each changed level and of its changes
# The problems of every level are also written as workflow commands, which the CI
# service shows on the changed lines. Exits with 1 when a map source has an error.
# vellmake and vellview must be on the PATH.
set -eu
base=$1
levels=${2:-levels}
out=${3:-review}
rm -rf "$out"
mkdir -p "$out/pictures" "$out/old" "$out/new"
status=0

# Every level: its problems as annotations, and as the logs the pages and services read.
for map in "$levels"/*.MAP; do
  [ -e "$map" ] || continue
  level=${map%.MAP}
  name=$(basename "$level")
  vellmake --check --format=github "$level" || status=1
  vellmake --check --format=sarif "$level" >"$out/$name.sarif" || true
  vellmake --check --format=json "$level" >"$out/$name.json" || true
done

# Each changed level, compiled as it was and as it is, in folders of their own.
git diff --name-only --diff-filter=AM "$base" -- "$levels" | while IFS= read -r map; do
  case $map in *.MAP) ;; *) continue ;; esac
  name=$(basename "${map%.MAP}")
  cp "$map" "$out/new/"
  (cd "$out/new" && vellmake "$name" >/dev/null) || true
  if git cat-file -e "$base:$map" 2>/dev/null; then
    git show "$base:$map" >"$out/old/$name.MAP"
    (cd "$out/old" && vellmake "$name" >/dev/null) || true
  fi
  vellview --html "$out/$name.html" --check-report "$out/$name.json" \
    --png "$out/pictures" "$out/new/$name" >/dev/null || true
  vellview --diff "$out/old/$name" "$out/new/$name" --html "$out/$name-changes.html" \
    --png "$out/pictures" >/dev/null || true
done
exit $status
