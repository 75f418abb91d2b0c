#!/bin/sh
# The Vim syntax file on the example level, in Vim itself (vim -es): every glyph of every
# grid must be coloured as the kind of cell the compile makes of it, and the words of the
# city blocks as keywords, numbers and names.
#   vim_syntax_test.sh VELLMAKE VELLVIEW SOURCE_DIR
set -eu
vellmake=$1 vellview=$2 source=$3
if ! command -v vim >/dev/null 2>&1; then
  echo "SKIPPED: vim is not installed (apt-get install vim)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/examples/LEV1.MAP" "$work/"
(cd "$work" && "$vellmake" lev1 >/dev/null)
"$vellview" --json "$work/lev1" >"$work/level.json"
LEVEL_JSON="$work/level.json" MAP_SOURCE="$work/LEV1.MAP" RESULT="$work/result" \
  vim -es -N -u NONE -i NONE --cmd "set rtp^=$source/editors/vim" \
  -S "$source/tests/editors/vim_syntax_test.vim" </dev/null || true
if [ ! -f "$work/result" ]; then
  echo "vim wrote no result"
  exit 1
fi
cat "$work/result"
grep -qx "0 wrong" "$work/result"
