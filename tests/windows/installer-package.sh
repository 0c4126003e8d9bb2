#!/usr/bin/env bash
# The Windows packages as Windows and a seller read them:
# - built with a throwaway self-signed certificate made here, every program file of the ZIP, the
#   installer, every file inside it and the uninstaller it writes carry a signature that
#   `osslsigncode verify` accepts for that certificate; the password shows in no output, and a
#   wrong one stops the build; the signed installer still installs and uninstalls under Wine;
# - the Portuguese texts of the installer and of its uninstaller read back exactly from the
#   program files, also when makensis reads the script as a machine whose code page is 1252;
# - gone through with its main button under Xvfb, the last page shows its three choices with
#   their ticks, and "Concluir" starts the program and writes "Iniciar com o Windows".
#
#   tests/windows/installer-package.sh <Windows build folder> <Qt/libzint prefix> <dist folder>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
packaging="$(cd "$here/../../packaging/windows" && pwd)"
source "$here/wine-env.sh" "$1" "$2"
dist="$(realpath "$3")"

work="$(mktemp -d "$winbuild/installer-package.XXXXXX")"
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "   $*"; }

# The texts a seller reads, each exactly as Windows shows it.
installer_texts=(
  "Executar o Taluvo Print agora"
  "Iniciar com o Windows"
  "Criar um atalho na área de trabalho"
  "O Taluvo Print em execução não terminou. Finalize-o pelo ícone da bandeja (Finalizar) e tente de novo."
  "&Concluir"
)
uninstaller_texts=(
  'Remover também as configurações, o histórico e o diário de impressão do Taluvo Print deste usuário?\r\n\r\nEscolha Não para mantê-los: uma nova instalação volta a usá-los.'
  "O Taluvo Print em execução não terminou. Finalize-o pelo ícone da bandeja (Finalizar) e tente de novo."
)
has_texts() { # program file, texts...: each one a whole text of it
  local file="$1" text
  shift
  python3 "$here/nsis_texts.py" "$file" >"$work/texts.txt"
  for text in "$@"; do
    grep -Fxq -- "$text" "$work/texts.txt" || fail "$(basename "$file") does not show \"$text\"; its texts with accents: $(grep -E '[^ -~]' "$work/texts.txt" | head -n 20)"
  done
}
uninstaller_of() { # installer, folder: the uninstaller it writes, as makensis made it
  7z x -y -o"$2" "$1" uninstall.exe >/dev/null
  [ -f "$2/uninstall.exe" ] || fail "no uninstall.exe inside $1"
}

echo "-- the installer's texts"
setup="$(ls "$dist"/taluvoprint-*-setup.exe | head -n 1)"
[ -f "$setup" ] || fail "no installer in $dist"
has_texts "$setup" "${installer_texts[@]}"
uninstaller_of "$setup" "$work/unsigned"
has_texts "$work/unsigned/uninstall.exe" "${uninstaller_texts[@]}"
step "the installer and its uninstaller show their Portuguese texts as written"
# A script read in Windows' code page 1252 (makensis' choice there for a file without a
# byte-order mark) would show "Ã¡" for "á".
mkdir -p "$work/stage/taluvoprint"
echo program >"$work/stage/taluvoprint/taluvoprint.exe"
printf 'taluvoprint.exe\r\n' >"$work/stage/taluvoprint.files"
echo '  Delete "$INSTDIR\taluvoprint.exe"' >"$work/stage/uninstall-files.nsh"
makensis -V1 -NOCD -INPUTCHARSET CP1252 -DVERSION=0.1 -DSTAGE="$work/stage/taluvoprint" \
  -DOUTFILE="$work/stage/cp1252.exe" -DUNINSTALL_FILES="$work/stage/uninstall-files.nsh" \
  -DINSTALLED_FILES="$work/stage/taluvoprint.files" "$packaging/installer.nsi" >/dev/null
has_texts "$work/stage/cp1252.exe" "${installer_texts[@]}"
step "the same texts when makensis reads the script in code page 1252"

echo "-- signed with a certificate given"
# A throwaway certificate for code signing, and the build as a release would sign it.
password="senha-$RANDOM-$RANDOM de teste"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Taluvo Teste de Assinatura/O=Taluvo" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/cert.p12" \
  -passout fd:3 3< <(printf '%s' "$password")
