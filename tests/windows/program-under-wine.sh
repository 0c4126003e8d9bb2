#!/usr/bin/env bash
# The real taluvoprint.exe under Wine, for what only Windows does at the program's edges: a second
# start in the same folder handing over through the named pipe, --desktop-start settling in
# %LOCALAPPDATA%\taluvoprint, a file another Windows program holds open for writing waiting for a
# later cycle; a session's end cancelled and then carried out; the window at the system's scale
# on screens of three sizes; then the installer: silent install (starting with Windows as the
# program's own setting does), the installed program starting with the windows platform under
# Xvfb, copies started from other folders ended by the installer or, one out of reach, stopping
# it before any change, started from its Start-menu shortcut printing an A4 document, installed
# again over that running copy, silent uninstall ending it and leaving the user's settings.
#
#   tests/windows/program-under-wine.sh <Windows build folder> <Qt/libzint prefix> <dist folder>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine-env.sh" "$1" "$2"
dist="$(realpath "$3")"
bin="$winbuild/bin"

work="$(mktemp -d "$winbuild/program-under-wine.XXXXXX")"
pids=()
cups="$work/cups"
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  "$here/../cups/private-cups.sh" stop "$cups" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "   $*"; }

wine_ready
# Printers for the program's checks: the queues of a private scheduler, which Wine lists as
# Windows printers.
"$here/../cups/private-cups.sh" start "$cups" >/dev/null
for queue in Envios Full A4; do "$here/../cups/private-cups.sh" add "$cups" "$queue" 300 2>/dev/null; done
export CUPS_SERVER="$cups/cups.sock"

user_data="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local"
mkdir -p "$work/programa"
cp "$bin/taluvoprint.exe" "$work/programa/"
for name in sumatra.exe gswin64c.exe spool.exe; do cp "$bin/fake_program.exe" "$work/programa/$name"; done
export FAKE_PROGRAM_LOG="$(windows_path "$work/calls.jsonl")"

launch() { # folder name [arguments...]: one copy, its start's debug lines in name.err
  local folder="$1" name="$2"
  shift 2
  cd "$folder"
  exec env WINEQT_LOGGING_RULES="taluvo.start.debug=true" wine "$work/programa/taluvoprint.exe" "$@" \
    >"$work/$name.out" 2>"$work/$name.err"
}
start() { # folder name [arguments...]: in the background, until it is up
  (launch "$@") &
  pids+=($!)
  for _ in $(seq 300); do grep -q 'taluvo.start: ready' "$work/$2.err" 2>/dev/null && return; sleep 0.1; done
  fail "$2 did not start: $(cat "$work/$2.err")"
}
second_start() { # folder name running [arguments...]: must hand over and end at once with 0
  local folder="$1" name="$2" first="$3" status=0
  shift 3
  (launch "$folder" "$name" "$@") &
  local pid=$!
  for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && fail "$name kept running: $(cat "$work/$name.err")"
  wait $pid || status=$?
  [ "$status" = 0 ] || fail "$name ended with $status: $(cat "$work/$name.err")"
  grep -q 'já está aberto nesta pasta' "$work/$name.err" || fail "$name said: $(cat "$work/$name.err")"
  grep -q 'taluvo.start: ready' "$work/$name.err" && fail "$name built its window"
  for _ in $(seq 50); do grep -q 'bringing the window up' "$work/$first.err" && return 0; sleep 0.1; done
  fail "$first was not asked to bring its window up: $(cat "$work/$first.err")"
}
stop_all() {
  wine taskkill /f /im taluvoprint.exe >/dev/null 2>&1 || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait "${pids[@]}" 2>/dev/null || true
  pids=()
}

echo "-- second start in the same folder, through the named pipe"
mkdir -p "$work/loja" "$work/outra"
start "$work/loja" first
second_start "$work/loja" second first
start "$work/outra" other
kill -0 "${pids[0]}" || fail "the first copy ended"
stop_all
step "the second start handed over and ended with 0; a copy in another folder ran beside it"
# The copies were killed, as in a crash, and their locks stay; after a restart (a new Wine
# session here) process numbers are handed out again from the same low ones.
wineserver -k 2>/dev/null || true
start "$work/loja" after-restart
second_start "$work/loja" after-restart-second after-restart
stop_all
step "after a crash and a restart, the next start in that folder ran, and a second one handed over"

