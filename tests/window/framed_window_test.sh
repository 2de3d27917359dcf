#!/usr/bin/env bash
# The window on an X desktop with a window manager that frames it: the frame,
# title bar included, is centred on the screen. Qt learns the frame's size
# only after the window is up, so this cannot be seen on the offscreen
# platform.
#   framed_window_test.sh TINTWRIGHT
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
pids=()
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

width=1280 height=800
# Xvfb picks a free display and writes its number once it takes clients.
mkfifo "$work/display"
exec 3<>"$work/display"
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 -u 3 display || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
HOME=$work openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 600); do  # up to a minute on a loaded machine
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "the window manager did not start"

(cd "$work" && exec "$program") >"$work/program.log" 2>&1 &
pids+=($!)
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tintwright - By Larkmoor$' | head -n1) ||
    fail "the window did not appear: $(cat "$work/program.log")"

# The frame: the window's place on the screen widened by the extents the
# window manager reports. The window settles once it has been centred again.
frame() {
    local info x y w h left right top bottom
    info=$(xwininfo -id "$window")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    w=$(sed -n 's/^ *Width: *//p' <<<"$info")
    h=$(sed -n 's/^ *Height: *//p' <<<"$info")
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom)) $top"
}
offset=
for _ in $(seq 50); do
    read -r x y w h top < <(frame)
    dx=$((2 * x + w - width)) dy=$((2 * y + h - height))  # twice the distance between the centres
    offset="frame ${w}x$h at $x,$y (title bar $top px): its centre is $((dx / 2)),$((dy / 2)) px off"
    if [ "$top" -gt 0 ] && [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]; then
        echo "centred with its frame: $offset"
        exit 0
    fi
    sleep 0.1
done
fail "the window is not centred: $offset"
