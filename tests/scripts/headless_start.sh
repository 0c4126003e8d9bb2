#!/usr/bin/env bash
# Starts the real program with no X or Wayland display and no platform chosen: it must start on
# the offscreen platform, say so once on standard error, and keep running past two timer ticks.
# Usage: headless_start.sh <taluvoprint>
set -euo pipefail
program=$(realpath "$1")

source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh"

(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" >"$work/out.log" 2>"$work/err.log") &
pids+=($!)

# Long enough for two timer ticks (3 s apart).
sleep 7
kill -0 "${pids[0]}" 2>/dev/null || fail "the program ended: $(cat "$work/err.log")"

said=$(grep -c 'nenhuma tela encontrada' "$work/err.log" || true)
[ "$said" = "1" ] || fail "expected the headless notice once on standard error, got $said: $(cat "$work/err.log")"
echo "started headless and kept running"
