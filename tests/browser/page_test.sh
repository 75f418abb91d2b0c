#!/bin/sh
# vellview's HTML pages in Chromium (Debian's chromium, headless, driven over its DevTools
# protocol by puppeteer-core, installed in tests/browser/ by scripts/deps.sh test and
# pinned by its package-lock.json). The test file says what it checks.
#   page_test.sh TEST_FILE VELLMAKE VELLVIEW SOURCE_DIR [SCREENSHOT_DIR]
set -eu
test_file=$1 vellmake=$2 vellview=$3 source=$4 screenshots=${5:-}
modules="$source/tests/browser/node_modules"
chromium=${VELL_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [ -z "$chromium" ]; then
  echo "SKIPPED: Chromium is not installed (apt-get install chromium, or set VELL_CHROMIUM)"
  exit 77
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
  SCREENSHOTS="$screenshots" exec node --test-reporter=spec --test "$test_file"
