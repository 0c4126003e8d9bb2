#!/usr/bin/env bash
# sumatra.exe prints a PDF on a queue of a private CUPS scheduler: the queue receives the very
# same document; an unknown queue or a missing file gives a non-zero exit status.
set -euo pipefail
sumatra="${1:?path of sumatra.exe}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap '"$here/private-cups.sh" stop "$work/cups"; rm -rf "$work"' EXIT

"$here/private-cups.sh" start "$work/cups"
"$here/private-cups.sh" add "$work/cups" "Envios_Loja" 203
export CUPS_SERVER="$work/cups/cups.sock"

mkdir -p "$work/Meus Envios"
doc="$work/Meus Envios/-123 \"etiqueta\".pdf"
gs -q -o "$doc" -sDEVICE=pdfwrite -c "/Helvetica findfont 20 scalefont setfont 72 72 moveto (Taluvo) show showpage"

"$sumatra" -print-to "Envios_Loja" "$doc"
for _ in $(seq 100); do
  # The backend writes <id>.part first; only the renamed file is complete.
  compgen -G "$work/cups/jobs/Envios_Loja/*.pdf" >/dev/null && break
  sleep 0.1
done
saved="$(ls "$work/cups/jobs/Envios_Loja"/*.pdf | head -n 1)"
cmp "$doc" "$saved" || { echo "FAIL: the queue did not receive the document unchanged"; exit 1; }

if "$sumatra" -print-to "Nao Existe" "$doc" 2>/dev/null; then
  echo "FAIL: printing on an unknown queue reported success"; exit 1
fi
if "$sumatra" -print-to "Envios_Loja" "$work/sumiu.pdf" 2>/dev/null; then
  echo "FAIL: printing a missing file reported success"; exit 1
fi
echo "sumatra.exe printed on the private queue and failed where it should"
