#!/bin/bash
# make deb, and the package installed with dpkg into a scratch root, as root installs it
# on a Debian machine: dpkg checks its dependencies against the packages of this
# machine, unpacks every file under /usr, and the installed programs, manual pages,
# bash completion and editor files work from there; dpkg removes them all again.
#   deb_test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
for tool in dpkg-deb dpkg-gencontrol dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (apt-get install dpkg-dev)"
    exit 77
  fi
done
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

if ! make -s -C "$source_dir" deb BUILD="$build" WERROR="$werror" >"$work/log" 2>&1; then
  cat "$work/log"
  exit 1
fi
deb=$(tail -n 1 "$work/log")
[ -f "$deb" ] || { echo "make deb made no package: $(cat "$work/log")"; exit 1; }
dpkg-deb --field "$deb" Package Version Architecture Section Depends >"$work/fields"
grep -qx "Package: vellmake" "$work/fields" || fail "the package is not named vellmake"
grep -qx "Version: 1.00" "$work/fields" || fail "the version is not the programs' own"
grep -qx "Architecture: $(dpkg --print-architecture)" "$work/fields" || fail "no architecture"
grep -q "^Depends: .*libpng16-16" "$work/fields" || fail "no dependency on libpng: $(cat "$work/fields")"

# The scratch root's dpkg database holds the packages the package depends on, as this
# machine has them, so that dpkg checks the dependencies for real.
root="$work/root"
admin="$root/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates"
: >"$admin/status"
for package in $(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/(.*//; s/|.*//; s/ //g'); do
  dpkg-query --status "$package" >>"$admin/status" || fail "this machine lacks $package"
  echo >>"$admin/status"
  for list in /var/lib/dpkg/info/"$package".list /var/lib/dpkg/info/"$package":*.list; do
    [ -f "$list" ] && cp "$list" "$admin/info/"
  done
done
if ! dpkg --instdir="$root" --admindir="$admin" --path-include='/usr/share/man/*' \
  --path-include='/usr/share/doc/*' -i "$deb" >"$work/log" 2>&1; then
  fail "dpkg -i failed: $(cat "$work/log")"
fi
[ "$(dpkg-query --admindir="$admin" --show --showformat='${Status}' vellmake)" = \
  "install ok installed" ] || fail "dpkg does not list vellmake as installed"

# The programs, from the scratch root: the version, a compile and a picture.
[ "$("$root/usr/bin/vellmake" --version)" = "vellmake 1.00" ] || fail "vellmake --version"
level="$work/level"
mkdir -p "$level"
cp "$source_dir/examples/LEV1.MAP" "$level/"
(cd "$level" && "$root/usr/bin/vellmake" lev1 >"$work/compile") || fail "the compile failed"
[ "$(stat -c %s "$level/LEV1.MOD" 2>/dev/null)" = 20000 ] || fail "the compile wrote no LEV1.MOD"
grep -q "LEV1.MOD was Written" "$work/compile" || fail "the compile ended with $(tail -n 1 "$work/compile")"
(cd "$level" && "$root/usr/bin/vellview" --png images lev1 >/dev/null) || fail "vellview --png failed"
[ -f "$level/images/LEV1-OVERVIEW.png" ] || fail "vellview wrote no overview"
"$root/usr/bin/velltiled" --version >/dev/null || fail "velltiled does not run"

# The manual pages, compressed as Debian ships them, through man.
if command -v man >/dev/null 2>&1; then
  for page in man1/vellmake.1 man1/vellview.1 man1/velltiled.1 man5/vellmap.5; do
    file="$root/usr/share/man/$page.gz"
    [ -f "$file" ] || { fail "no $page.gz"; continue; }
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" >"$work/shown" 2>"$work/warnings" ||
      fail "man -l $page failed"
    [ -s "$work/warnings" ] && fail "man -l $page warns: $(cat "$work/warnings")"
    grep -q "^NAME$" "$work/shown" || fail "man -l $page shows no NAME"
  done
fi
[ -f "$root/usr/share/doc/vellmake/copyright" ] || fail "no copyright file"

# The completion, as bash-completion loads it by the program's name.
completion="$root/usr/share/bash-completion/completions/vellview"
[ "$(bash -c "source '$completion' && complete -p vellview")" = "complete -F _vellview vellview" ] ||
  fail "the installed completion does not register vellview"

cp "$source_dir/examples/BROKEN.MAP" "$work/"
check_vim "$root/usr/share/vim" "$work/BROKEN.MAP"
check_neovim "$root/usr/share" "$root/usr/bin" "$work/BROKEN.MAP"

# Removed, it leaves no file of its own.
dpkg --instdir="$root" --admindir="$admin" --remove vellmake >"$work/log" 2>&1 ||
  fail "dpkg --remove failed: $(cat "$work/log")"
left=$(find "$root/usr" -not -type d 2>/dev/null)
[ -z "$left" ] || fail "dpkg --remove left: $left"

echo "$wrong wrong"
[ "$wrong" -eq 0 ]
