#!/bin/sh
# vellview's HTML pages in a browser: Debian's chromium, driven over its DevTools protocol,
# or Debian's firefox-esr, driven over WebDriver BiDi, both headless, by puppeteer-core
# (installed in tests/browser/ by scripts/deps.sh test and pinned by its
# package-lock.json). The test file says what it checks.
#   page_test.sh chromium|firefox TEST_FILE VELLMAKE VELLVIEW SOURCE_DIR [SCREENSHOT_DIR]
set -eu
browser=$1 test_file=$2 vellmake=$3 vellview=$4 source=$5 screenshots=${6:-}
modules="$source/tests/browser/node_modules"
chromium= firefox=
if [ "$browser" = firefox ]; then
  firefox=${VELL_FIREFOX:-$(command -v firefox-esr || command -v firefox || true)}
  if [ -z "$firefox" ]; then
    echo "SKIPPED: Firefox is not installed (apt-get install firefox-esr, or set VELL_FIREFOX)"
    exit 77
  fi
else
  chromium=${VELL_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
  if [ -z "$chromium" ]; then
    echo "SKIPPED: Chromium is not installed (apt-get install chromium, or set VELL_CHROMIUM)"
    exit 77
  fi
fi
if ! command -v node >/dev/null 2>&1; then
  echo "SKIPPED: Node.js is not installed"
  exit 77
fi
if [ ! -d "$modules/puppeteer-core" ] || [ ! -d "$modules/pngjs" ]; then
  echo "SKIPPED: puppeteer-core and pngjs are not installed (npm ci --prefix tests/browser)"
  exit 77
fi
cd "$source/tests/browser"
VELLMAKE="$vellmake" VELLVIEW="$vellview" SOURCE_DIR="$source" CHROMIUM="$chromium" \
  FIREFOX="$firefox" SCREENSHOTS="$screenshots" exec node --test "$test_file"
