#!/usr/bin/env bash
# The README's run command as a new user meets it: in a fresh clone of the repository's
# committed HEAD, on a machine whose CUPS scheduler is stopped and has no printer, with no
# display, scripts/run must build, start the scheduler, add the three demo queues and bring the
# program up. The machine is stood in for by a sandbox (cups_sandbox.sh) whose scheduler is a
# throwaway one. The program is ended once it is up.
# Usage: run_command_from_clone.sh <repository>
# Exits 77 where the sandbox cannot be made here (not root, no usable unshare).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }
# Room for a full build of the program on a busy 2-core machine.
limit="${RUN_COMMAND_TIMEOUT:-1800}"

if [ "${1:-}" != "--inside" ]; then
  repo="$(cd "${1:?repository}" && pwd)"
  if ! why="$("$here/cups_sandbox.sh" --check)"; then
    echo "SKIPPED: $why"
    exit 77
  fi
  head="$(git -C "$repo" rev-parse HEAD 2>&1)" || fail "cannot read the HEAD of $repo: $head"
  # The clone compiles through the machine's compiler cache where there is one, not through one
  # in the new user's empty home: the same build, from what earlier builds compiled.
  root="$repo"
  source "$here/../../scripts/compiler-cache.sh"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  git clone --quiet "$repo" "$work/clone"
  [ "$(git -C "$work/clone" rev-parse HEAD)" = "$head" ] || fail "the clone is not at $head"
  mkdir "$work/home" "$work/run"
  "$here/cups_sandbox.sh" "$here/run_command_from_clone.sh" --inside "$work"
  exit 0
fi

work="$2"
# lpstat's words in the user's language would not match.
lpstat() { env -u LANGUAGE LC_ALL=C LC_MESSAGES=C LANG=C lpstat "$@"; }
program="$work/clone/build/bin/taluvoprint"
log="$work/run.log"

[ "$(lpstat -r 2>/dev/null)" = "scheduler is not running" ] ||
  fail "the sandbox's scheduler should be stopped before the run command"
# CUPS's own sub-folders (certs, for one) stay as the package made them; a socket or a file
# would be a scheduler's.
left="$(find /run/cups -mindepth 1 ! -type d 2>/dev/null)" || true
[ -z "$left" ] || fail "the sandbox's /run/cups holds a scheduler's files: $left"
[ ! -e /etc/cups/printers.conf ] || fail "the sandbox has the machine's printers"

# As a new user: own home, the default scheduler, no display and no platform chosen.
(
  cd "$work/run"
  exec env -u CUPS_SERVER -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR \
    HOME="$work/home" QT_LOGGING_RULES="taluvo.start.debug=true" "$work/clone/scripts/run"
) >"$log" 2>&1 &
pid=$!

start=$SECONDS
until grep -qx 'taluvo.start: ready' "$log"; do
  kill -0 "$pid" 2>/dev/null || fail "the run command ended before the program was up:
$(tail -n 40 "$log")"
  [ $((SECONDS - start)) -lt "$limit" ] || fail "the program was not up after ${limit}s:
$(tail -n 40 "$log")"
  sleep 1
done
echo "the program was up $((SECONDS - start))s after the run command started"

# scripts/run ends in the program itself, built in the clone.
[ "$(readlink "/proc/$pid/exe")" = "$program" ] ||
  fail "the run command's process is $(readlink "/proc/$pid/exe"), not $program"
grep -q 'nenhuma tela encontrada' "$log" || fail "no headless notice: $(cat "$log")"
# Past its first timer tick (3 s) the program must still run.
sleep 4
kill -0 "$pid" 2>/dev/null || fail "the program ended after it was up: $(tail -n 40 "$log")"

[ "$(lpstat -r)" = "scheduler is running" ] || fail "the scheduler is not running"
queues="$(lpstat -e | sort | tr '\n' ' ')"
[ "$queues" = "Taluvo_Demo_A4 Taluvo_Demo_Envios Taluvo_Demo_Full " ] ||
  fail "CUPS lists \"$queues\" instead of the three demo queues"
for queue in Taluvo_Demo_A4 Taluvo_Demo_Envios Taluvo_Demo_Full; do
  state="$(lpstat -p "$queue") $(lpstat -a "$queue")"
  [[ "$state" == *enabled* && "$state" == *"$queue accepting requests"* ]] || fail "$queue is not ready for jobs: $state"
done
echo "CUPS lists $queues"

kill "$pid"
wait "$pid" 2>/dev/null || true # it ends by the signal
echo "the program was ended"
