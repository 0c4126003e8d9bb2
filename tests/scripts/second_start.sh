#!/usr/bin/env bash
# Starts the real program (headless) side by side: a second start from the same working folder
# must bring the running copy's window up and end at once with status 0, before any cycle; one
# that cannot reach the running copy (another user's, with its own temporary folder, or a copy
# that is stopped) must say so and end with status 1, without running; a start from another
# folder runs; after a copy was killed, its lock must not block the next one.
# Usage: second_start.sh <taluvoprint>
set -euo pipefail
program=$(realpath "$1")

source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh"
# The copies' sockets go to their TMPDIR; a user of their own has a TMPDIR of their own.
mkdir "$work/loja" "$work/outra" "$work/tmp" "$work/tmp-other-user"

launch() { # folder name [bound [tmpdir]]: runs a copy with the debug lines of its start, in place of this shell
    cd "$work/$1"
    exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="taluvo.start.debug=true" \
        TMPDIR="${4:-$work/tmp}" ${3:+timeout "$3"} "$program" >"$work/$2.out" 2>"$work/$2.err"
}
start() { # folder name: in the background, until it is up
    (launch "$1" "$2") &
    pids+=($!)
    for _ in $(seq 200); do grep -qx 'taluvo.start: ready' "$work/$2.err" 2>/dev/null && return; sleep 0.1; done
    fail "$2 did not start: $(cat "$work/$2.err")"
}
saw() { # name text: waits for the text in the copy's standard error
    for _ in $(seq 50); do grep -qF "$2" "$work/$1.err" && return 0; sleep 0.1; done
    return 1
}
second_start() { # folder name running: a start that must end at once and raise the running copy
    local status=0
    (launch "$1" "$2" 20) || status=$?
    [ "$status" = 0 ] || fail "$2 ended with $status (124: it kept running): $(cat "$work/$2.err")"
    grep -q 'já está aberto nesta pasta' "$work/$2.err" || fail "$2 said: $(cat "$work/$2.err")"
    ! grep -qx 'taluvo.start: ready' "$work/$2.err" || fail "$2 built its window"
    saw "$3" 'bringing the window up' || fail "$3 was not asked to bring its window up: $(cat "$work/$3.err")"
}

not_reached() { # folder name [tmpdir]: a start that cannot reach the running copy must say so and end
    local status=0
    (launch "$1" "$2" 20 "${3:-}") || status=$?
    [ "$status" = 1 ] || fail "$2 ended with $status (124: it kept running): $(cat "$work/$2.err")"
    grep -q 'já está aberto nesta pasta, mas não respondeu' "$work/$2.err" || fail "$2 said: $(cat "$work/$2.err")"
    ! grep -q 'trazida à frente' "$work/$2.err" || fail "$2 claimed it brought the window up"
    ! grep -qx 'taluvo.start: ready' "$work/$2.err" || fail "$2 built its window"
}

start loja first
[ -e "$work/loja/taluvoprint.lock" ] || fail "no lock beside the settings in the working folder"
second_start loja second first
not_reached loja other-user "$work/tmp-other-user"
kill -STOP "${pids[0]}" # as a copy stuck in a long step
not_reached loja while-stopped
kill -CONT "${pids[0]}"

start outra other
sleep 4 # past a timer tick
kill -0 "${pids[0]}" && kill -0 "${pids[1]}" || fail "copies in two folders must both run"

kill -KILL "${pids[0]}"
wait "${pids[0]}" 2>/dev/null || true
start loja after-crash
sleep 1
kill -0 "${pids[2]}" || fail "the copy after the crash ended: $(cat "$work/after-crash.err")"
second_start loja again after-crash
echo "one copy per folder: second start raised the first and ended; unreachable copies told; other folder ran; crash lock freed"
