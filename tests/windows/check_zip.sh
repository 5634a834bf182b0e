#!/usr/bin/env bash
# The portable zip: one folder Sveltara/ with the program, the licences, and exactly the DLLs
# that something shipped imports (or that Qt loads as a plugin); every DLL that any shipped
# file imports is in the zip or is part of Windows. Stripped: no debugging sections.
#
# check_zip.sh ZIP
set -euo pipefail
zip=$1
if [ ! -f "$zip" ]; then
  echo "FAIL: $zip is missing (cmake --build build-windows --target windows_packages)"
  exit 1
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
unzip -q "$zip" -d "$dir"
fail=0
failed() { echo "FAIL: $*"; fail=1; }

[ "$(ls "$dir")" = Sveltara ] || failed "top level is not the one folder Sveltara/: $(ls "$dir")"
app="$dir/Sveltara"
for file in sveltara.exe LICENSE.txt licenses/Qt-LGPL-3.0.txt licenses/GPL-3.0.txt \
  licenses/Qt.txt licenses/MinGW-runtime.txt platforms/qwindows.dll \
  styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  [ -f "$app/$file" ] || failed "missing $file"
done
grep -q "^MIT License" "$app/LICENSE.txt" || failed "LICENSE.txt is not the MIT licence"
grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$app/licenses/Qt-LGPL-3.0.txt" ||
  failed "Qt-LGPL-3.0.txt is not the LGPL"
grep -q "Source: Debian's source package qt6-base" "$app/licenses/Qt.txt" ||
  failed "Qt.txt does not say where Qt's source comes from"
grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$app/licenses/MinGW-runtime.txt" ||
  failed "MinGW-runtime.txt lacks the GCC runtime library exception"

# Windows' own DLLs (and the API sets that stand for them) that the program may import.
system='^(kernel32|user32|gdi32|gdiplus|advapi32|shell32|shlwapi|shcore|ole32|oleaut32|comdlg32|comctl32|uxtheme|dwmapi|imm32|winmm|version|netapi32|userenv|mpr|ws2_32|msvcrt|ntdll|d3d9|d3d11|dxgi|dwrite|setupapi|wtsapi32|crypt32|bcrypt|authz|rpcrt4|uiautomationcore|winspool\.drv|api-ms-win-.*)(\.dll)?$'
declare -A imported=()
while read -r file; do
  while read -r name; do
    lower=${name,,}
    imported[$lower]=1
    if [ -f "$app/$name" ] || ls "$app" | grep -qix "$name"; then
      continue
    fi
    echo "$lower" | grep -Eq "$system" || failed "${file#"$app"/} imports $name, which is neither shipped nor part of Windows"
  done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
  if x86_64-w64-mingw32-objdump -h "$file" | grep -q '\.debug_'; then
    failed "${file#"$app"/} is not stripped"
  fi
done < <(find "$app" -type f \( -iname '*.exe' -o -iname '*.dll' \))

# Nothing shipped for nothing: each DLL beside the program is imported by something shipped;
# the plugins in their folders are loaded by Qt.
for dll in "$app"/*.dll; do
  name=$(basename "$dll")
  [ -n "${imported[${name,,}]:-}" ] || failed "$name is shipped but nothing imports it"
done
plugins=$(cd "$app" && find . -mindepth 2 -name '*.dll' | sort | tr '\n' ' ')
[ "$plugins" = "./platforms/qwindows.dll ./styles/qwindowsvistastyle.dll " ] ||
  failed "plugins shipped: $plugins"

if [ "$fail" = 0 ]; then
  echo "zip holds: $(cd "$dir" && find . -type f | sort | tr '\n' ' ')"
  echo "$(du -sk "$app" | cut -f1) KiB unpacked"
fi
exit "$fail"
