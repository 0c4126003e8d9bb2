#!/usr/bin/env bash
# The Debian package from end to end: scripts/package writes it from the given build folder,
# apt-get installs it, the installed program starts as its menu entry starts it (no display, the
# tests' private CUPS scheduler) and prints an A4 document through the installed print command,
# and apt-get removes it, leaving nothing of it in /usr. Installing needs root: otherwise the
# test is skipped (exit 77).
# Usage: install-print-remove.sh BUILD_FOLDER
set -euo pipefail
build="$(cd "${1:?build folder}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
cups="$here/../cups/private-cups.sh"
entry=/usr/share/applications/taluvoprint.desktop
program=/usr/lib/taluvoprint/taluvoprint
began=$SECONDS

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || skip "installing the package needs root; run the tests as root to include it"
if dpkg-query -W -f='${Status}' taluvoprint 2>/dev/null | grep -q 'ok installed'; then
  skip "taluvoprint is installed on this machine already (apt-get remove taluvoprint); the test would replace it and then remove it"
fi

# Waits for another apt or dpkg run to end instead of failing at once.
apt=(apt-get -y -qq -o DPkg::Lock::Timeout=300)
work="$(mktemp -d)"
chmod 0755 "$work" # apt's download user reads the package from here
installed=0
running=""
cleanup() {
  [ -n "$running" ] && kill "$running" 2>/dev/null || true
  if [ "$installed" = 1 ]; then
    "${apt[@]}" remove taluvoprint >/dev/null 2>&1 || dpkg --remove taluvoprint >/dev/null 2>&1 || true
  fi
  "$cups" stop "$work/cups" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The process of the installed program whose current folder is $1, waited for; empty if none.
program_in() {
  local folder="$1" proc
  for _ in $(seq 100); do
    for proc in /proc/[0-9]*; do
      if [ "$(readlink "$proc/cwd" 2>/dev/null)" = "$folder" ] && [ "$(readlink "$proc/exe" 2>/dev/null)" = "$program" ]; then
        echo "${proc#/proc/}"
        return 0
      fi
    done
    sleep 0.1
  done
}

stop_program() {
  kill "$running" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$running" 2>/dev/null || break
    sleep 0.1
  done
  running=""
}

# Starts the program as a desktop session does from the menu entry: GLib's launcher reads the
# installed entry; the session's folder is /, there is no display, and only the system's folders
# are on PATH, so the one sumatra.exe in reach is the installed one beside the program.
launch_from_menu() {
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" PATH=/usr/sbin:/usr/bin:/sbin:/bin \
    gio launch "$entry") >>"$work/program.log" 2>&1
}

# 1. The package.
TALUVO_DIST="$work/dist" "$root/scripts/package" "$build" >"$work/package.log" 2>&1 ||
  { cat "$work/package.log" >&2; fail "scripts/package failed"; }
version="$(sed -n 's/^project(TaluvoPrint VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
packages=("$work"/dist/*)
[ ${#packages[@]} -eq 1 ] || fail "expected one package, got: ${packages[*]}"
deb="${packages[0]}"
[ "$(basename "$deb")" = "taluvoprint_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "unexpected package name $(basename "$deb")"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in ghostscript cups-client libqt6widgets6 libqt6printsupport6 libqt6svg6 libzint libcups2; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
paths="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\.||' -e 's|/$||' | grep -v '^$')"
if grep -q autostart <<<"$paths"; then
  fail "the package must not start the program at login for every user: $(grep autostart <<<"$paths")"
fi
new_paths=()
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || new_paths+=("$path")
done <<<"$paths"
package_seconds=$((SECONDS - began))

# 2. Installed, offline: every Depends is on the machine already.
installed=1
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install of the package failed"; }
[ "$(readlink -f /usr/bin/taluvoprint)" = "$program" ] || fail "/usr/bin/taluvoprint does not lead to $program"
[ -x /usr/lib/taluvoprint/sumatra.exe ] || fail "no sumatra.exe beside the program"
[ -f /usr/share/icons/hicolor/scalable/apps/taluvoprint.svg ] || fail "no scalable icon"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
appstreamcli validate --no-net /usr/share/metainfo/*taluvoprint*.xml >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "the AppStream metadata does not validate"; }
if PATH=/usr/sbin:/usr/bin:/sbin:/bin command -v sumatra.exe >/dev/null; then
  fail "a sumatra.exe on PATH would hide which one printed"
fi

# 3. The first start from the menu makes ~/.config/taluvoprint and runs there.
mkdir -p "$work/home"
launch_from_menu -u XDG_CONFIG_HOME HOME="$work/home"
running="$(program_in "$work/home/.config/taluvoprint")"
[ -n "$running" ] || fail "the program started from the menu does not run in ~/.config/taluvoprint: $(cat "$work/program.log")"
stop_program

# 4. Started from the menu with settings in $XDG_CONFIG_HOME/taluvoprint, it prints an A4 document
# through the installed sumatra.exe on a queue of the private scheduler.
"$cups" start "$work/cups"
"$cups" add "$work/cups" Taluvo_A4 300
export CUPS_SERVER="$work/cups/cups.sock" CUPS_SERVERROOT="$work/cups/etc"
mkdir -p "$work/Meus Documentos" "$work/destino" "$work/xdg/taluvoprint"
gs -q -o "$work/boleto-original.pdf" -sDEVICE=pdfwrite -sPAPERSIZE=a4 -dFIXEDMEDIA \
  -c "/Helvetica findfont 24 scalefont setfont 72 760 moveto (Boleto Taluvo) show showpage"
cp "$work/boleto-original.pdf" "$work/Meus Documentos/boleto.pdf"
printf 'gs\r\nEtiqueta + Danfe Simplificado\r\nTaluvo_A4\r\nTaluvo_A4\r\nTaluvo_A4\r\n%s\r\n%s\r\n0\r\n*boleto*\r\n' \
  "$work/Meus Documentos" "$work/destino" >"$work/xdg/taluvoprint/taluvoprint.cfg"
launch_from_menu HOME="$work/home" XDG_CONFIG_HOME="$work/xdg"
running="$(program_in "$work/xdg/taluvoprint")"
[ -n "$running" ] || fail "the program does not run in \$XDG_CONFIG_HOME/taluvoprint: $(cat "$work/program.log")"
for _ in $(seq 300); do
  # The queue's backend writes <id>.part first; only the renamed file is complete.
  compgen -G "$work/cups/jobs/Taluvo_A4/*.pdf" >/dev/null && break
  sleep 0.2
done
jobs=("$work"/cups/jobs/Taluvo_A4/*.pdf)
[ -f "${jobs[0]}" ] || fail "no job reached the A4 queue: $(cat "$work/program.log")"
cmp -s "$work/boleto-original.pdf" "${jobs[0]}" || fail "the A4 queue did not receive the document as it is"
compgen -G "$work/Meus Documentos/boleto.processado*.pdf" >/dev/null ||
  fail "the document did not get its new name: $(ls "$work/Meus Documentos")"
stop_program

# 5. Removed, nothing of it stays.
DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove taluvoprint >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get remove failed"; }
installed=0
for path in "${new_paths[@]}"; do
  if [ -e "$path" ] || [ -L "$path" ]; then fail "$path is left after the removal"; fi
done
left="$(find /usr -path /usr/local -prune -o -name '*taluvoprint*' -print)"
[ -z "$left" ] || fail "left in /usr after the removal: $left"

echo "package built in ${package_seconds}s; installed, printed an A4 document and removed in $((SECONDS - began))s"
