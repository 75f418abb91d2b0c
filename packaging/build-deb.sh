#!/bin/sh
# Builds the Debian package of vellmake from a build folder, with the Debian tools: the
# files as `cmake --install` puts them under /usr (stripped, manual pages compressed),
# the control file from packaging/debian/control by dpkg-gencontrol with the libraries
# the programs need found by dpkg-shlibdeps, and the package by dpkg-deb.
#   packaging/build-deb.sh BUILD_DIR OUT_DIR    writes OUT_DIR/vellmake_VERSION_ARCH.deb
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
work="$out/package"
root="$work/root"
rm -rf "$work"
mkdir -p "$root" "$work/debian"
cp "$top/packaging/debian/control" "$top/packaging/debian/changelog" "$work/debian/"

DESTDIR="$root" cmake --install "$build" --prefix /usr --component Unspecified --strip >/dev/null
# Manual pages and changelogs are compressed, the way Debian ships them.
find "$root/usr/share/man" -type f -exec gzip -9n {} +
doc="$root/usr/share/doc/vellmake"
mkdir -p "$doc"
cp "$top/packaging/debian/copyright" "$doc/copyright"
gzip -9nc "$top/packaging/debian/changelog" > "$doc/changelog.Debian.gz"

# The package's version is the programs' own.
version=$("$root/usr/bin/vellmake" --version | sed -n 's/^vellmake //p')
cd "$work"
# vellmake is linked statically; the others need their libraries.
dynamic=""
for program in "$root"/usr/bin/*; do
  readelf -d "$program" 2>/dev/null | grep -q NEEDED && dynamic="$dynamic $program"
done
# shellcheck disable=SC2086
dpkg-shlibdeps -T"$work/debian/substvars" $dynamic 2>/dev/null
mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -exec md5sum {} +) > "$root/DEBIAN/md5sums"
dpkg-gencontrol -v"$version" -T"$work/debian/substvars" -P"$root"
deb="$out/vellmake_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
# gzip, which every dpkg reads, and much faster than xz on large programs.
dpkg-deb --root-owner-group -Zgzip --build "$root" "$deb" >/dev/null
echo "$deb"
