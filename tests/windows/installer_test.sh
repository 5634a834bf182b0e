#!/usr/bin/env bash
# The Windows Installer package in the Wine prefix of the run, run by msiexec as an
# administrator would: a silent install puts exactly the zip's files under Program Files, the
# Start-menu shortcut and the Apps & features entry in place; the installed program starts;
# installing it over an earlier version replaces that one (one entry, none of its files left);
# a silent uninstall leaves nothing of ours behind.
#
# installer_test.sh MSI ZIP VERSION PUBLISHER URL MAKE_MSI ICON
set -euo pipefail
msi=$(readlink -f "$1") zip=$(readlink -f "$2") version=$3 publisher=$4 url=$5 make_msi=$6 icon=$7
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${WINEPREFIX:-}" ] || ! command -v wine >/dev/null; then
  echo "SKIPPED: needs wine and the Wine prefix of scripts/windows"
  exit 77
fi
for file in "$msi" "$zip"; do
  [ -f "$file" ] || { echo "FAIL: $file is missing (build the target windows_packages)"; exit 1; }
done
fail=0
failed() { echo "FAIL: $*"; fail=1; }

drive="$WINEPREFIX/drive_c"
installed="$drive/Program Files/Sveltara"
# Where Windows puts a shortcut of an all-users install; Wine's msi puts it in the user's
# Start menu whatever ALLUSERS says (a known gap of Wine's), so either is taken, and the
# package itself is checked to ask for all users.
shortcuts=("$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Sveltara.lnk"
  "$drive/users/${USER:-$(id -un)}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Sveltara.lnk")
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Everything in the prefix's drive except the temporary folders, and the Installer folder
# that msiexec creates on first use (it is always there on Windows).
listing() {
  (cd "$drive" && find . -path '*/[Tt]emp' -prune -o -path ./windows/Installer -prune -o -print | sort)
}
# The Apps & features entries whose name is Sveltara.
entries() {
  local key
  for key in $(wine reg query "$uninstall" /reg:64 2>/dev/null | tr -d '\r' | grep -i '^HKEY'); do
    wine reg query "$key" /reg:64 2>/dev/null | tr -d '\r' | grep -Eq '^ *DisplayName +REG_SZ +Sveltara$' &&
      echo "$key"
  done
  return 0
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
listing >"$scratch/before"
unzip -q "$zip" -d "$scratch/zip"

# What the package asks of Windows: all users, the entry's icon, no Modify and Repair.
properties=$(msiinfo export "$msi" Property | tr -d '\r')
for pair in ALLUSERS=1 ARPPRODUCTICON=SveltaraIcon ARPNOMODIFY=1 ARPNOREPAIR=1 "ARPURLINFOABOUT=$url"; do
  echo "$properties" | grep -qxF "${pair%%=*}	${pair#*=}" || failed "the package lacks $pair"
done

# An earlier version first, with a file the current one no longer has.
cp -r "$scratch/zip/Sveltara" "$scratch/earlier"
echo "from the earlier version" >"$scratch/earlier/earlier-only.txt"
/usr/bin/python3 "$make_msi" "$scratch/earlier" "$scratch/earlier.msi" 1.0 "$publisher" "$url" \
  "$icon" 2>/dev/null
wine msiexec /i "Z:${scratch//\//\\}\\earlier.msi" /qn ||
  failed "the earlier version did not install"
[ -f "$installed/earlier-only.txt" ] || failed "the earlier version is not installed"

wine msiexec /i "Z:${msi//\//\\}" /qn || failed "msiexec /i returned $?"
[ -f "$installed/sveltara.exe" ] || { echo "FAIL: nothing installed in $installed"; exit 1; }

# Exactly the zip's files, the same bytes: the earlier version's own file is gone.
(cd "$scratch/zip/Sveltara" && find . -type f | sort) >"$scratch/expected"
(cd "$installed" && find . -type f | sort) >"$scratch/actual"
diff -u "$scratch/expected" "$scratch/actual" || failed "installed files differ from the zip's"
while read -r file; do
  cmp -s "$scratch/zip/Sveltara/$file" "$installed/$file" || failed "$file differs from the zip's"
done <"$scratch/expected"

shortcut=
for candidate in "${shortcuts[@]}"; do [ -f "$candidate" ] && shortcut=$candidate; done
if [ -z "$shortcut" ]; then
  failed "no Start-menu shortcut"
else
  # The link holds the target's path as 8-bit text (its link information) or as UTF-16 text,
  # which reads the same once the zero bytes are dropped.
  tr -d '\0' <"$shortcut" | grep -aqi 'Program Files\\Sveltara\\sveltara.exe' ||
    failed "the shortcut does not point at the installed program"
fi

keys=$(entries)
[ "$(echo "$keys" | grep -c .)" = 1 ] || failed "Apps & features entries after the upgrade: ${keys:-none}"
key=$(echo "$keys" | head -n 1)
entry=$(wine reg query "$key" /reg:64 2>/dev/null | tr -d '\r' || true)
echo "$entry"
value() { echo "$entry" | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
[ "$(value DisplayVersion)" = "$version.0" ] || failed "DisplayVersion is '$(value DisplayVersion)'"
[ "$(value Publisher)" = "$publisher" ] || failed "Publisher is '$(value Publisher)'"
[ "$(value URLInfoAbout)" = "$url" ] || failed "URLInfoAbout is '$(value URLInfoAbout)'"
product=${key##*\\}
[[ "$(value UninstallString)" == *"$product"* ]] ||
  failed "UninstallString '$(value UninstallString)' does not name the product $product"

"$here/wine_window.py" 'C:\Program Files\Sveltara\sveltara.exe' || failed "the installed program did not start and close"

# Silently, by the product code, as the entry does.
wine msiexec /x "$product" /qn || failed "msiexec /x returned $?"
[ ! -e "$installed" ] || failed "$installed is still there: $(cd "$installed" && find . | tr '\n' ' ')"
for candidate in "${shortcuts[@]}"; do [ ! -e "$candidate" ] || failed "the shortcut is still there"; done
[ -z "$(entries)" ] || failed "an Apps & features entry is still there"
listing >"$scratch/after"
diff -u "$scratch/before" "$scratch/after" || failed "the prefix's files differ from before the install"

[ "$fail" = 0 ] && echo "installed over an earlier version, started, uninstalled: nothing left"
exit "$fail"
