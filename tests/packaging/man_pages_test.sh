#!/bin/sh
# The manual pages as man shows them: each renders without a warning of groff or man, at
# 80 columns, under its name and section, and each page of a program names every option
# that the program's --help lists.
#   man_pages_test.sh BUILD_DIR
set -eu
build=$1
if ! command -v man >/dev/null 2>&1; then
  echo "SKIPPED: man is not installed (apt-get install man-db)"
  exit 77
fi
export LC_ALL=C.UTF-8 MANWIDTH=80
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrong=0
fail() {
  echo "$*"
  wrong=$((wrong + 1))
}

for page in vellmake.1 vellview.1 velltiled.1 vellmap.5; do
  file="$build/man/$page"
  [ -f "$file" ] || { fail "$page: not built"; continue; }
  man --warnings -l "$file" >"$work/shown" 2>"$work/warnings" || fail "$page: man failed"
  [ -s "$work/warnings" ] && fail "$page: warnings: $(cat "$work/warnings")"
  name=${page%.*} section=${page##*.}
  head -n 1 "$work/shown" | grep -q "^$name($section) " || fail "$page: the title is $(head -n 1 "$work/shown")"
  grep -q "^NAME$" "$work/shown" || fail "$page: no NAME"
  # The whole page: scdoc drops the rest of a page after a mark it cannot close.
  grep -q "^SEE ALSO$" "$work/shown" || fail "$page: no SEE ALSO, where every page ends"
  grep -q "^       $name - " "$work/shown" || fail "$page: the NAME line does not name $name"
  # No line wider than the 80 columns asked for.
  [ "$(wc -L <"$work/shown")" -le 80 ] || fail "$page: a line is wider than 80 columns"
  [ "$section" = 1 ] || continue
  # Every option of --help, as it stands there ("-c, --check", "--format=FORMAT").
  "$build/$name" --help | grep -oE '^  (-[A-Za-z](, | )|    --)[A-Za-z-]*' |
    grep -oE -- '--?[A-Za-z][A-Za-z-]*' | sort -u >"$work/options"
  [ -s "$work/options" ] || fail "$page: $name --help lists no option"
  while read -r option; do
    grep -qe "$option\b" "$work/shown" || fail "$page: $option of $name --help is not in the page"
  done <"$work/options"
done

echo "$wrong wrong"
[ "$wrong" -eq 0 ]