mkdir -p "$work/build/bin"
cp "$winbuild/bin/taluvoprint.exe" "$work/build/bin/"
verified() { # file: signed, and by the throwaway certificate
  local out
  out="$(osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1)" || fail "$1 is not signed as it should be: $out"
  grep -q "Subject: /CN=Taluvo Teste de Assinatura/O=Taluvo" <<<"$out" || fail "$1 is signed by another: $out"
}

status=0
TALUVO_SIGN_PKCS12="$work/cert.p12" TALUVO_SIGN_PASSWORD="wrong $password" \
  "$packaging/make-packages.sh" "$work/build" "$winprefix_qt" "$work/wrong" >"$work/wrong.log" 2>&1 || status=$?
[ "$status" != 0 ] && grep -q "could not sign" "$work/wrong.log" ||
  fail "a wrong password did not stop the build at signing: $(cat "$work/wrong.log")"
ls "$work/wrong"/*-setup.exe >/dev/null 2>&1 && fail "a wrong password left an installer: $(ls "$work/wrong")"
TALUVO_SIGN_PKCS12="$work/cert.p12" TALUVO_SIGN_PASSWORD="$password" \
  "$packaging/make-packages.sh" "$work/build" "$winprefix_qt" "$work/dist" >"$work/signed.log" 2>&1 ||
  fail "the signed build failed: $(cat "$work/signed.log")"
grep -Fq -- "$password" "$work/signed.log" "$work/wrong.log" && fail "the password shows in the build's output"
grep -q '^signing with the certificate in ' "$work/signed.log" || fail "the build did not say it signs: $(cat "$work/signed.log")"
step "a wrong password stops the build; the password shows in no output"

mkdir -p "$work/zip" "$work/inside" "$work/uninstaller"
(cd "$work/zip" && cmake -E tar xf "$work/dist"/taluvoprint-*-windows.zip)
7z x -y -o"$work/inside" "$work/dist"/taluvoprint-*-setup.exe >/dev/null
7z x -y -o"$work/uninstaller" "$work/inside/uninstall.exe" >/dev/null
count=0
while IFS= read -r -d '' file; do
  verified "$file"
  count=$((count + 1))
done < <(find "$work/zip" "$work/inside" "$work/uninstaller" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
# The program, its DLLs and Qt's plugins in both packages, the uninstaller inside the installer,
# and the NSIS plugins each of them unpacks to run.
[ -f "$work/inside/uninstall.exe" ] && [ -f "$work/inside/platforms/qwindows.dll" ] &&
  [ -f "$work/inside/\$PLUGINSDIR/System.dll" ] && [ "$count" -ge 20 ] ||
  fail "too few program files checked ($count): $(find "$work/inside" -type f)"
setup="$(ls "$work/dist"/taluvoprint-*-setup.exe)"
verified "$setup"
has_texts "$setup" "${installer_texts[@]}"
step "signed: the installer, its uninstaller and $count program files in the ZIP and in the installer"

# The signature follows the installer's own data, which it checks before it runs. Installed
# silently into a folder of the seller's choice with the last page's choices as switches, then
# updated without naming the folder, then uninstalled.
wine_ready
target="$WINEPREFIX/drive_c/Loja/Taluvo"
desktop="$WINEPREFIX/drive_c/users/Public/Desktop/Taluvo Print.lnk"
user_data="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/taluvoprint"
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# Nothing left by an earlier run that stopped half way.
rm -rf "$target" "$desktop" "$WINEPREFIX/drive_c/Program Files/Taluvo Print"
wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TaluvoPrint' /f >/dev/null 2>&1 || true
wine reg delete "$run_key" /v TaluvoPrint /f >/dev/null 2>&1 || true
wine "$setup" /S /INICIAR_COM_WINDOWS=0 /ATALHO_AREA_DE_TRABALHO=1 /D='C:\Loja\Taluvo' ||
  fail "the signed installer ended with $?"
wineserver -w
verified "$target/taluvoprint.exe"
verified "$target/uninstall.exe"
[ -f "$desktop" ] || fail "no desktop shortcut though asked for: $(ls "$(dirname "$desktop")")"
wine reg query "$run_key" /v TaluvoPrint >/dev/null 2>&1 && fail "started with Windows though told not to"
step "the signed installer installs its signed files under Wine, with the choices its switches give"

# An update keeps the folder and the seller's choices: a file only the older version listed goes.
printf 'obsoleto\r\n' >"$target/obsoleto.dll"
printf 'obsoleto.dll\r\n' >>"$target/taluvoprint.files"
wine "$setup" /S || fail "the update ended with $?"
wineserver -w
[ -e "$target/obsoleto.dll" ] && fail "the update did not go to the folder chosen first"
[ -e "$WINEPREFIX/drive_c/Program Files/Taluvo Print" ] && fail "the update went to Program Files"
[ -f "$desktop" ] || fail "the update removed the desktop shortcut"
wine reg query "$run_key" /v TaluvoPrint >/dev/null 2>&1 && fail "the update made it start with Windows"
step "updated without a folder: into the one chosen first, the desktop shortcut kept, not started with Windows"

# The user's data: kept by /S, removed on request, and nothing else of that folder.
mkdir -p "$user_data"
for name in taluvoprint.cfg taluvoprint2.cfg taluvoprint.journal taluvoprint-historico.txt notas.txt; do
  echo dado >"$user_data/$name"
done
wine "$target/uninstall.exe" /S /REMOVER_CONFIGURACOES
for _ in $(seq 100); do [ -e "$target/taluvoprint.exe" ] || break; sleep 0.1; done
wineserver -w
[ -e "$target/taluvoprint.exe" ] && fail "the signed uninstaller left the program"
[ -e "$desktop" ] && fail "the uninstaller left the desktop shortcut"
[ "$(ls "$user_data")" = notas.txt ] || fail "asked to remove the user's data, it left: $(ls "$user_data")"
rm -rf "$user_data"
step "the signed uninstaller removes the program, its shortcut, and on request the user's settings, history and journal only"

echo "-- the installer's pages, as a seller goes through them"
# Under Xvfb: tests/windows/installer_pages.exe presses "Instalar", lets the files' page move on
# by itself, reads the last page's check boxes and presses "Concluir" with them as they came.
installed="$WINEPREFIX/drive_c/Program Files/Taluvo Print"
wine reg delete "$run_key" /v TaluvoPrint /f >/dev/null 2>&1 || true
wineserver -k 2>/dev/null || true
# The output goes to a file: the program "Concluir" starts keeps what it inherited open.
status=0
# xvfb-run's shell drops exported functions: the one this needs goes in with the script.
timeout 240 "${xvfb_run[@]}" -s "-screen 0 1280x1024x24 -noreset" bash -c "$(declare -f prefix_pgrep)"'
  wine "$1" >/dev/null 2>&1 &
  installer=$!
  wine "$2" 180 || exit 1
  wait $installer || { echo "the installer ended with $?"; exit 1; }
  started() { [ -n "$(prefix_pgrep "Taluvo Print.taluvoprint\.exe")" ]; }
  for _ in $(seq 600); do started && break; sleep 0.1; done
  started && echo "started" || echo "not started"
  wineserver -k' _ "$setup" "$winbuild/bin/installer_pages.exe" >"$work/pages.out" 2>&1 </dev/null || status=$?
outcome="$(tr -d '\r' <"$work/pages.out")" # a Windows program writes CR LF
[ "$status" = 0 ] || fail "the installer's pages: $outcome"
wineserver -k 2>/dev/null || true
last_page=$'[x] Executar o Taluvo Print agora\n[x] Iniciar com o Windows\n[ ] Criar um atalho na área de trabalho'
[ "$(grep -F '] ' <<<"$outcome")" = "$last_page" ] || fail "the last page showed: $outcome"
grep -qx started <<<"$outcome" || fail "\"Executar o Taluvo Print agora\" did not start it: $outcome"
[ -f "$installed/taluvoprint.exe" ] || fail "nothing installed in $installed"
grep -Fq '"C:\Program Files\Taluvo Print\taluvoprint.exe" --desktop-start' \
  <<<"$(wine reg query "$run_key" /v TaluvoPrint 2>/dev/null)" || fail "\"Iniciar com o Windows\" wrote no value"
[ -e "$desktop" ] && fail "a desktop shortcut nobody asked for"
wine "$installed/uninstall.exe" /S
for _ in $(seq 100); do [ -e "$installed/taluvoprint.exe" ] || break; sleep 0.1; done
wineserver -w
[ -e "$installed" ] && fail "left after uninstalling: $(find "$installed")"
step "its last page: \"Executar o Taluvo Print agora\" and \"Iniciar com o Windows\" ticked, no desktop shortcut; Concluir started it and wrote the value"
