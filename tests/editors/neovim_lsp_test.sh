#!/bin/sh
# Neovim as a designer's editor: headless, with the editor files of editors/, in a scratch
# folder that holds a copy of examples/BROKEN.MAP. The Lua test file says what it checks
# and writes what was wrong to $RESULT, the count last.
#   neovim_lsp_test.sh VELLMAKE SOURCE_DIR [TEST]   (TEST: neovim_lsp_test, the default,
#                                                   or another .lua of tests/editors)
set -eu
vellmake=$1 source=$2 test=${3:-neovim_lsp_test}
if ! command -v nvim >/dev/null 2>&1; then
  echo "SKIPPED: Neovim is not installed (apt-get install neovim)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/examples/BROKEN.MAP" "$work/"
cd "$work"
VELLMAKE="$vellmake" MAP_SOURCE="$work/BROKEN.MAP" WORK="$work" RESULT="$work/result" \
  timeout 60 nvim --headless -n -u NONE -i NONE \
  --cmd "set rtp^=$source/editors/vim,$source/editors/nvim" \
  -c "luafile $source/tests/editors/$test.lua" </dev/null >/dev/null 2>&1 || true
if [ ! -f "$work/result" ]; then
  echo "Neovim wrote no result"
  exit 1
fi
cat "$work/result"
grep -qx "0 wrong" "$work/result"
