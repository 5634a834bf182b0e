#!/usr/bin/env bash
# The build's hardening flags are Debian's: every flag that
# `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives for this architecture, and
# the ones this project adds (EXTRA), are on the compile command of every source file of
# the program, and its link command has Debian's linker flags.
# Usage: hardening_flags.sh BUILD_DIR DEB_ARCH EXTRA_FLAG...
set -euo pipefail
build=$1 arch=$2
shift 2
extra=("$@")
command -v dpkg-buildflags >/dev/null || { echo "FAIL: dpkg-buildflags is missing (dpkg-dev)"; exit 1; }

# Only the hardening features: no reproducible-build maps, no -g or -O (the build type's).
flags() {
  DEB_HOST_ARCH=$arch DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-all" \
    dpkg-buildflags --get "$1" | tr ' ' '\n' | grep -v -E '^(-g|-O[0-9s]?|)$' || true
}
mapfile -t compile < <({ flags CPPFLAGS; flags CXXFLAGS; printf '%s\n' "${extra[@]}"; } | sort -u)
mapfile -t link < <(flags LDFLAGS)
echo "Compile: ${compile[*]}"
echo "Link: ${link[*]}"
[ ${#compile[@]} -ge 3 ] && [ ${#link[@]} -ge 2 ] ||
  { echo "FAIL: dpkg-buildflags gave too little to compare with"; exit 1; }

failures=0
# The program's own sources: calc/, report/, app/.
commands=$(python3 - "$build/compile_commands.json" <<'PY'
import json, sys
for entry in json.load(open(sys.argv[1])):
    if any(f"/{d}/" in entry["file"] for d in ("calc", "report", "app")) \
            and "/tests/" not in entry["file"] and "/verify/" not in entry["file"]:
        print(entry["file"] + "\t" + entry["command"])
PY
)
[ -n "$commands" ] || { echo "FAIL: no compile command for the program's sources"; exit 1; }
checked=0
while IFS=$'\t' read -r file command; do
  checked=$((checked + 1))
  for flag in "${compile[@]}"; do
    case " $command " in
      *" $flag "*) ;;
      *) echo "FAIL: $file is compiled without $flag"; failures=$((failures + 1)) ;;
    esac
  done
done <<<"$commands"

# The program's link command, from the Ninja file.
link_command=$(grep -A3 -E '^build app/sveltara: CXX_EXECUTABLE_LINKER' "$build/build.ninja" |
  sed -n 's/^ *LINK_FLAGS = //p')
for flag in "${link[@]}"; do
  case " $link_command " in
    *" $flag "*) ;;
    *) echo "FAIL: the program is linked without $flag ($link_command)"; failures=$((failures + 1)) ;;
  esac
done
[ "$failures" = 0 ] || exit 1
echo "OK: $checked source files and the program's link carry every hardening flag"
