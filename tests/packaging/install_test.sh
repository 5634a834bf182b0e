#!/usr/bin/env bash
# `cmake --install` into a scratch DESTDIR under the prefix /usr, then the desktop entry and
# the AppStream metadata as the desktops' own validators read them, and the names that tie
# them to the program and its icon.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR APP_ID VERSION ICON_SIZE...
set -euo pipefail
cmake=$1 build=$2 source=$3 id=$4 version=$5
shift 5
sizes=("$@")

for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is missing (apt-get install desktop-file-utils appstream)"
    exit 77
  fi
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

DESTDIR=$scratch/root "$cmake" --install "$build" --prefix /usr
usr=$scratch/root/usr
desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "no desktop entry $desktop"
[ -f "$metainfo" ] || fail "no metadata $metainfo"
[ "$failures" = 0 ] || exit 1

# Hints count too: the entry is clean of them, and a new one deserves a look.
echo "== desktop-file-validate"
if ! output=$(desktop-file-validate "$desktop" 2>&1); then
  fail "desktop-file-validate exited non-zero"
fi
[ -z "$output" ] || echo "$output"
if grep -qE ': (error|warning|hint): ' <<<"$output"; then
  fail "desktop-file-validate reported the above"
fi

# validate-tree also finds the desktop entry that the metadata launches. --strict fails on
# errors, warnings and infos; pedantic notes are shown but not held against the file.
echo "== appstreamcli validate-tree --no-net --strict --pedantic"
if ! output=$(appstreamcli validate-tree --no-net --strict --pedantic "$usr" 2>&1); then
  fail "appstreamcli exited non-zero"
fi
echo "$output"
if grep -qE '^ *[EWI]: ' <<<"$output"; then
  fail "appstreamcli reported errors, warnings or infos"
fi

value() { # value KEY: the key's value in the desktop entry
  sed -n "s/^$1=//p" "$desktop"
}
exec_name=$(value Exec)
[ "$exec_name" = sveltara ] || fail "Exec=$exec_name, expected sveltara"
[ -x "$usr/bin/$exec_name" ] || fail "Exec names $exec_name, which is not installed in bin"
icon=$(value Icon)
[ "$icon" = "$id" ] || fail "Icon=$icon, expected the id $id"
icons=$usr/share/icons/hicolor
[ -f "$icons/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
for size in "${sizes[@]}"; do
  [ -f "$icons/${size}x$size/apps/$icon.png" ] || fail "no ${size}x$size icon $icon.png"
done
cmp -s "$icons/scalable/apps/$icon.svg" "$source/app/icons/sveltara.svg" ||
  fail "the scalable icon is not the window's picture"
cmp -s "$icons/32x32/apps/$icon.png" "$source/app/icons/sveltara-32.png" ||
  fail "the 32-pixel icon is not the window's picture"

grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
# The newest release comes first; it is the version this build makes.
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] ||
  fail "the newest release in the metadata is '$newest', the program is $version"
# Desktops match the running window to the entry by this name.
grep -qF "setDesktopFileName(QStringLiteral(\"$id\"))" "$source/app/main.cpp" ||
  fail "app/main.cpp does not give $id as the desktop file name"
# The save dialog looks for the folder data beside the program; installed, it has none and
# falls back to the documents folder.
[ ! -e "$usr/bin/data" ] || fail "a data folder is installed beside the program"

[ "$failures" = 0 ] || exit 1
echo "OK: installed and validated"
