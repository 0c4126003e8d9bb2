#!/usr/bin/env bash
# Starts the real program with no X or Wayland display and no platform chosen: it must start on
# the offscreen platform, say so once on standard error, and keep running past two timer ticks.
# Usage: headless_start.sh <taluvoprint>
set -euo pipefail
program=$(realpath "$1")

work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/out.log" 2>"$work/err.log") &
pid=$!

# Long enough for two timer ticks (3 s apart).
sleep 7
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/err.log")"

said=$(grep -c 'nenhuma tela encontrada' "$work/err.log" || true)
[ "$said" = "1" ] || fail "expected the headless notice once on standard error, got $said: $(cat "$work/err.log")"
echo "started headless and kept running"
