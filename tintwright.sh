#!/usr/bin/env bash
# Sets up, builds and runs Tintwright, or its tests, on Debian.
#   ./tintwright.sh run [FILE]  install what is missing, build, start the
#                          program in the caller's folder (with FILE loaded)
#   ./tintwright.sh test   install what is missing, build, run every test:
#                          a release build, one under ASan and UBSan, the
#                          fuzzers for FUZZ_SECONDS each (60 in CI, else 10),
#                          patches, restores and scripts interrupted by
#                          signals (checked; also on tmpfs and FUSE where
#                          they can be mounted), then
#                          the benchmarks, which only print figures
#   ./tintwright.sh web    install what is missing, build the page, serve it on 127.0.0.1
#   ./tintwright.sh lint   the checks that read the sources (also run by test):
#                          C++ formatting, includes that climb out of their
#                          folder, clang-tidy, shell, Python and JavaScript lint
set -euo pipefail
caller_dir=$PWD  # `run` starts the program here, where the user is
cd "$(dirname "$0")"
repo_dir=$PWD

packages=(build-essential cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libcli11-dev
          nlohmann-json3-dev libacl1-dev
          fonts-dejavu-core desktop-file-utils appstream clang libclang-rt-14-dev)
packages+=(nettle-dev zlib1g-dev)  # SHA-256 by Nettle and CRC-32 by zlib in the native builds
packages+=(acl attr xfsprogs)  # ACL and xattr tests (setfacl, setfattr); the bench's reflink file system
packages+=(bindfs fuse3)  # interrupted commands on a FUSE file system (no anonymous files, no name exchange)
packages+=(emscripten nodejs python3 chromium chromium-driver python3-selenium)  # the page and its browser tests
packages+=(esbuild)  # bundles the page's ES modules (web/tools/build_site.py)
packages+=(time)  # the page's bench: the command line's peak memory (/usr/bin/time)
packages+=(webkit2gtk-driver xvfb)  # the page in WebKitGTK, on a virtual display
packages+=(python3-jsonschema)  # checks the command line's JSON against docs/cli-json.schema.json
packages+=(fonts-dejavu-extra)  # "DejaVu Sans Condensed", the window's face
packages+=(clang-format clang-tidy shellcheck pyflakes3 eslint)  # ./tintwright.sh lint
# the catalogs of the languages: extracted, checked, compiled and merged into
# the desktop files (gettext); the pseudo-language (python3-polib); Qt's own
# dialogs' words in the window's languages; the C library's words for a
# system error in them (libc-l10n)
packages+=(gettext python3-polib qt6-translations-l10n libc-l10n)
# the window on a virtual X display under a window manager; the Adwaita style
packages+=(xvfb openbox xdotool x11-utils adwaita-qt6)

