#!/usr/bin/env bash
# Builds the Debian package into OUT_DIR, which only this test writes; the tests that read
# the package take it from there. cpack's own work folder goes there too, so nothing else
# in the build tree is shared with another test.
# Usage: deb_build.sh CPACK CPACK_CONFIG OUT_DIR
set -euo pipefail
cpack=$1 config=$2 out=$3
if ! command -v dpkg-shlibdeps >/dev/null; then
  echo "FAIL: dpkg-shlibdeps is missing (apt-get install dpkg-dev); it finds the dependencies"
  exit 1
fi
rm -rf "$out"
"$cpack" -G DEB --config "$config" -B "$out"
debs=("$out"/*.deb)
if [ ${#debs[@]} != 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: expected one package in $out"
  exit 1
fi
echo "OK: ${debs[0]}"
