#!/bin/sh
# Neovim as a designer's editor: headless, with the editor files of editors/, on a copy
# of examples/BROKEN.MAP (neovim_lsp_test.lua says what it checks).
#   neovim_lsp_test.sh VELLMAKE SOURCE_DIR
set -eu
vellmake=$1 source=$2
if ! command -v nvim >/dev/null 2>&1; then
  echo "SKIPPED: Neovim is not installed (apt-get install neovim)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/examples/BROKEN.MAP" "$work/"
cd "$work"
VELLMAKE="$vellmake" MAP_SOURCE="$work/BROKEN.MAP" RESULT="$work/result" \
  timeout 60 nvim --headless -u NONE -i NONE \
  --cmd "set rtp^=$source/editors/vim,$source/editors/nvim" \
  -c "luafile $source/tests/editors/neovim_lsp_test.lua" </dev/null >/dev/null 2>&1 || true
if [ ! -f "$work/result" ]; then
  echo "Neovim wrote no result"
  exit 1
fi
cat "$work/result"
grep -qx "0 wrong" "$work/result"
