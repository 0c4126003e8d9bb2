#!/usr/bin/env bash
# Starts the real program under Xvfb and saves a screenshot of its main window. Xvfb has no
# system tray, so the program shows its window at start instead of hiding in the tray.
# Checks that the window has the main window's caption and client size and is not blank.
# Usage: window_screenshot.sh <taluvoprint> <screenshot.png>
set -euo pipefail
program=$(realpath "$1")
out=$2
convert=/usr/bin/convert # ImageMagick's own, whatever else is first on the path

source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh"

# Xvfb picks a free display itself and writes its number to the file.
# -noreset: the server would reset when its last client leaves (the check below), and a client
# connecting during that reset is refused.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
# The program may only start once the server answers: an X client that finds no server aborts.
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
xwininfo -root >/dev/null 2>&1 ||
    fail "Xvfb on $DISPLAY does not answer (running: $(kill -0 "${pids[0]}" 2>/dev/null && echo yes || echo no)): $(cat "$work/xvfb.log")"

mkdir "$work/run"
(cd "$work/run" && exec env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1) &
pids+=($!)

window=""
for _ in $(seq 150); do
    window=$(xwininfo -root -tree 2>/dev/null | grep -F '"TaluvoPrint - Vers' | awk '{print $1}' | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "the main window did not show; program output: $(cat "$work/program.log")
Xvfb on $DISPLAY (running: $(kill -0 "${pids[0]}" 2>/dev/null && echo yes || echo no)): $(cat "$work/xvfb.log")"

geometry=$(xwininfo -id "$window")
echo "$geometry" | grep -q 'Width: 1224' || fail "window width: $geometry"
echo "$geometry" | grep -q 'Height: 716' || fail "window height: $geometry"

# Wait until the window has painted: a blank window has a handful of colours at most.
colours=0
for _ in $(seq 50); do
    sleep 0.2
    xwd -id "$window" -silent >"$work/window.xwd" || continue
    "$convert" "xwd:$work/window.xwd" "png:$work/window.png"
    colours=$("$convert" "$work/window.png" -format '%k' info:)
    [ "$colours" -gt 200 ] && break
done
[ "$colours" -gt 200 ] || fail "the window looks blank ($colours colours)"
size=$("$convert" "$work/window.png" -format '%wx%h' info:)
[ "$size" = "1224x716" ] || fail "screenshot size $size"

cp "$work/window.png" "$out"
kill -0 "${pids[1]}" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
echo "saved $out ($size, $colours colours)"
