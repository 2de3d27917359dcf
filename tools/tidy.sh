#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy over the sources of the core, the
# command line and the window, as a build folder compiles them (its
# compile_commands.json; the window's generated sources must be built).
#   tools/tidy.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$1
if [ ! -f "$build_dir/compile_commands.json" ]; then
    echo "no $build_dir/compile_commands.json: build $build_dir first" >&2
    exit 1
fi
# The build's commands are GCC's: clang does not know every warning they name.
run-clang-tidy -p "$build_dir" -j"$(nproc)" -quiet -extra-arg=-Wno-unknown-warning-option \
    "^$PWD/(texts|checksum|fileio|cg15|spcolour|patch|commands|cli|app)/" >"$build_dir/clang-tidy.log" 2>&1 || {
    sed 's/\x1b\[[0-9;]*m//g' "$build_dir/clang-tidy.log" |
        grep -v -E '^(clang-tidy|[0-9]+ warnings? generated|Suppressed|Use -header-filter|Enabled checks|Running clang-tidy)' >&2
    echo "clang-tidy found the above (the whole log: $build_dir/clang-tidy.log)" >&2
    exit 1
}
echo "clang-tidy found nothing"