# the Debian package, its manual pages and its checks; the renderer's SVG output
packages+=(debhelper lintian help2man man-db bsdextrautils shared-mime-info libglib2.0-bin qt6-svg-dev)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {  # build <preset>: in build/<preset>, where a warning stops the build (CMakePresets.json)
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

fuzz() {  # each harness for FUZZ_SECONDS on a corpus seeded by the tests' builders
    local seconds=${FUZZ_SECONDS:-10}
    [ "${CI:-}" = "true" ] && seconds=${FUZZ_SECONDS:-60}
    build fuzz
    local corpus=$PWD/build/fuzz/corpus
    rm -rf "$corpus"
    build/fuzz/tests/fuzz/make_seeds "$corpus"
    for harness in cg15_load:cg15 spcolour_load:spcolour patch:patch fpa_reader:fpa; do
        echo "== fuzzing ${harness%%:*} for ${seconds}s"
        local log=build/fuzz/${harness%%:*}.log
        if ! build/fuzz/tests/fuzz/"${harness%%:*}"_fuzzer "$corpus/${harness##*:}" -max_total_time="$seconds" \
            -print_final_stats=1 -artifact_prefix="$PWD/build/fuzz/" >"$log" 2>&1; then
            tail -n 40 "$log"
            echo "fuzzer ${harness%%:*} found a problem; its input is in build/fuzz/"
            exit 1
        fi
        grep -E "^Done" "$log" || true
    done
}

# The libraries the page runs (web/npm: fflate, which writes and reads its
# ZIP archives; Debian has none that streams in a browser), installed from
# the lockfile, each checked against its integrity, for the web build to
# bundle; again only when the lockfile changed.
page_libraries=build/page-libraries
install_page_libraries() {
    if [ -d "$page_libraries/node_modules" ] && cmp -s web/npm/package-lock.json "$page_libraries/package-lock.json"; then
        return
    fi
    install_npm
    rm -rf "$page_libraries"
    mkdir -p "$page_libraries"
    cp web/npm/package.json web/npm/package-lock.json "$page_libraries/"
    npm ci --prefix "$page_libraries" --no-audit --no-fund --loglevel=error
}

build_web() {  # the page: the core built to WebAssembly with Debian's emscripten
    install_page_libraries
    build web
}

lint() {  # every check runs, so one run lists all that is wrong; then it fails if one did
    local failed=()
    echo "== C++ formatting (clang-format)"
    tools/check_format.sh || failed+=(formatting)
    echo "== includes named from the top of the tree"
    tools/check_includes.sh || failed+=(includes)
    echo "== clang-tidy on the core, the command line and the window"
    tools/tidy.sh build/release || failed+=(clang-tidy)
    echo "== shell, Python and JavaScript lint"
    tools/lint_scripts.sh build/release || failed+=("script lint")
    if [ ${#failed[@]} -ne 0 ]; then
        echo "lint failed: ${failed[*]}" >&2
        exit 1
    fi
}

# axe-core, the accessibility checker the browser tests run in the page
# (test tooling only; Debian does not package it).
install_npm() {
    if ! command -v npm >/dev/null; then  # Debian's nodejs comes without it; NodeSource's has it
        local saved=("${packages[@]}")
        packages=(npm)
        install_missing
        packages=("${saved[@]}")
    fi
}

axe_version=4.14.1
axe_js=build/npm/node_modules/axe-core/axe.min.js
install_axe() {
    if [ -f "$axe_js" ] && grep -q "\"version\": \"$axe_version\"" build/npm/node_modules/axe-core/package.json; then
        return
    fi
    install_npm
    npm install --prefix build/npm --no-save --no-audit --no-fund --loglevel=error "axe-core@$axe_version"
}

# Lighthouse, which scores the page as a phone loads it (test tooling only;
# Debian does not package it); it runs Debian's Chromium.
lighthouse_version=13.8.0
lighthouse_cli=build/npm/node_modules/lighthouse/cli/index.js
install_lighthouse() {
    if [ -f "$lighthouse_cli" ] &&
        grep -q "\"version\": \"$lighthouse_version\"" build/npm/node_modules/lighthouse/package.json; then
        return
    fi
    install_axe  # it brings npm
    npm install --prefix build/npm --no-save --no-audit --no-fund --loglevel=error \
        "axe-core@$axe_version" "lighthouse@$lighthouse_version"
}

web_tests() {  # the module under node and the page in Chromium, against the release build's CLI
    local cli=build/release/cli/tintwright-cli fixtures=build/release/tests/web/make_web_fixtures
    build_web
    echo "== page: cases through the command line and the WebAssembly module"
    node tests/web/cases.js "$cli" "$fixtures" build/web/web/tintwright_node.js web/page/worker.js
    echo "== page: headless Chromium (and WebKitGTK), checked by axe-core"
    install_axe
    TINTWRIGHT_AXE=$PWD/$axe_js /usr/bin/python3 tests/web/browser_test.py build/web/web/site \
        build/web/web/tintwright.html "$cli" "$fixtures"
    echo "== page: Lighthouse as a phone (at least 95 performance, 100 accessibility and best practices)"
    install_lighthouse
    CHROME_PATH=/usr/bin/chromium CI=true /usr/bin/python3 web/tools/lighthouse.py build/web/web/site "$lighthouse_cli"
}

# The faulted and interrupted commands again on tmpfs and on a FUSE bind
# mount, where the machine lets the test mount them; said and skipped where
# it does not.
interrupted_elsewhere() {
    # Every step of every command failed in turn; the other core tests look at
    # folder listings, which FUSE clutters with its own hidden files.
    local faulted_tests='Outputs.*:Restore.*:StagingNames.*'
    local mnt
    mnt=$(mktemp -d)
    if mount -t tmpfs -o size=512m tmpfs "$mnt" 2>/dev/null; then
        echo "-- on tmpfs"
        if ! { TMPDIR=$mnt build/release/tests/core_tests --gtest_brief=1 --gtest_filter="$faulted_tests" &&
            build/release/tests/interrupted_patch build/release/cli/tintwright-cli 45 "$mnt"; }; then
            umount "$mnt"
            exit 1
        fi
        umount "$mnt"
    else
        echo "-- tmpfs cannot be mounted here: skipped"
    fi
    local src
    src=$(mktemp -d)
    if command -v bindfs >/dev/null && bindfs "$src" "$mnt" 2>/dev/null; then
        echo "-- on a FUSE bind mount (bindfs)"
        if ! { TMPDIR=$mnt build/release/tests/core_tests --gtest_brief=1 --gtest_filter="$faulted_tests" &&
            build/release/tests/interrupted_patch build/release/cli/tintwright-cli 45 "$mnt"; }; then
            fusermount -u "$mnt"
            exit 1
        fi
        fusermount -u "$mnt"
    else
        echo "-- a FUSE file system cannot be mounted here: skipped"
    fi
    rmdir "$mnt" "$src"
}

case "${1:-}" in
run)
    install_missing
    # A user's first build does not stop at a warning of a newer compiler; a
    # build folder the tests made stays strict.
    [ -f build/release/CMakeCache.txt ] || cmake --preset release -DTINTWRIGHT_WERROR=OFF >/dev/null
    cmake --build --preset release
    # From the caller's folder: MultiFontInfo.Data, the style backups and the
    # FPA patch are found and written in the current folder, and a file
    # named on the line (./tintwright.sh run phone.smg) is taken from there.
    cd "$caller_dir"
    exec "$repo_dir/build/release/app/tintwright" "${@:2}"
    ;;
test)
    install_missing
    export QT_QPA_PLATFORM=offscreen
    build release
    lint
    ctest --preset release -j"$(nproc)"
    web_tests
    build sanitize
    ctest --preset sanitize -j"$(nproc)"
    fuzz
    echo "== interrupted patches, restores and scripts: no torn, lost or stray file"
    build/release/tests/interrupted_patch build/release/cli/tintwright-cli 90
    interrupted_elsewhere
    echo "== benchmarks (figures only)"
    build/release/bench/bench_patch 5
    build/release/bench/bench_durable_floor build/release/bench/floor_patch build/release/cli/tintwright-cli 3
    build/release/bench/bench_extract_verify build/release/cli/tintwright-cli 9
    build/release/bench/bench_fpa
    build/release/bench/bench_startup
    /usr/bin/python3 web/tools/bench_page.py build/web/web build/release/cli/tintwright-cli \
        build/release/tests/web/make_web_fixtures
    ;;
lint)
    install_missing
    build release  # clang-tidy reads its compile commands and generated sources
    lint
    ;;
web)
    install_missing
    build_web
    echo "One file that opens from disk: $PWD/build/web/web/tintwright.html"
    exec /usr/bin/python3 web/tools/serve.py build/web/web/site "${PORT:-8015}"
    ;;
*)
    echo "usage: $0 run|test|web|lint" >&2
    exit 2
    ;;
esac
