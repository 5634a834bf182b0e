#!/usr/bin/env bash
# The Debian package from deb_build.sh against the distribution's own checkers:
#   lintian          no error and no warning (information tags are listed, not failed; the
#                    package's overrides, packaging/lintian-overrides, give their reasons);
#   hardening-check  every protection of the packaged program (see below where Debian 12
#                    cannot give hardening-check what it looks for).
# hardening-check reads x86 code and notes only for two of its lines (stack clash, control
# flow); on arm64 they are checked here from the code itself, as on x86-64 where the note
# cannot be there.
# Usage: deb_checks.sh lintian|hardening DEB_DIR
set -euo pipefail
check=$1 dir=$2
debs=("$dir"/*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: no package in $dir"; exit 1; }

case $check in
  lintian)
    command -v lintian >/dev/null || { echo "FAIL: lintian is missing (apt-get install lintian)"; exit 1; }
    # --fail-on: the exit code says whether any error or warning was found.
    lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb"
    echo "OK: lintian finds no error or warning in $(basename "$deb")"
    ;;
  hardening)
    command -v hardening-check >/dev/null ||
      { echo "FAIL: hardening-check is missing (apt-get install devscripts)"; exit 1; }
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    dpkg -x "$deb" "$scratch"
    program=$scratch/usr/bin/sveltara
    report=$(hardening-check --verbose "$program" || true)
    echo "$report"
    failures=0
    fail() {
      echo "FAIL: $*"
      failures=$((failures + 1))
    }
    line() { sed -n "s/^ $1: //p" <<<"$report"; }
    for name in "Position Independent Executable" "Stack protected" \
      "Read-only relocations" "Immediate binding"; do
      [ "$(line "$name")" = yes ] || fail "$name: $(line "$name")"
    done
    # Fortify: "yes" needs one call whose buffer size the compiler knows. The program's C++
    # reaches the protectable functions only through the standard library's containers,
    # with sizes known at run time, so hardening-check may find none; then the only calls
    # are those (hardening_flags checks that _FORTIFY_SOURCE is on every compile), and any
    # other unprotected function (strcpy, sprintf, read...) fails here.
    fortify=$(line "Fortify Source functions")
    if [ "$fortify" != "yes" ]; then
      unprotected=$(sed -n 's/^\tunprotected: //p' <<<"$report" | sort -u | tr '\n' ' ')
      [ "$fortify" = "no, only unprotected functions found!" ] ||
        fail "Fortify Source functions: $fortify"
      for function in $unprotected; do
        case $function in
          memcpy | memmove | memset) ;;
          *) fail "Fortify Source functions: $function is called unprotected" ;;
        esac
      done
      echo "  (fortify: only $unprotected with sizes known at run time: no call to protect)"
    fi
    # Stack clash: hardening-check recognises x86's probe loop only, and only in a function
    # with a frame of 4 KiB or more; "unknown" means it found none to look at.
    clash=$(line "Stack clash protection")
    case $clash in yes | unknown*) ;; *) fail "Stack clash protection: $clash" ;; esac
    # Control flow: the ELF note that marks a program IBT/SHSTK (x86-64) or BTI (arm64) is
    # set by the linker only when every object linked in carries it, and Debian 12's glibc
    # start files (Scrt1.o, crti.o, crtn.o) carry none, so no program linked here can have
    # it. What the compiler adds is checked instead: the landing pads at the start of the
    # functions (endbr64; bti c) and, on arm64, the signed return addresses (paciasp).
    # Patterns (grep -E) of what must be found, each with its name.
    case $(readelf -h "$program" | sed -n 's/^ *Machine: *//p') in
      *X86-64) objdump=objdump checks=("landing pads (endbr64)=endbr64") ;;
      # paciasp is itself a landing pad, so GCC puts "bti c" only where it does not sign.
      AArch64)
        objdump=aarch64-linux-gnu-objdump
        checks=("landing pads (bti c, paciasp)=bti[[:space:]]+c|paci[ab]sp"
          "signed return addresses (paciasp)=paci[ab]sp")
        ;;
      *) objdump="" checks=() ;;
    esac
    if [ "$(line "Control flow integrity")" != yes ]; then
      if ! command -v "$objdump" >/dev/null; then
        fail "Control flow integrity: no note, and no $objdump to look at the code"
      else
        "$objdump" -d --no-show-raw-insn "$program" >"$scratch/code"
        returns=$(grep -c -E '^[[:space:]]+[0-9a-f]+:[[:space:]]+ret' "$scratch/code" || true)
        for check in "${checks[@]}"; do
          count=$(grep -c -E "${check#*=}" "$scratch/code" || true)
          echo "  (control flow: ${check%%=*} $count times, $returns returns)"
          # About one a function; a program built without the flag has a handful, from
          # GCC's own start files.
          [ "$count" -ge $((returns / 4)) ] && [ "$count" -ge 100 ] ||
            fail "Control flow integrity: ${check%%=*} only $count times"
        done
      fi
    fi
    if readelf -S "$program" | grep -q ' \.comment '; then
      fail "the packaged program keeps its .comment section"
    fi
    [ "$failures" = 0 ] || exit 1
    echo "OK: $(basename "$deb"): every protection, no .comment"
    ;;
  *)
    echo "Usage: deb_checks.sh lintian|hardening DEB_DIR" >&2
    exit 2
    ;;
esac
