#!/bin/sh
# Checks the Debian packages that building (and testing) needs. Run as root, it installs
# what is missing; otherwise it names the exact apt-get line and fails.
#   scripts/deps.sh build   the compiler and build tools
#   scripts/deps.sh test    those and the test libraries
#   scripts/deps.sh fuzz    those and clang with libFuzzer
#   scripts/deps.sh bench   those and Google Benchmark, libvterm, python3 and time
set -eu

packages="cmake g++ make libpng-dev"
case "${1:-build}" in
  build) ;;
  test) packages="$packages libgtest-dev libvterm-dev nlohmann-json3-dev git" ;;
  fuzz) packages="$packages clang libclang-rt-dev" ;;
  bench) packages="$packages libbenchmark-dev libvterm-dev python3 time" ;;
  *) echo "usage: $0 build|test|fuzz|bench" >&2; exit 2 ;;
esac

missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
    missing="$missing $package"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  exit 1
fi
echo "Installing Debian packages:$missing"
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
apt-get install -y -q $missing || { apt-get update -q && apt-get install -y -q $missing; }
