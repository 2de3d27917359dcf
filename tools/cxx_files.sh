#!/usr/bin/env bash
# Prints the C++ files git tracks (and those added but not yet committed),
# one a line: the files the formatting check and tools/format.sh cover.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'
