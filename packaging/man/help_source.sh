#!/bin/sh
# What help2man reads as a program's --help and --version, so that each page
# is made from the program's own words.
#   help_source.sh cli CLI_HELP_SCRIPT CLI --help|--version
#   help_source.sh window WINDOW VERSION --help|--version
set -eu
kind=$1
shift
case $kind in
cli)
    script=$1 cli=$2 option=$3
    if [ "$option" = --version ]; then exec "$cli" --version; fi
    exec sh "$script" man "$cli"
    ;;
window)
    window=$1 version=$2 option=$3
    # --help and --version need no display; the time limit and the check for
    # a usage line guard against a window that would start instead of
    # answering, which then gets a page from its usage line alone.
    if out=$(QT_QPA_PLATFORM=offscreen timeout 20 "$window" "$option" 2>/dev/null) &&
        { [ "$option" = --version ] || printf '%s\n' "$out" | grep -q '^Usage:'; }; then
        printf '%s\n' "$out"
    elif [ "$option" = --version ]; then
        echo "tintwright $version"
    else
        echo "tintwright: the window answered no --help; the page shows its usage alone" >&2
        echo "Usage: tintwright [FILE]"
        echo "Replace the colour styles of a phone's CG15 firmware file."
    fi
    ;;
esac
