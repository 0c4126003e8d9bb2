#!/usr/bin/env bash
# Runs a command (as root) in a sandbox of its own, where any CUPS scheduler it starts is a
# throwaway one: private mount, network and process namespaces; CUPS's configuration and
# backends are private copies without the machine's queues, and its state folders keep their
# sub-folders but none of their files (sockets, queued jobs, logs), as on a machine whose
# scheduler never ran and has no printer, whether the machine's scheduler runs, ran or never
# did. Nothing done in the sandbox reaches the machine's CUPS, and every process left in it ends
# with the command.
#
#   cups_sandbox.sh --check         exit 0 when the sandbox can be made here, else say why, exit 1
#   cups_sandbox.sh COMMAND [ARG...]
set -euo pipefail

namespaces=(--mount --net --pid --fork --kill-child --mount-proc)

if [ "${1:-}" = "--check" ]; then
  [ "$(id -u)" -eq 0 ] || { echo "the sandbox needs root (mount and network namespaces)"; exit 1; }
  command -v unshare >/dev/null || { echo "unshare (util-linux) is missing"; exit 1; }
  out=$(unshare "${namespaces[@]}" true 2>&1) || { echo "unshare cannot make namespaces here: $out"; exit 1; }
  exit 0
fi

if [ "${1:-}" != "--inside" ]; then
  [ $# -gt 0 ] || { echo "usage: $0 --check | COMMAND [ARG...]" >&2; exit 2; }
  stash=$(mktemp -d)
  status=0
  unshare "${namespaces[@]}" "$0" --inside "$stash" "$@" || status=$?
  # Only mount points were made in it, inside the sandbox: the folder is empty out here.
  rmdir "$stash"
  exit $status
fi

shift
stash=$1
shift
# Everything below is mounted in the sandbox's own mount namespace only.
mount -t tmpfs -o mode=0700 taluvo-stash "$stash"
ip link set lo up

# Mounts a tmpfs over $1 with the folder's owner and mode, and gives back what the original
# held through $2: "all" copies everything, "folders" the sub-folders and links alone.
private() {
  local dir=$1 keep=$2 orig
  [ -d "$dir" ] || { echo "cups_sandbox: $dir is missing; is CUPS installed?" >&2; exit 1; }
  orig="$stash/orig$dir"
  mkdir -p "$orig"
  mount --bind "$dir" "$orig"
  mount -t tmpfs -o "mode=$(stat -c %a "$dir"),uid=$(stat -c %u "$dir"),gid=$(stat -c %g "$dir")" \
    taluvo-sandbox "$dir"
  if [ "$keep" = all ]; then
    cp -a "$orig/." "$dir/"
  else
    (cd "$orig" && find . -mindepth 1 \( -type d -o -type l \) -print0) | while IFS= read -r -d '' p; do
      if [ -L "$orig/$p" ]; then
        cp -P --preserve=all "$orig/$p" "$dir/$p"
      else
        mkdir "$dir/$p"
        chown --reference="$orig/$p" "$dir/$p"
        chmod --reference="$orig/$p" "$dir/$p"
      fi
    done
  fi
  umount "$orig"
}

private /etc/cups all
# The copy only: the machine's printers and classes are not the sandbox's.
rm -f /etc/cups/printers.conf* /etc/cups/classes.conf* /etc/cups/subscriptions.conf*
[ ! -d /etc/cups/ppd ] || find /etc/cups/ppd -mindepth 1 -delete
private /usr/lib/cups/backend all
# Whole /run and /var/spool, so that /run/cups and the demo queues' folder are absent here
# when they are absent on the machine, and other programs' sockets are out of reach.
private /run folders
private /var/spool folders
private /var/cache/cups folders
private /var/log/cups folders

exec "$@"