echo "-- --desktop-start settles in %LOCALAPPDATA%\\taluvoprint"
rm -rf "$user_data/taluvoprint"
start "$work/loja" desktop --desktop-start
[ -d "$user_data/taluvoprint" ] || fail "no $user_data/taluvoprint"
# A start with the switch from anywhere else finds the copy running in that same folder.
second_start "$work/outra" desktop-again desktop --desktop-start
stop_all
step "made $user_data/taluvoprint; a second --desktop-start from another folder handed over to it"

echo "-- a file another Windows program holds open for writing waits"
src="$work/origem"
mkdir -p "$src" "$work/destino" "$work/settings"
printf 'ALM\r\nAB-12\r\nProduto 1\r\nSKU-1\r\nCor 1\r\n' >"$src/aberto.alm"
printf 'ALM\r\nCD-34\r\nProduto 2\r\nSKU-2\r\nCor 2\r\n' >"$src/livre.alm"
touch -d '-1 minute' "$src/aberto.alm" "$src/livre.alm" # long settled, as far as times go
printf 'gswin64c.exe\r\nEtiqueta + Danfe Simplificado\r\nEnvios\r\nFull\r\nA4\r\n%s\r\n%s\r\n1\r\n*boleto*\r\n' \
  "$(windows_path "$src")" "$(windows_path "$work/destino")" >"$work/settings/taluvoprint.cfg"
wine "$bin/hold_open.exe" "$(windows_path "$src/aberto.alm")" 25 >"$work/holder.out" 2>&1 &
holder=$!
pids+=($holder)
for _ in $(seq 100); do grep -qs open "$work/holder.out" && break; sleep 0.1; done
grep -q open "$work/holder.out" || fail "hold_open did not open the file"
start "$work/settings" held
for _ in $(seq 150); do ls "$src" | grep -q '^livre_processado' && break; sleep 0.1; done
ls "$src" | grep -q '^livre_processado' || fail "the free file was not handled: $(ls "$src"); $(cat "$work/held.err")"
sleep 4 # a cycle more
[ -f "$src/aberto.alm" ] || fail "the file held open was handled: $(ls "$src")"
wait $holder || true
for _ in $(seq 200); do ls "$src" | grep -q '^aberto_processado' && break; sleep 0.1; done
ls "$src" | grep -q '^aberto_processado' || fail "the file was not handled once let go: $(ls "$src")"
stop_all
step "held open: left for later cycles while the free one was printed; handled once closed"

echo "-- a Windows session's end, cancelled and then carried out"
# The windows platform under Xvfb, as the session's messages reach only real windows:
# tests/windows/session_end.exe asks the program's windows whether the session may end, then
# tells them it was cancelled; the program must work on. Then it tells them the session ends.
sess="$work/sessao"
mkdir -p "$sess/a4" "$sess/destino"
printf 'gswin64c.exe\r\nEtiqueta + Danfe Simplificado\r\nEnvios\r\nFull\r\nA4\r\n%s\r\n%s\r\n1\r\n*boleto*\r\n' \
  "$(windows_path "$sess/a4")" "$(windows_path "$sess/destino")" >"$sess/taluvoprint.cfg"
rm -f "$work/calls.jsonl"
cat >"$work/session.sh" <<'SCRIPT'
sess="$1" program="$2" ender="$3" calls="$4"
cd "$sess"
env -u WINEQT_QPA_PLATFORM WINEQT_LOGGING_RULES="taluvo.start.debug=true;taluvo.session.debug=true" \
  wine "$program" >"$sess/run.err" 2>&1 &
