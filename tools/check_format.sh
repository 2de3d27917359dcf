#!/usr/bin/env bash
# Fails, naming each file, if a C++ file differs from what clang-format makes
# of it with the project's .clang-format. tools/format.sh applies it.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }
# clang-format names each place that differs: the files are what is wanted.
# One process, so that its lines never interleave with another's.
mapfile -t differing < <(tools/cxx_files.sh | xargs -r clang-format --dry-run --Werror 2>&1 |
    sed -n -E 's/^(.*):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#differing[@]} -ne 0 ]; then
    echo "not formatted as .clang-format says (tools/format.sh FILE... fixes them):"
    printf '  %s\n' "${differing[@]}"
    exit 1
fi
echo "every C++ file is formatted"
