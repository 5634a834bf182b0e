#!/usr/bin/env bash
# The Debian package from deb_build.sh: exactly the program and its desktop files, the
# control fields from the build settings, dependencies found by dpkg-shlibdeps; unpacked into
# a scratch root (never the real system), every file lands where the desktop looks for it
# and the program's libraries resolve.
# SVELTARA_EMULATOR runs a cross build's program (see cmake/Emulator.cmake).
# Usage: deb_test.sh DEB_DIR APP_ID VERSION MAINTAINER HOMEPAGE ICON_SIZE...
set -euo pipefail
dir=$1 id=$2 version=$3 maintainer=$4 homepage=$5
shift 5
sizes=("$@")

debs=("$dir"/*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: no package in $dir"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

echo "== dpkg-deb --info"
dpkg-deb --info "$deb"
echo "== dpkg-deb --contents"
dpkg-deb --contents "$deb"

# Every entry but the folders, against what the package is meant to hold: no tests,
# benchmarks, libraries or headers, whatever install rules others add.
expected=(
  ./usr/bin/sveltara
  "./usr/share/applications/$id.desktop"
  ./usr/share/doc/sveltara/changelog.Debian.gz
  ./usr/share/doc/sveltara/copyright
  "./usr/share/icons/hicolor/scalable/apps/$id.svg"
  ./usr/share/lintian/overrides/sveltara
  ./usr/share/man/man1/sveltara.1.gz
  "./usr/share/metainfo/$id.metainfo.xml"
)
for size in "${sizes[@]}"; do
  expected+=("./usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
printf '%s\n' "${expected[@]}" | sort >"$scratch/expected"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$scratch/actual"
if ! diff -u "$scratch/expected" "$scratch/actual"; then
  fail "the package holds other files than the program and its desktop files (- missing, + extra)"
fi

field() { dpkg-deb --field "$deb" "$1"; }
check_field() { # check_field NAME EXPECTED
  local actual
  actual=$(field "$1")
  [ "$actual" = "$2" ] || fail "$1: '$actual', expected '$2'"
}
check_field Package sveltara
check_field Version "$version-1"
check_field Maintainer "$maintainer"
check_field Section utils
check_field Homepage "$homepage"
[ -n "$(field Description | head -1)" ] || fail "no short description"
[ "$(field Description | wc -l)" -gt 1 ] || fail "no long description"
# The Qt libraries and libc come only from dpkg-shlibdeps; the font is named by hand.
depends=$(field Depends)
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-freefont-ttf; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

# Qt's Wayland platform, recommended: apt installs it with the package by default.
recommends=$(field Recommends)
grep -qE "(^|, )qt6-wayland( |,|$)" <<<"$recommends" ||
  fail "Recommends lacks qt6-wayland: '$recommends'"

root=$scratch/root
dpkg -x "$deb" "$root"
usr=$root/usr
program=$usr/bin/sveltara
[ -x "$program" ] || fail "the program is not installed as an executable in /usr/bin"
[ -f "$usr/share/applications/$id.desktop" ] || fail "no desktop entry"
[ -f "$usr/share/metainfo/$id.metainfo.xml" ] || fail "no metadata"
[ -f "$usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
# A PNG's width and height are the 32-bit big-endian numbers at byte 16 of the file.
for size in "${sizes[@]}"; do
  png=$usr/share/icons/hicolor/${size}x$size/apps/$id.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x$size icon"
    continue
  fi
  read -r -a dims < <(od -An -tu1 -j16 -N8 "$png")
  width=$(((dims[0] << 24) | (dims[1] << 16) | (dims[2] << 8) | dims[3]))
  height=$(((dims[4] << 24) | (dims[5] << 16) | (dims[6] << 8) | dims[7]))
  [ "$width x $height" = "$size x $size" ] || fail "the ${size}x$size icon is $width x $height"
done
# The save dialog looks for the folder data beside the program; without it, it opens in the
# documents folder (tests/packaging/installed_program.py watches it do so).
[ ! -e "$usr/bin/data" ] || fail "the package makes a data folder beside the program"

# The package's architecture is the program's: in its name (others look for the file by
# it) and in its control field.
case $(readelf -h "$program" | sed -n 's/^ *Machine: *//p') in
  *X86-64) machine=amd64 ;;
  AArch64) machine=arm64 ;;
  *) machine="unknown ($(readelf -h "$program" | sed -n 's/^ *Machine: *//p'))" ;;
esac
check_field Architecture "$machine"
[ "$(basename "$deb")" = "sveltara_$version-1_$machine.deb" ] ||
  fail "the package is named $(basename "$deb"), expected sveltara_$version-1_$machine.deb"

# The program's own loader lists what it loads (what ldd does); a cross build's program
# runs it under the emulator, with the libraries of its architecture.
interpreter=$(readelf -l "$program" | sed -n 's/.*program interpreter: \(.*\)]$/\1/p')
# shellcheck disable=SC2086 # the emulator is a command line
list_libraries() { ${SVELTARA_EMULATOR:-} "$interpreter" --list "$program"; }
echo "== $interpreter --list $program"
if [ -z "$interpreter" ] || ! list_libraries; then
  fail "the program's loader cannot read it"
elif list_libraries | grep -q 'not found'; then
  fail "libraries of the installed program do not resolve"
fi
if readelf -S "$program" | grep -q '\.debug_info'; then
  fail "the packaged program is not stripped"
fi

[ "$failures" = 0 ] || exit 1
echo "OK: $deb"
