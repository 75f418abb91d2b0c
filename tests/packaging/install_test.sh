#!/bin/bash
# make install and make uninstall as a packager runs them, with DESTDIR and PREFIX: the
# programs, their manual pages, the bash completion and the editor files land under
# DESTDIR/PREFIX where each tool looks for them, Vim and Neovim find the editor files
# there, and make uninstall takes every file away again.
#   install_test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrong=0
fail() {
  echo "$*"
  wrong=$((wrong + 1))
}
# shellcheck source=editor_files.sh
source "$source_dir/tests/packaging/editor_files.sh"
# make configures the build folder again before it installs: with the warnings setting the
# folder has, so that nothing is built anew.
werror=$(sed -n 's/^VELL_WERROR:BOOL=//p' "$build/CMakeCache.txt")

dest="$work/dest"
prefix=/opt/vell
if ! make -s -C "$source_dir" install BUILD="$build" WERROR="$werror" DESTDIR="$dest" PREFIX="$prefix" \
  >"$work/log" 2>&1; then
  cat "$work/log"
  exit 1
fi
root="$dest$prefix"
for file in bin/vellmake bin/vellview bin/velltiled \
  share/man/man1/vellmake.1 share/man/man1/vellview.1 share/man/man1/velltiled.1 \
  share/man/man5/vellmap.5 \
  share/bash-completion/completions/vellmake share/bash-completion/completions/vellview \
  share/bash-completion/completions/velltiled \
  share/vim/vimfiles/ftdetect/vellmap.vim share/vim/vimfiles/syntax/vellmap.vim \
  share/nvim/site/ftdetect/vellmap.vim share/nvim/site/syntax/vellmap.vim \
  share/nvim/site/plugin/vellmake.lua; do
  [ -f "$root/$file" ] || fail "make install wrote no $prefix/$file"
done
# Nothing outside DESTDIR/PREFIX.
outside=$(cd "$dest" && find . -mindepth 1 -not -path "./${prefix#/}*" -not -path ./opt)
[ -z "$outside" ] || fail "make install wrote outside PREFIX: $outside"
[ "$("$root/bin/vellmake" --version)" = "vellmake 1.00" ] || fail "the installed vellmake does not run"
grep -q "Installed vellmake, vellview and velltiled in $root/bin" "$work/log" ||
  fail "make install said: $(cat "$work/log")"

# The Tiled extension, where the repository has one, into a Tiled's own folder.
if [ -d "$source_dir/editors/tiled" ]; then
  make -s -C "$source_dir" install-tiled TILED_EXTENSIONS="$work/tiled" >"$work/log" 2>&1 ||
    fail "make install-tiled: $(cat "$work/log")"
  for extension in "$source_dir"/editors/tiled/*.js; do
    name=$(basename "$extension")
    cmp -s "$extension" "$work/tiled/$name" || fail "make install-tiled wrote no $name"
    [ -f "$root/share/vellmake/tiled/$name" ] || fail "make install wrote no $name"
  done
fi

cp "$source_dir/examples/BROKEN.MAP" "$work/"
check_vim "$root/share/vim" "$work/BROKEN.MAP"
check_neovim "$root/share" "$root/bin" "$work/BROKEN.MAP"

if ! make -s -C "$source_dir" uninstall BUILD="$build" WERROR="$werror" DESTDIR="$dest" PREFIX="$prefix" \
  >"$work/log" 2>&1; then
  cat "$work/log"
  exit 1
fi
left=$(find "$dest" -not -type d)
[ -z "$left" ] || fail "make uninstall left: $left"

echo "$wrong wrong"
[ "$wrong" -eq 0 ]
