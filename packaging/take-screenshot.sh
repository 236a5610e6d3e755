#!/usr/bin/env bash
# Takes packaging/screenshot.png: the real window of a built ravelox, framed by
# openbox on a virtual X server, cut out of the screen by ImageMagick.
# usage: packaging/take-screenshot.sh path/to/bin/ravelox
set -euo pipefail

program=$(realpath "${1:?usage: $0 path/to/bin/ravelox}")
here=$(cd "$(dirname "$0")" && pwd)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

openbox &
pids+=($!)
sleep 1
QT_QPA_PLATFORM=xcb "$program" &
pids+=($!)

window=$(timeout 10 xdotool search --sync --onlyvisible --name 'Ravelox' | head -n 1)
xdotool mousemove 700 550
sleep 1

# The frame is the window's ancestor that sits directly on the root window.
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
frame=$window
while :; do
    parent=$(xwininfo -tree -id "$frame" | awk '/Parent window id:/ {print $4}')
    [ "$parent" = "$root" ] && break
    frame=$parent
done
geometry() { xwininfo -id "$frame" | awk -v key="$1" '$0 ~ key {print $NF}'; }
x=$(geometry 'Absolute upper-left X:')
y=$(geometry 'Absolute upper-left Y:')
w=$(geometry 'Width:')
h=$(geometry 'Height:')

# 8-bit RGB without the time stamps, so the same window gives the same file.
import -silent -window root -crop "${w}x${h}+${x}+${y}" +repage -strip \
    -define png:exclude-chunks=date,time "PNG24:$here/screenshot.png"
echo "wrote $here/screenshot.png (${w}x${h})"
