#!/bin/sh
# Checks the Debian packages that building (and testing) needs. Run as root, it installs
# what is missing; otherwise it names the exact apt-get line and fails.
#   scripts/deps.sh build   the compiler, the build tools, the libraries and scdoc (for
#                           the manual pages)
#   scripts/deps.sh test    those, the test libraries and the real clients the tests use:
#                           Tiled, Vim, Neovim, Chromium, Firefox, git, patch, Python, man,
#                           dpkg's tools, the npm packages of tests/editors/textmate,
#                           tests/browser and tests/check/sarif
#   scripts/deps.sh deb     those of build and dpkg's tools that build a package
#   scripts/deps.sh fuzz    those and clang with libFuzzer, libvterm
#   scripts/deps.sh bench   those and Google Benchmark, libvterm, python3 and time
set -eu

packages="cmake g++ make libpng-dev zlib1g-dev libpugixml-dev nlohmann-json3-dev scdoc"
case "${1:-build}" in
  build) ;;
  test) packages="$packages libgtest-dev libvterm-dev tiled vim neovim git chromium firefox-esr man-db dpkg-dev patch python3" ;;
  deb) packages="$packages dpkg-dev" ;;
  fuzz) packages="$packages clang libclang-rt-dev libvterm-dev" ;;
  bench) packages="$packages libbenchmark-dev libvterm-dev python3 time" ;;
  *) echo "usage: $0 build|test|fuzz|bench|deb" >&2; exit 2 ;;
esac

# The npm packages of the grammar test, the page tests and the SARIF test, each pinned by
# its package-lock.json, where Node.js is. The tests use their files; none of their install
# scripts runs.
npm_folder() {
  folder="$(dirname "$0")/../tests/$1"
  [ -e "$folder/node_modules/$2" ] && return 0
  echo "Installing the npm packages of tests/$1"
  npm ci --prefix "$folder" --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null ||
    echo "npm could not install them: $3 will be skipped" >&2
}
npm_packages() {
  [ "${1:-build}" = test ] || return 0
  command -v npm >/dev/null 2>&1 || return 0
  npm_folder editors/textmate vscode-textmate "the grammar test"
  npm_folder browser puppeteer-core "the page tests"
  npm_folder check/sarif @microsoft/sarif-multitool-linux/sarif-2.1.0.json "the SARIF test"
}

missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
    missing="$missing $package"
done
if [ -z "$missing" ]; then
  npm_packages "${1:-build}"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  exit 1
fi
echo "Installing Debian packages:$missing"
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
apt-get install -y -q $missing || { apt-get update -q && apt-get install -y -q $missing; }
npm_packages "${1:-build}"
