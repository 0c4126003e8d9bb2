#!/usr/bin/env bash
# Signs Windows program files in place with osslsigncode (Authenticode, SHA-256):
#
#   packaging/windows/sign.sh <file>...
#
# TALUVO_SIGN_PKCS12: the PKCS#12 file holding the certificate and its key (kept outside the
# repository); TALUVO_SIGN_PASSWORD: its password, handed to osslsigncode through a pipe so that
# it shows on no command line; TALUVO_SIGN_TIMESTAMP (optional): an RFC 3161 timestamp server,
# which keeps the signature valid after the certificate expires.
set -euo pipefail
pkcs12="${TALUVO_SIGN_PKCS12:?TALUVO_SIGN_PKCS12 names no certificate}"
[ -r "$pkcs12" ] || { echo "sign.sh: cannot read the certificate $pkcs12" >&2; exit 1; }
timestamp=()
[ -n "${TALUVO_SIGN_TIMESTAMP:-}" ] && timestamp=(-ts "$TALUVO_SIGN_TIMESTAMP")
for file in "$@"; do
  signed="$file.signed"
  rm -f "$signed"
  if ! osslsigncode sign -pkcs12 "$pkcs12" -readpass /dev/fd/3 -h sha256 -n "Taluvo Print" \
      -i "https://www.taluvo.com.br/" "${timestamp[@]}" -in "$file" -out "$signed" \
      3< <(printf '%s' "${TALUVO_SIGN_PASSWORD:-}") >/dev/null; then
    rm -f "$signed"
    echo "sign.sh: could not sign $file" >&2
    exit 1
  fi
  mv -f "$signed" "$file"
done