running=$!
for _ in $(seq 600); do grep -q "taluvo.start: ready" "$sess/run.err" && break; sleep 0.1; done
grep -q "taluvo.start: ready" "$sess/run.err" || { echo "it did not start: $(cat "$sess/run.err")"; exit 1; }
pid="$(head -n 1 "$sess/taluvoprint.lock" | tr -d '\r')"
wine "$ender" "$pid" cancel >"$sess/cancel.out" 2>&1 || { echo "cancel: $(cat "$sess/cancel.out")"; exit 1; }
grep -q "query: yes" "$sess/cancel.out" || { echo "cancel: $(cat "$sess/cancel.out")"; exit 1; }
grep -q "was cancelled: working on" "$sess/run.err" || { echo "the cancel was not heard: $(cat "$sess/run.err")"; exit 1; }
kill -0 $running 2>/dev/null || { echo "it ended although the end was cancelled"; exit 1; }
printf '%%PDF-1.4 boleto\n' >"$sess/a4/boleto.pdf"
for _ in $(seq 300); do grep -q 'boleto\.processado' "$calls" 2>/dev/null && break; sleep 0.1; done
grep -q 'boleto\.processado' "$calls" || { echo "nothing printed after the cancelled end: $(ls "$sess/a4")"; exit 1; }
wine "$ender" "$pid" end >"$sess/end.out" 2>&1 || { echo "end: $(cat "$sess/end.out")"; exit 1; }
for _ in $(seq 150); do kill -0 $running 2>/dev/null || break; sleep 0.1; done
kill -0 $running 2>/dev/null && { echo "still running after the session ended"; exit 1; }
wait $running || { echo "it ended with $?: $(cat "$sess/run.err")"; exit 1; }
SCRIPT
wineserver -k 2>/dev/null || true
outcome="$(timeout 180 "${xvfb_run[@]}" -s "-screen 0 1280x1024x24 -noreset" bash "$work/session.sh" "$sess" \
  "$work/programa/taluvoprint.exe" "$bin/session_end.exe" "$work/calls.jsonl" 2>&1)" ||
  fail "the session's end: $outcome"
wineserver -k 2>/dev/null || true
step "asked whether the session may end, then told it was cancelled, it printed the next document; told the session ends, it ended with 0"

echo "-- the window at the system's scale, whole on the screen"
# The windows platform under Xvfb at Windows' resolution for each scaling (LogPixels 96, 120, 144
# and 192: 100, 125, 150 and 200 %) on screens of 1366 x 768, 1920 x 1080 and 3840 x 2160; the
# cases that matter most first. TALUVO_WINDOW_SCALES picks some ("144@1920x1080 96@1366x768").
# The pictures stay in the build folder, named by dpi and screen size.
scales="${TALUVO_WINDOW_SCALES:-144@1920x1080 96@1366x768 192@3840x2160 120@1366x768 144@1366x768 192@1920x1080 96@1920x1080 120@1920x1080 96@3840x2160 120@3840x2160 144@3840x2160 192@1366x768}"
pictures="$winbuild/window-pictures"
mkdir -p "$pictures"
for scale in $scales; do
  dpi="${scale%@*}" size="${scale#*@}"
  started_at=$SECONDS
  wineserver -k 2>/dev/null || true
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
  outcome="$(cd "$winbuild" && TALUVO_WINDOW_PICTURE="$(windows_path "$pictures/window-$dpi-$size.png")" timeout 180 \
    "${xvfb_run[@]}" -s "-screen 0 ${size}x24 -noreset" env WINEQT_QPA_PLATFORM=windows wine bin/app_tests.exe \
    --gtest_brief=1 --gtest_filter=WindowLayout.EveryCaptionFitsItsBoxAtTheScreensResolution 2>&1)" ||
    fail "the window at LogPixels $dpi on $size: $outcome"
  grep -q "drawn by the windows platform" <<<"$outcome" || fail "not drawn by the windows platform: $outcome"
  step "LogPixels $dpi on $size: $(grep -o 'drawn by .*' <<<"$outcome" | sed 's/drawn by the windows platform //') ($((SECONDS - started_at)) s)"
