#!/usr/bin/env bash
# Fails, naming each place, if a C++ file includes by a path that climbs out
# of its folder ("../"): such an include finds its file beside the source
# whatever the layer's view holds, so it would step round the wall between
# the layers (cmake/layers.cmake) unseen. Every include names its file from
# the top of the tree ("fileio/paths.h").
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t climbing < <(tools/cxx_files.sh | xargs -r grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./|.*/\.\./)' || true)
if [ ${#climbing[@]} -ne 0 ]; then
    echo "an include that climbs out of its folder (name the file from the top of the tree):"
    printf '  %s\n' "${climbing[@]}"
    exit 1
fi
echo "no include climbs out of its folder"
