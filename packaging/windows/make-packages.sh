#!/usr/bin/env bash
# Gathers the cross-built program with what it needs into one folder and writes the ZIP archive
# and the NSIS installer of it:
#
#   packaging/windows/make-packages.sh <build folder> <Qt/libzint prefix> <output folder>
#
# The DLLs are found by walking the PE imports of the program and of the Qt plugins it loads,
# in the prefix's bin/ and the MinGW runtime; the ones Windows itself provides are not shipped.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(realpath "$1")"
prefix="$(realpath "$2")"
dist="$(realpath -m "$3")"

version="$(sed -n 's/^project(TaluvoPrint VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
[ -n "$version" ] || { echo "no version on the project() line of CMakeLists.txt" >&2; exit 1; }
stage="$build/windows-package/taluvoprint"
rm -rf "$stage"
mkdir -p "$stage" "$dist"

objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip
# Where a DLL the program imports may come from: the prefix, then MinGW's own runtime.
search=("$prefix/bin" /usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)

install -m 644 "$build/bin/taluvoprint.exe" "$stage/"
$strip --strip-unneeded "$stage/taluvoprint.exe"
# The platform plugin, the style and the SVG plugins the window's icons need; Qt looks for
# plugins in subfolders beside the program. Printing on Windows needs no plugin.
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qsvg.dll \
              imageformats/qico.dll iconengines/qsvgicon.dll; do
  mkdir -p "$stage/$(dirname "$plugin")"
  install -m 644 "$prefix/plugins/$plugin" "$stage/$plugin"
done

# Walks the imports, breadth first; a name found nowhere is a system DLL (KERNEL32, USER32,
# WINSPOOL.DRV, api-ms-*...), which Windows provides.
declare -A seen=()
queue=("$stage/taluvoprint.exe")
while IFS= read -r -d '' plugin; do queue+=("$plugin"); done < <(find "$stage" -mindepth 2 -name '*.dll' -print0)
while [ ${#queue[@]} -gt 0 ]; do
  binary="${queue[0]}"
  queue=("${queue[@]:1}")
  while read -r name; do
    key="${name,,}"
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for folder in "${search[@]}"; do
      found="$(find "$folder" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null)"
      if [ -n "$found" ]; then
        install -m 644 "$found" "$stage/$(basename "$found")"
        queue+=("$stage/$(basename "$found")")
        break
      fi
    done
  done < <($objdump -p "$binary" | sed -n 's/^\s*DLL Name: \(.*\)$/\1/p')
done

# With a byte-order mark and CR LF, so that every Notepad shows its accents and lines.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' "$here/LEIA-ME.txt"; } >"$stage/LEIA-ME.txt"

# Signed when a certificate is given (packaging/windows/sign.sh says how): every program file
# here, then the uninstaller and the installer as makensis writes them. Windows' SmartScreen
# and Smart App Control judge each file by its signature.
sign=()
if [ -n "${TALUVO_SIGN_PKCS12:-}" ]; then
  find "$stage" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | xargs -0 "$here/sign.sh"
  # NSIS's own plugins, which the installer and the uninstaller unpack and load as they run.
  nsisdir="$(makensis -HDRINFO | tr ',' '\n' | sed -n 's/^ *NSISDIR=//p')"
  plugins="$build/windows-package/signed-plugins"
  rm -rf "$plugins"
  mkdir -p "$plugins"
  cp "$nsisdir/Plugins/amd64-unicode/"*.dll "$plugins/"
  "$here/sign.sh" "$plugins/"*.dll
  sign=(-DSIGN="$here/sign.sh" -DSIGNED_PLUGINS="$plugins")
  echo "signing with the certificate in $TALUVO_SIGN_PKCS12"
else
  echo "unsigned: no certificate given (TALUVO_SIGN_PKCS12, see docs/windows.md)"
fi

zip="$dist/taluvoprint-$version-windows.zip"
rm -f "$zip"
(cd "$(dirname "$stage")" && cmake -E tar cf "$zip" --format=zip taluvoprint)
echo "wrote $zip"

# The uninstaller deletes what the installer put there, file by file, and nothing else.
(cd "$stage" && find . -type f | sed 's|^\./||' | sort) |
  awk '{ gsub("/", "\\"); print "  Delete \"$INSTDIR\\" $0 "\"" }' >"$build/windows-package/uninstall-files.nsh"
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) |
  awk '{ gsub("/", "\\"); print "  RMDir \"$INSTDIR\\" $0 "\"" }' >>"$build/windows-package/uninstall-files.nsh"

# The same list for the next version's installer, which removes what this one placed before it
# places its own: the files, then the folders deepest first, marked by their trailing "\".
{
  (cd "$stage" && find . -type f | sed 's|^\./||' | sort)
  (cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||; s|$|/|' | sort -r)
} | tr / '\\' | sed 's/$/\r/' >"$build/windows-package/taluvoprint.files"

setup="$dist/taluvoprint-$version-setup.exe"
makensis -V2 -NOCD -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" "${sign[@]}" \
  -DUNINSTALL_FILES="$build/windows-package/uninstall-files.nsh" \
  -DINSTALLED_FILES="$build/windows-package/taluvoprint.files" "$here/installer.nsi"
echo "wrote $setup"
