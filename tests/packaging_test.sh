#!/usr/bin/env bash
# The desktop files validate, the install puts everything in its place, and
# the .deb carries both programs and runs.
#   packaging_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

desktop-file-validate "$source_dir/packaging/org.larkmoor.Tintwright.desktop"
appstreamcli validate --no-net "$source_dir/packaging/org.larkmoor.Tintwright.metainfo.xml" >/dev/null

DESTDIR="$work/root" cmake --install "$build_dir" --prefix /usr >/dev/null
for f in usr/bin/tintwright usr/bin/tintwright-cli \
         usr/share/applications/org.larkmoor.Tintwright.desktop \
         usr/share/metainfo/org.larkmoor.Tintwright.metainfo.xml \
         usr/share/icons/hicolor/64x64/apps/org.larkmoor.Tintwright.png; do
    [ -f "$work/root/$f" ] || { echo "not installed: $f"; exit 1; }
done

(cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/*.deb)
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || { echo "the package does not depend on Qt"; exit 1; }
dpkg-deb -x "$deb" "$work/unpacked"
"$work/unpacked/usr/bin/tintwright-cli" --version
if ldd "$work/unpacked/usr/bin/tintwright" | grep -q "not found"; then
    echo "the window's libraries are missing"
    exit 1
fi
echo "packaging ok: $(basename "$deb")"
