#!/usr/bin/env bash
# The command line needs no Qt: a build with the window off configures with
# every lookup of Qt refused (a required one would fail) and none made, plans
# the command line and its tests and nothing of the window, and the command
# line that the full build made links no Qt library.
#   cli_without_qt_test.sh SOURCE_DIR CLI
set -euo pipefail
source_dir=$(realpath "$1")
cli=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

if ! cmake -S "$source_dir" -B "$work/build" -G Ninja -DTINTWRIGHT_WINDOW=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >"$work/configure.log" 2>&1; then
    tail -n 30 "$work/configure.log"
    fail "a build without the window does not configure when Qt cannot be found"
fi
# CMake names a variable that nothing read: no lookup of Qt ran at all.
grep -q 'CMAKE_DISABLE_FIND_PACKAGE_Qt6' "$work/configure.log" || fail "a build without the window looked for Qt"
targets=$(ninja -C "$work/build" -t targets all | sed -n 's/^\([^:]*\): .*/\1/p')
for wanted in cli/tintwright-cli tests/core_tests tests/cli_tests tests/interrupted_patch bench/bench_patch \
              packaging/tintwright-cli.1 packaging/tintwright-cli.bash; do
    grep -qx "$wanted" <<<"$targets" || fail "a build without the window leaves out $wanted"
done
for unwanted in app/tintwright tests/window_tests bench/bench_startup packaging/tintwright.1; do
    if grep -qx "$unwanted" <<<"$targets"; then fail "a build without the window still builds $unwanted"; fi
done
if grep -qi 'qt6' "$work/build/build.ninja"; then
    fail "a build without the window still names Qt: $(grep -io '[^ ]*qt6[^ ]*' "$work/build/build.ninja" | head -n 3)"
fi
if grep -q '^Qt6' "$work/build/CMakeCache.txt"; then
    fail "a build without the window looked for Qt: $(grep '^Qt6' "$work/build/CMakeCache.txt" | head -n 3)"
fi

libraries=$(ldd "$cli")
if grep -qi 'qt' <<<"$libraries"; then
    fail "tintwright-cli links Qt: $(grep -i qt <<<"$libraries")"
fi
echo "the command line builds without Qt; it links: $(awk '{print $1}' <<<"$libraries" | tr '\n' ' ')"
