#!/bin/sh
# vellmake --check --format=sarif against the SARIF 2.1.0 JSON schema, with Ajv (the npm
# packages of tests/check/sarif, installed by scripts/deps.sh test and pinned by its
# package-lock.json); sarif_schema_test.js says what it checks.
#   sarif_schema_test.sh VELLMAKE SOURCE_DIR
set -eu
vellmake=$1 source=$2
modules="$source/tests/check/sarif/node_modules"
if ! command -v node >/dev/null 2>&1; then
  echo "SKIPPED: Node.js is not installed"
  exit 77
fi
if [ ! -f "$modules/@microsoft/sarif-multitool-linux/sarif-2.1.0.json" ] ||
   [ ! -d "$modules/ajv-formats" ]; then
  echo "SKIPPED: the schema and Ajv are not installed (npm ci --prefix tests/check/sarif)"
  exit 77
fi
cd "$source/tests/check/sarif"
VELLMAKE="$vellmake" SOURCE_DIR="$source" exec node --test sarif_schema_test.js
