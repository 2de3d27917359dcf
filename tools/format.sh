#!/usr/bin/env bash
# Formats C++ files in place with the project's .clang-format: the files
# named, or with none named every tracked C++ file.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
    clang-format -i "$@"
else
    tools/cxx_files.sh | xargs -r -P"$(nproc)" -n16 clang-format -i
fi
