#!/usr/bin/env bash
# Every relative link and picture in README.md and docs/*.md names a file that exists. What
# follows a '#' is not checked; http(s) and mailto links, code spans and fenced code blocks are
# left alone.
# Usage: doc_links.sh [repository folder]
set -euo pipefail
root=$(realpath "${1:-$(dirname "${BASH_SOURCE[0]}")/../..}")

broken=0
for page in "$root"/README.md "$root"/docs/*.md; do
  while IFS= read -r target; do
    target=${target%%#*}
    case $target in '' | http://* | https://* | mailto:*) continue ;; esac
    if [ ! -e "$(dirname "$page")/$target" ]; then
      echo "${page#"$root"/}: broken link: $target"
      broken=1
    fi
  done < <(awk '/^[[:space:]]*(```|~~~)/ { fenced = !fenced; next } !fenced' "$page" |
             sed 's/`[^`]*`//g' | grep -o '](<\{0,1\}[^)>[:space:]]*' | sed 's/^](<\{0,1\}//' || true)
done
[ "$broken" = 0 ] && echo "every relative link in README.md and docs/ resolves"
exit "$broken"