done
# The real program, as a seller starts it the first time (no settings: its window shows), at
# 150 % on 1920 x 1080: its window is drawn larger than the layout's pixels and lies whole on
# the screen.
cat >"$work/shown.sh" <<'SCRIPT'
folder="$1" program="$2" picture="$3"
cd "$folder"
env -u WINEQT_QPA_PLATFORM wine "$program" >"$folder/run.err" 2>&1 &
running=$!
window=""
for _ in $(seq 300); do
  window=$(xwininfo -root -tree 2>/dev/null | grep -F '"TaluvoPrint - Vers' | awk '{print $1}' | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the window did not show: $(cat "$folder/run.err")"; exit 1; }
sleep 3 # painted
xwininfo -id "$window"
xwd -root -silent >"$folder/screen.xwd" && /usr/bin/convert "xwd:$folder/screen.xwd" "png:$picture"
kill $running
SCRIPT
wineserver -k 2>/dev/null || true
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w
mkdir -p "$work/primeira"
shown="$(timeout 180 "${xvfb_run[@]}" -s "-screen 0 1920x1080x24 -noreset" bash "$work/shown.sh" "$work/primeira" \
  "$work/programa/taluvoprint.exe" "$pictures/program-144-1920x1080.png" 2>&1)" || fail "the program's window: $shown"
read -r x y width height < <(awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
  /^ *Width/ {w=$2} /^ *Height/ {h=$2} END {print x, y, w, h}' <<<"$shown")
[ "$width" -gt 1600 ] && [ "$height" -gt 940 ] || fail "the window at 150 % is $width x $height: not scaled"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1920 ] && [ $((y + height)) -le 1080 ] ||
  fail "the window at $x,$y $width x $height is not whole on the 1920 x 1080 screen"
step "the real program at 150 % on 1920 x 1080: its window $width x $height at $x,$y: $pictures/program-144-1920x1080.png"
wineserver -k 2>/dev/null || true
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
wineserver -w
step "every caption fits, the frame inside the work area, texts at the scale: $pictures/window-<dpi>-<size>{,-ajuda,-tela}.png"

echo "-- installer"
setup="$(ls "$dist"/taluvoprint-*-setup.exe | head -n 1)"
[ -f "$setup" ] || fail "no installer in $dist"
installed="$WINEPREFIX/drive_c/Program Files/Taluvo Print"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Taluvo Print"
wine "$setup" /S
wineserver -w
[ -f "$installed/taluvoprint.exe" ] && [ -f "$installed/platforms/qwindows.dll" ] || fail "not installed: $(ls "$installed" 2>&1)"
[ -f "$menu/Taluvo Print.lnk" ] || fail "no Start-menu shortcut in $menu"
# "Iniciar com o Windows", ticked by default: the value the program's "Iniciar com o sistema"
# writes and reads (RunKeyAutostart), started as the Start-menu shortcut starts it.
run_value="$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v TaluvoPrint 2>/dev/null | tr -d '\r')"
grep -Fq 'TaluvoPrint    REG_SZ    "C:\Program Files\Taluvo Print\taluvoprint.exe" --desktop-start' <<<"$run_value" ||
  fail "the installer's start with Windows: $run_value"
# The windows platform, under Xvfb, with nothing but what was installed: no DLL or plugin of the
# prefix (Wine's display stays with the session that opened it, hence a session of its own).
# Copies started from the installation folder in other working folders, as the seller's copy is
# to an installer elevated as an administrator: the installer's own start does not lead to
# them through the pipe. One without a window to ask (out of reach, as in another user's
# session) stops the installer before anything changes; one with windows is ended.
cat >"$work/elsewhere.sh" <<'SCRIPT'
work="$1" setup="$2" installed="$3"
program='C:\Program Files\Taluvo Print\taluvoprint.exe'
say() { echo "$*"; exit 1; }
up() { # name: until its start says ready
  for _ in $(seq 600); do grep -q "taluvo.start: ready" "$work/$1.err" && return; sleep 0.1; done
  say "$1 did not start: $(cat "$work/$1.err")"
}
mkdir -p "$work/outra" "$work/longe"
(cd "$work/outra" && exec env -u WINEQT_QPA_PLATFORM -u WINEQT_PLUGIN_PATH -u WINEPATH \
  WINEQT_LOGGING_RULES="taluvo.start.debug=true" wine "$program" >"$work/windowed.err" 2>&1) &
windowed=$!
up windowed
(cd "$work/longe" && exec env -u WINEPATH WINEQT_LOGGING_RULES="taluvo.start.debug=true" \
  wine "$program" >"$work/unreachable.err" 2>&1) &
unreachable=$!
up unreachable
printf 'obsoleto\r\n' >"$installed/obsoleto.dll"
printf 'obsoleto.dll\r\n' >>"$installed/taluvoprint.files"
status=0
(cd "$work" && env -u WINEPATH timeout 120 wine "$setup" /S) || status=$?
[ "$status" = 2 ] || say "the installer with a copy out of reach ended with $status"
[ -e "$installed/obsoleto.dll" ] || say "the installer changed files with a copy out of reach running"
kill -0 $windowed 2>/dev/null || say "the copy with windows was ended although another was out of reach"
wine taskkill /f /pid "$(head -n 1 "$work/longe/taluvoprint.lock" | tr -d '\r')" >/dev/null 2>&1
wait $unreachable
status=0
(cd "$work" && env -u WINEPATH timeout 120 wine "$setup" /S /EXECUTAR=0) || status=$?
[ "$status" = 0 ] || say "the installer over a copy started elsewhere ended with $status: $(cat "$work/windowed.err")"
[ -e "$installed/obsoleto.dll" ] && say "the installer did not replace the files"
for _ in $(seq 100); do kill -0 $windowed 2>/dev/null || break; sleep 0.1; done
kill -0 $windowed 2>/dev/null && say "the copy started elsewhere still runs"
wait $windowed || say "the copy started elsewhere ended with $? (not asked, killed?)"
wineserver -k
SCRIPT
wineserver -k 2>/dev/null || true
outcome="$(timeout 300 "${xvfb_run[@]}" -s "-screen 0 1280x1024x24 -noreset" bash "$work/elsewhere.sh" "$work" "$setup" "$installed" 2>&1)" ||
  fail "copies started elsewhere: $outcome"
wineserver -k 2>/dev/null || true
step "the installed program started with its own qwindows.dll and DLLs under Xvfb, from another folder"
step "a copy started elsewhere with no window to ask: exit 2, nothing changed; with windows: ended, files replaced"
# The user's settings, as an earlier version left them; the SumatraPDF stand-in where its own
# installer puts it for one user, %LOCALAPPDATA%\SumatraPDF, and nothing on the search path.
rm -rf "$user_data/taluvoprint" "$user_data/SumatraPDF"
mkdir -p "$user_data/taluvoprint" "$work/a4" "$user_data/SumatraPDF"
cp "$bin/fake_program.exe" "$user_data/SumatraPDF/SumatraPDF.exe"
for dll in Qt6Core.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do cp "$winprefix_qt/bin/$dll" "$user_data/SumatraPDF/"; done
printf '%%PDF-1.4 boleto\n' >"$work/a4/boleto.pdf"
printf 'gswin64c.exe\r\nEtiqueta + Danfe Simplificado\r\nEnvios\r\nFull\r\nA4\r\n%s\r\n%s\r\n1\r\n*boleto*\r\n' \
  "$(windows_path "$work/a4")" "$(windows_path "$work/destino")" >"$user_data/taluvoprint/taluvoprint.cfg"
rm -f "$work/calls.jsonl"
# Only the installed DLLs: no WINEPATH (the stand-in brings its own); the offscreen platform
# from the prefix's plugins.
(cd "$work" && env -u WINEPATH wine start /unix "$menu/Taluvo Print.lnk") &
pids+=($!)
# The document is renamed first and then printed under its new name: wait for the print too.
printed='"SumatraPDF.exe","-print-to","A4","-silent","Z:[^"]*boleto\.processado'
for _ in $(seq 300); do grep -q "$printed" "$work/calls.jsonl" 2>/dev/null && break; sleep 0.1; done
ls "$work/a4" | grep -q '^boleto\.processado' || fail "the installed program did not take the A4 document: $(ls "$work/a4")"
grep -q "$printed" "$work/calls.jsonl" || fail "SumatraPDF.exe was called so: $(cat "$work/calls.jsonl" 2>&1)"
step "installed silently, started from the Start menu and printed the A4 document through SumatraPDF in %LOCALAPPDATA%"

# Installed again over the running copy, as an update: a file the older version listed that
# this one no longer has goes; the copy ends, and one copy of the new files runs and prints.
copies() { prefix_pgrep 'Taluvo Print.taluvoprint\.exe' | sort; }
running="$(copies)"
[ "$(echo "$running" | grep -c .)" = 1 ] || fail "not one installed copy running: $running"
printf 'obsoleto\r\n' >"$installed/obsoleto.dll"
printf 'obsoleto.dll\r\n' >>"$installed/taluvoprint.files"

# A copy that does not answer (stopped here) would be left running files half replaced: the
# installer changes nothing and ends with 2.
program_stamp="$(stat -c %Y "$installed/taluvoprint.exe")"
kill -STOP "$running"
setup_status=0
(cd "$work" && env -u WINEPATH timeout 120 wine "$setup" /S) || setup_status=$?
kill -CONT "$running"
[ "$setup_status" = 2 ] || fail "the installer over a copy that did not answer ended with $setup_status"
[ -e "$installed/obsoleto.dll" ] && [ "$(stat -c %Y "$installed/taluvoprint.exe")" = "$program_stamp" ] ||
  fail "the installer changed the files of a copy that did not end"
sleep 2 # the request it took while stopped is left unanswered
kill -0 "$running" 2>/dev/null || fail "the copy ended after the installer gave up on it"
step "over a copy that did not answer: exit 2, nothing changed, the copy still running"

setup_status=0
(cd "$work" && env -u WINEPATH timeout 120 wine "$setup" /S) || setup_status=$?
[ "$setup_status" = 0 ] || fail "the installer over the running copy ended with $setup_status"
# Wine's process ends a moment after Windows' one is told gone.
for _ in $(seq 50); do kill -0 "$running" 2>/dev/null || break; sleep 0.1; done
kill -0 "$running" 2>/dev/null && fail "the old copy still runs: $(ps -o pid,args -p "$running")"
[ -e "$installed/obsoleto.dll" ] && fail "the older version's file was left"
for _ in $(seq 300); do [ -n "$(copies)" ] && break; sleep 0.1; done
sleep 2 # a second copy would be running by now
[ "$(copies | grep -c .)" = 1 ] || fail "not one copy running after the update: $(copies)"
printf '%%PDF-1.4 boleto 2\n' >"$work/a4/boleto2.pdf"
printed2='"SumatraPDF.exe","-print-to","A4","-silent","Z:[^"]*boleto2\.processado'
for _ in $(seq 300); do grep -q "$printed2" "$work/calls.jsonl" 2>/dev/null && break; sleep 0.1; done
grep -q "$printed2" "$work/calls.jsonl" || fail "the copy started again did not print: $(ls "$work/a4")"
step "installed again over the running copy: exit 0, the old copy ended, the older file removed, one new copy printing"

# Uninstalled while that copy runs: it is ended first, and nothing of the program is left.
wine "$installed/uninstall.exe" /S
for _ in $(seq 300); do [ -e "$installed" ] || break; sleep 0.1; done
wineserver -w
[ -e "$installed" ] && fail "left after uninstalling: $(find "$installed")"
[ -e "$menu" ] && fail "Start-menu folder left after uninstalling"
[ -n "$(copies)" ] && fail "the copy still runs after uninstalling"
[ -f "$user_data/taluvoprint/taluvoprint.cfg" ] || fail "the uninstaller removed the user's settings"
stop_all
step "uninstalled while the copy ran: the copy ended, nothing left; settings kept"
