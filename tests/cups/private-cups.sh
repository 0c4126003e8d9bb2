#!/usr/bin/env bash
# A CUPS scheduler of the tests' own: configuration, socket, spool and logs in one folder, never
# the system's. Clients reach it through CUPS_SERVER=<folder>/cups.sock.
#
#   private-cups.sh start FOLDER          start the scheduler and wait until it answers
#   private-cups.sh add FOLDER QUEUE DPI [PPD | MODEL]
#                                         add a queue that saves each job in FOLDER/jobs/QUEUE/: PPD is a
#                                         template with @DPI@ (tools/cups/label-saver.ppd by default) whose
#                                         jobs are saved as <id>.pdf; MODEL is a CUPS driver
#                                         (drv:///sample.drv/zebra.ppd, as `lpinfo -m` lists them) set
#                                         to DPI, whose output is saved as <id>.prn
#   private-cups.sh stop FOLDER           stop it
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cmd="${1:?command}"
dir="$(mkdir -p "${2:?folder}" && cd "$2" && pwd)"
export CUPS_SERVER="$dir/cups.sock"

start() {
  mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log,jobs,bin/backend}
  chmod 0755 "$dir" "$dir/bin" "$dir/bin/backend"
  for sub in filter cgi-bin daemon notifier monitor driver; do
    ln -sfn "/usr/lib/cups/$sub" "$dir/bin/$sub"
  done
  install -m 0700 "$here/../../tools/cups/savejob-backend" "$dir/bin/backend/savejob"
  cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin $dir/bin
DataDir /usr/share/cups
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
FileDevice No
Sandboxing Relaxed
SystemGroup root
CONF
  cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  setsid /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >>"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  # lpstat -r exits 0 also when it says the scheduler is not running: read its answer.
  for _ in $(seq 100); do
    [ "$(env -u LANGUAGE LC_ALL=C LC_MESSAGES=C LANG=C lpstat -r 2>/dev/null)" = "scheduler is running" ] && return 0
    sleep 0.1
  done
  echo "private cupsd did not start; see $dir/log/error_log" >&2
  return 1
}

add() {
  local queue="${3:?queue}" dpi="${4:-203}" template="${5:-$here/../../tools/cups/label-saver.ppd}"
  local driver=()
  mkdir -p "$dir/jobs/$queue"
  case "$template" in
    *://*) driver=(-m "$template" -o "Resolution=${dpi}dpi") ;;
    *)
      sed "s/@DPI@/$dpi/g" "$template" >"$dir/label-saver-$queue.ppd"
      driver=(-P "$dir/label-saver-$queue.ppd")
      ;;
  esac
  # lpadmin warns that drivers and PPDs are deprecated; the queue is made all the same.
  lpadmin -p "$queue" -E -v "savejob:$dir/jobs/$queue" "${driver[@]}" 2>&1 \
    | grep -v 'deprecated' >&2 || true
  cupsenable "$queue"
  cupsaccept "$queue"
}

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break
      sleep 0.1
    done
  fi
}

case "$cmd" in
  start) start ;;
  add) add "$@" ;;
  stop) stop ;;
  *) echo "unknown command $cmd" >&2; exit 2 ;;
esac
