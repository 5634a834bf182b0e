#!/usr/bin/env bash
# The installer in the Wine prefix of the run: a silent install puts exactly the zip's files
# under Program Files, the Start-menu shortcut and the uninstall entry in place; the installed
# program starts; a silent uninstall leaves nothing of ours behind.
#
# installer_test.sh SETUP_EXE ZIP VERSION PUBLISHER
set -euo pipefail
setup=$1 zip=$2 version=$3 publisher=$4
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${WINEPREFIX:-}" ] || ! command -v wine >/dev/null; then
  echo "SKIPPED: needs wine and the Wine prefix of scripts/windows"
  exit 77
fi
for file in "$setup" "$zip"; do
  [ -f "$file" ] || { echo "FAIL: $file is missing (build the target windows_packages)"; exit 1; }
done
fail=0
failed() { echo "FAIL: $*"; fail=1; }

drive="$WINEPREFIX/drive_c"
installed="$drive/Program Files/Sveltara"
shortcut="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Sveltara.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Sveltara'
# Everything in the prefix's drive except the temporary folders, which Wine and the
# uninstaller (it runs from a copy there) use.
listing() {
  (cd "$drive" && find . -path '*/[Tt]emp' -prune -o -print | sort)
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
listing >"$scratch/before"

wine "$setup" /S
[ -f "$installed/sveltara.exe" ] || { echo "FAIL: nothing installed in $installed"; exit 1; }

# Exactly the zip's files, the same bytes, and the uninstaller.
unzip -q "$zip" -d "$scratch/zip"
(cd "$scratch/zip/Sveltara" && find . -type f | sort) >"$scratch/expected"
echo ./uninstall.exe >>"$scratch/expected"
(cd "$installed" && find . -type f | sort) >"$scratch/actual"
sort -o "$scratch/expected" "$scratch/expected"
diff -u "$scratch/expected" "$scratch/actual" || failed "installed files differ from the zip's"
while read -r file; do
  [ "$file" = ./uninstall.exe ] && continue
  cmp -s "$scratch/zip/Sveltara/$file" "$installed/$file" || failed "$file differs from the zip's"
done <"$scratch/actual"

[ -f "$shortcut" ] || failed "no Start-menu shortcut at $shortcut"
if [ -f "$shortcut" ]; then
  # The link's target and icon location are stored as UTF-16 text.
  iconv -f utf-16le -t utf-8 -c <"$shortcut" | tr -d '\0' | grep -qi 'Program Files\\Sveltara\\sveltara.exe' ||
    failed "the shortcut does not point at the installed program"
fi

entry=$(wine reg query "$key" /reg:64 2>/dev/null | tr -d '\r' || true)
echo "$entry"
value() { echo "$entry" | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
[ "$(value DisplayName)" = Sveltara ] || failed "DisplayName is '$(value DisplayName)'"
[ "$(value DisplayVersion)" = "$version" ] || failed "DisplayVersion is '$(value DisplayVersion)'"
[ "$(value Publisher)" = "$publisher" ] || failed "Publisher is '$(value Publisher)'"
[ "$(value DisplayIcon)" = '"C:\Program Files\Sveltara\sveltara.exe",0' ] ||
  failed "DisplayIcon is '$(value DisplayIcon)'"
[ "$(value UninstallString)" = '"C:\Program Files\Sveltara\uninstall.exe"' ] ||
  failed "UninstallString is '$(value UninstallString)'"
size=$(( $(value EstimatedSize) ))
actual_kb=$(du -sk --apparent-size "$installed" | cut -f1)
# The size of the program's files, without the uninstaller's few hundred KiB.
[ "$size" -gt $((actual_kb * 9 / 10)) ] && [ "$size" -le "$actual_kb" ] ||
  failed "EstimatedSize $size KiB for $actual_kb KiB installed"

"$here/wine_window.py" 'C:\Program Files\Sveltara\sveltara.exe' || failed "the installed program did not start and close"

# The uninstaller copies itself to the temporary folder and returns at once; the copy
# removes the files.
wine "$installed/uninstall.exe" /S
for _ in $(seq 1 300); do
  [ -e "$installed" ] || break
  sleep 0.2
done
[ ! -e "$installed" ] || failed "$installed is still there: $(cd "$installed" && find . | tr '\n' ' ')"
[ ! -e "$shortcut" ] || failed "the shortcut is still there"
wine reg query "$key" /reg:64 >/dev/null 2>&1 && failed "the uninstall entry is still there"
listing >"$scratch/after"
diff -u "$scratch/before" "$scratch/after" || failed "the prefix's files differ from before the install"

[ "$fail" = 0 ] && echo "installed, started, uninstalled: nothing left"
exit "$fail"
