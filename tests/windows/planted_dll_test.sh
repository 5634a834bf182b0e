#!/usr/bin/env bash
# A DLL planted in the working folder is not loaded: the program searches only its own
# folder and the system folder (app/windows/dll_search.cpp).
#
# planted_dll_test.sh PLANTED_DLL PROBE UNPROTECTED_PROBE ZIP
#   PROBE loads "sveltara_probe.dll" by its bare name with the program's restriction,
#   UNPROTECTED_PROBE the same without it: there the planted copy must be loaded, or this
#   test could not tell. Then the packaged program is started from a folder holding the
#   planted DLL under the names of DLLs it loads on demand, and must load none of them.
set -euo pipefail
planted=$1 probe=$2 unprotected=$3 zip=$4
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${WINEPREFIX:-}" ] || ! command -v wine >/dev/null; then
  echo "SKIPPED: needs wine and the Wine prefix of scripts/windows"
  exit 77
fi
fail=0
failed() { echo "FAIL: $*"; fail=1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
marker=planted-dll-loaded.txt

mkdir "$scratch/cwd"
cp "$planted" "$scratch/cwd/sveltara_probe.dll"
# The probes live elsewhere, so the working folder is the only place the DLL is.
(cd "$scratch/cwd" && wine "$probe") || failed "the probe loaded sveltara_probe.dll from the working folder"
[ ! -e "$scratch/cwd/$marker" ] || failed "the planted DLL ran in the protected probe"
rm -f "$scratch/cwd/$marker"
if (cd "$scratch/cwd" && wine "$unprotected"); then
  failed "without the restriction the planted DLL was not loaded either: this test cannot see it"
fi
[ -e "$scratch/cwd/$marker" ] || failed "without the restriction the planted DLL did not run"
rm -f "$scratch/cwd/$marker"

# The packaged program, which must carry the restriction.
unzip -q "$zip" -d "$scratch/zip"
program="$scratch/zip/Sveltara/sveltara.exe"
# (Not grep -q on the pipe: it would stop reading, and objdump's broken pipe fail the test.)
x86_64-w64-mingw32-objdump -p "$program" | grep -c SetDefaultDllDirectories >/dev/null ||
  failed "sveltara.exe does not call SetDefaultDllDirectories"
# Names the program, Qt and the system libraries load on demand by bare name, and the
# MinGW runtime's: none must come from the working folder.
for name in sveltara_probe.dll uxtheme.dll dwmapi.dll version.dll winmm.dll uiautomationcore.dll \
  d3d9.dll d3d11.dll dxgi.dll dwrite.dll opengl32.dll opengl32sw.dll libEGL.dll libGLESv2.dll \
  d3dcompiler_47.dll shcore.dll imm32.dll cryptbase.dll profapi.dll libgcc_s_dw2-1.dll \
  libssp-0.dll qwindows.dll; do
  cp "$planted" "$scratch/cwd/$name"
done
(cd "$scratch/cwd" && "$here/wine_window.py" "$(echo "Z:$program" | tr / '\\')") ||
  failed "the program did not start and close from the planted folder"
[ ! -e "$scratch/cwd/$marker" ] || failed "the program loaded a DLL planted in its working folder"

[ "$fail" = 0 ] && echo "nothing planted in the working folder was loaded (and without the restriction it was)"
exit "$fail"
