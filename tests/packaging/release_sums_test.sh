#!/usr/bin/env bash
# The release's SHA256SUMS and its GnuPG signature (scripts/release --sums), with a throwaway
# key made here in a private GnuPG home: the sums check out with sha256sum -c; with the key
# named, SHA256SUMS.asc verifies with gpg --verify, and no longer once a sum is changed;
# without a key nothing is signed and the release says so.
# Usage: release_sums_test.sh SOURCE_DIR
set -euo pipefail
src=$1
scratch=$(mktemp -d)
export GNUPGHOME=$scratch/gnupg
cleanup() {
  gpgconf --kill gpg-agent 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

dist=$scratch/dist
mkdir -p "$dist" && mkdir -m 700 "$GNUPGHOME"
printf 'package one\n' >"$dist/sveltara_1.1-1_amd64.deb"
printf 'package two\n' >"$dist/sveltara-1.1-windows-x64.zip"

echo "== Without a key"
output=$(env -u SVELTARA_GPG_KEY "$src/scripts/release" --sums "$dist")
echo "$output"
grep -q 'not signed' <<<"$output" || fail "the release does not say that nothing is signed"
[ ! -e "$dist/SHA256SUMS.asc" ] || fail "a signature was written without a key"
(cd "$dist" && sha256sum --check --strict SHA256SUMS) || fail "SHA256SUMS does not check out"
[ "$(wc -l <"$dist/SHA256SUMS")" = 2 ] || fail "SHA256SUMS should list the two packages only"

echo "== With a throwaway key"
key=release-test@example.com
gpg --batch --quiet --pinentry-mode loopback --passphrase '' \
  --quick-generate-key "Sveltara release test <$key>" ed25519 sign 1d
SVELTARA_GPG_KEY=$key "$src/scripts/release" --sums "$dist"
gpg --batch --verify "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" || fail "gpg --verify rejects SHA256SUMS.asc"
(cd "$dist" && sha256sum --check --strict SHA256SUMS) || fail "SHA256SUMS does not check out"
grep -q 'BEGIN PGP SIGNATURE' "$dist/SHA256SUMS.asc" || fail "the signature is not armored"

echo "== A changed sum no longer verifies"
zeros=$(printf '0%.0s' {1..64})
sed -i "1s/^[0-9a-f]\{64\}/$zeros/" "$dist/SHA256SUMS"
grep -q "^$zeros " "$dist/SHA256SUMS" || fail "the test could not change a sum"
if gpg --batch --verify "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" 2>/dev/null; then
  fail "gpg --verify accepts a changed SHA256SUMS"
fi

[ "$failures" = 0 ] || exit 1
echo "OK: SHA256SUMS, signed and unsigned"
