# Sourced by the Windows tests: a private Wine setup under the Windows build folder, and Qt's
# variables as Wine hands them to Windows programs (WINEQT_*).
#   $1: the Windows build folder (scripts/build-windows' build/), $2: the Qt/libzint prefix
winbuild="$(realpath "$1")"
winprefix_qt="$(realpath "$2")"

export WINEPREFIX="$winbuild/wine"
# Silent, but for the one line that tells a program Wine could not start (run-under-wine.sh).
export WINEDEBUG=-all,err+virtual
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko prompts
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY # the offscreen platform; nothing may reach the developer's desktop

# The offscreen platform finds no fonts by itself: one folder with the label fonts (Tahoma from
# fonts-wine, Liberation's Arial Narrow) and DejaVu for the window.
fonts="$winbuild/wine-fonts"
if [ ! -d "$fonts" ]; then
  mkdir -p "$fonts"
  for f in /usr/share/wine/fonts/tahoma*.ttf /usr/share/fonts/truetype/liberation/*.ttf \
           /usr/share/fonts/truetype/dejavu/*.ttf; do
    [ -f "$f" ] && ln -sf "$f" "$fonts/"
  done
fi

# A path as Windows programs under Wine see it (drive Z: is the Linux root).
windows_path() {
  printf 'Z:%s' "$(realpath -m "$1" | tr / '\\')"
}

export WINEPATH="$(windows_path "$winprefix_qt/bin")"
export WINEQT_PLUGIN_PATH="$(windows_path "$winprefix_qt/plugins")"
export WINEQT_QPA_PLATFORM=offscreen
export WINEQT_QPA_FONTDIR="$(windows_path "$fonts")"
export WINEQT_FORCE_STDERR_LOGGING=1
export LC_ALL=C.UTF-8
# No printer of this machine's scheduler may show up as a Windows printer: a socket nobody
# serves, unless a test names its own scheduler.
export CUPS_SERVER="${TALUVO_WINE_CUPS_SERVER:-$winbuild/no-cups-here.sock}"

# The first start makes the Wine folder (a few seconds); later ones find it.
wine_ready() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wine wineboot --init >/dev/null 2>&1 || true
    wineserver -w
  fi
}

# The processes of this Wine prefix whose command line matches the pattern: those of another
# prefix, a second test run on the machine, are not this run's.
prefix_pgrep() {
  local pid
  for pid in $(pgrep -f "$1"); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done
  return 0
}

# xvfb-run -a takes the first free display from 99 up, and two test runs on the machine at once
# can take the same one: each run starts looking at a number of its own.
xvfb_run=(xvfb-run -a -n "$((100 + RANDOM % 800))")
