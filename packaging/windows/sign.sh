#!/usr/bin/env bash
# Authenticode-signs Windows files in place with osslsigncode, when SVELTARA_SIGN_KEY names a
# PKCS#12 file holding the code-signing key and its certificate (its password, if any, in
# SVELTARA_SIGN_PASS); time-stamped by SVELTARA_TIMESTAMP_URL when given (RFC 3161). Without
# a key it signs nothing and says so: the unsigned files stay exactly as built.
#
# sign.sh FILE...   (.exe, .dll or .msi)
set -euo pipefail
if [ -z "${SVELTARA_SIGN_KEY:-}" ]; then
  echo "Not signed (no SVELTARA_SIGN_KEY): $*"
  exit 0
fi
[ -f "$SVELTARA_SIGN_KEY" ] || { echo "SVELTARA_SIGN_KEY: no such file: $SVELTARA_SIGN_KEY" >&2; exit 1; }
options=(-pkcs12 "$SVELTARA_SIGN_KEY" -h sha256 -n Sveltara)
if [ -n "${SVELTARA_SIGN_PASS:-}" ]; then
  # Through a file, not the command line, where any user could read it.
  pass_file=$(mktemp)
  trap 'rm -f "$pass_file"' EXIT
  printf '%s' "$SVELTARA_SIGN_PASS" >"$pass_file"
  options+=(-readpass "$pass_file")
fi
if [ -n "${SVELTARA_PRODUCT_PAGE_URL:-}" ]; then options+=(-i "$SVELTARA_PRODUCT_PAGE_URL"); fi
if [ -n "${SVELTARA_TIMESTAMP_URL:-}" ]; then
  options+=(-ts "$SVELTARA_TIMESTAMP_URL")
elif [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  # The signing time the signature claims: the build's, so that the same key signs the same
  # build into the same bytes. A time stamp, when asked for, gives the real time instead.
  options+=(-time "$SOURCE_DATE_EPOCH")
fi
for file in "$@"; do
  osslsigncode sign "${options[@]}" -in "$file" -out "$file.signed" >/dev/null
  mv "$file.signed" "$file"
  echo "Signed: $file"
done
