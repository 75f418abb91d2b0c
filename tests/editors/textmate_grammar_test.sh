#!/bin/sh
# The VS Code grammar on the example level, with vscode-textmate and vscode-oniguruma
# (installed in tests/editors/textmate/ by scripts/deps.sh test, pinned by its
# package-lock.json); grammar_test.js says what it checks.
#   textmate_grammar_test.sh VELLMAKE VELLVIEW SOURCE_DIR
set -eu
vellmake=$1 vellview=$2 source=$3
modules="$source/tests/editors/textmate/node_modules"
if ! command -v node >/dev/null 2>&1; then
  echo "SKIPPED: Node.js is not installed"
  exit 77
fi
if [ ! -d "$modules/vscode-textmate" ] || [ ! -d "$modules/vscode-oniguruma" ]; then
  echo "SKIPPED: vscode-textmate and vscode-oniguruma are not installed" \
    "(npm ci --prefix tests/editors/textmate)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/examples/LEV1.MAP" "$work/"
(cd "$work" && "$vellmake" lev1 >/dev/null)
"$vellview" --json "$work/lev1" >"$work/level.json"
cd "$source/tests/editors/textmate"
VELLMAKE="$vellmake" SOURCE_DIR="$source" LEVEL_JSON="$work/level.json" node grammar_test.js
