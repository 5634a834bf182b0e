#!/usr/bin/env bash
# Makes the Windows packages from a cross-build: the portable zip (a folder Sveltara/ with the
# program, exactly the DLLs it loads, and the licences of what is shipped) and the Windows
# Installer package (make_msi.py, Debian's wixl).
#
# The same inputs give the same bytes: every file's time is SOURCE_DATE_EPOCH (the commit's
# time unless the caller sets it), the zip's entries are sorted and carry no extra fields,
# and the modes are fixed. With SVELTARA_SIGN_KEY set, the program and the package are
# Authenticode-signed (sign.sh); without it nothing is signed.
#
# package.sh PROGRAM QT_PREFIX SOURCE_DIR OUT_DIR VERSION PUBLISHER URL
#
# The DLLs are found by following the imports of the program and of the plugins it loads
# (objdump -p) through Qt's and the MinGW runtime's folders; what is in neither must be a
# system DLL, which tests/windows/check_imports.sh checks in the zip.
set -euo pipefail
program=$1 qt=$2 source=$3 out=$4 version=$5 publisher=$6 url=$7
triple=x86_64-w64-mingw32
here=$(cd "$(dirname "$0")" && pwd)
. "$source/scripts/lib.sh"
. "$source/scripts/windows-lib.sh"
export TZ=UTC LC_ALL=C.UTF-8
umask 022
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null || echo 315532800)
fi
export SOURCE_DATE_EPOCH

# Plugins by folder, as Qt looks for them beside the program: the Windows platform and the
# style that draws the controls with the system's visual styles.
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll)
search=("$qt/bin" $(mingw_runtime_dirs))

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
app="$stage/Sveltara"
mkdir -p "$app"

imports() { "$triple-objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }

# Copies a DLL's imports found in the search folders, and theirs, beside the program.
declare -A shipped=()
ship_imports() {
  local name dir
  for name in $(imports "$1"); do
    [ -n "${shipped[${name,,}]:-}" ] && continue
    for dir in "${search[@]}"; do
      if [ -f "$dir/$name" ]; then
        shipped[${name,,}]=1
        cp "$dir/$name" "$app/$name"
        ship_imports "$app/$name"
        break
      fi
    done
  done
}

cp "$program" "$app/sveltara.exe"
ship_imports "$app/sveltara.exe"
for plugin in "${plugins[@]}"; do
  mkdir -p "$app/$(dirname "$plugin")"
  cp "$qt/plugins/$plugin" "$app/$plugin"
  ship_imports "$app/$plugin"
done
# Debian's libstdc++ DLL carries its debugging information (24 MB of 26).
find "$app" -name '*.exe' -exec "$triple-strip" --strip-all {} +
find "$app" -name '*.dll' -exec "$triple-strip" --strip-unneeded {} +

# Licences, with Windows line ends.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
crlf "$source/LICENSE" "$app/LICENSE.txt"
mkdir "$app/licenses"
crlf /usr/share/common-licenses/LGPL-3 "$app/licenses/Qt-LGPL-3.0.txt"
crlf /usr/share/common-licenses/GPL-3 "$app/licenses/GPL-3.0.txt"
{
  echo "Sveltara ships Qt $SVELTARA_QT_VERSION (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the"
  echo "plugins in platforms/ and styles/) under the GNU Lesser General Public License"
  echo "version 3 (Qt-LGPL-3.0.txt, which adds to GPL-3.0.txt). You may replace these DLLs"
  echo "with your own build of Qt $SVELTARA_QT_VERSION."
  echo
  echo "Source: Debian's source package qt6-base, version $SVELTARA_QT_DEBIAN_VERSION:"
  echo "  https://deb.debian.org/debian/pool/main/q/qt6-base/"
  echo "  (apt-get source qt6-base=$SVELTARA_QT_DEBIAN_VERSION on Debian 12)"
  echo "with these of Debian's patches applied:"
  for entry in "${SVELTARA_QT_PATCHES[@]}"; do echo "  ${entry%% *}"; done
  echo "and built for x86_64-w64-mingw32 with Debian's MinGW-w64 by scripts/windows-qt of the"
  echo "Sveltara sources, configured with:"
  echo "  ${SVELTARA_QT_CONFIGURE[*]}"
  echo
  echo "Qt's copyright notices, including those of the libraries built into it (FreeType,"
  echo "HarfBuzz, PCRE2, libpng, zlib, double-conversion and others), as Debian records them:"
  echo
  cat /usr/share/doc/libqt6core6/copyright
} >"$stage/qt.txt"
crlf "$stage/qt.txt" "$app/licenses/Qt.txt"
{
  echo "libstdc++-6.dll and libgcc_s_seh-1.dll are GCC's runtime libraries: GPL-3.0 with the"
  echo "GCC Runtime Library Exception (below). libwinpthread-1.dll is MinGW-w64's winpthreads"
  echo "library (MIT and BSD licences, below under mingw-w64-libraries/winpthreads)."
  echo "Source: Debian's packages gcc-mingw-w64 and mingw-w64."
  echo
  echo "=== GCC (Debian gcc-mingw-w64) ==="
  cat /usr/share/doc/gcc-mingw-w64-base/copyright
  echo
  echo "=== MinGW-w64 (Debian mingw-w64) ==="
  cat /usr/share/doc/mingw-w64-common/copyright
} >"$stage/mingw.txt"
crlf "$stage/mingw.txt" "$app/licenses/MinGW-runtime.txt"

# Signed before they are packed, so that the zip and the installer hold the signed program.
export SVELTARA_PRODUCT_PAGE_URL="$url"
"$here/sign.sh" "$app/sveltara.exe"

mkdir -p "$out"
base="$out/sveltara-$version-windows-x64"
rm -f "$base.zip" "$base.msi"
find "$app" -type d -exec chmod 755 {} +
find "$app" -type f -exec chmod 644 {} +
find "$app" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && find Sveltara | LC_ALL=C sort | zip -q -X -9 -@ "$base.zip")

/usr/bin/python3 "$here/make_msi.py" "$app" "$base.msi" "$version" "$publisher" "$url" \
  "$source/packaging/icons/sveltara.ico" 2> >(grep -v -e 'GLib-GObject-WARNING' -e '^$' >&2)
"$here/sign.sh" "$base.msi"
echo "Packages: $base.zip $base.msi"
