#!/usr/bin/env bash
# Signing the packages' Windows files (packaging/windows/sign.sh) with a throwaway code-signing
# certificate made here, issued by a throwaway CA: osslsigncode verifies each signature with
# that CA as the only trusted one; the same key and build time sign into the same bytes;
# a changed file no longer verifies; and without a key nothing is touched.
#
# signing_test.sh SIGN_SH ZIP MSI
set -euo pipefail
sign=$(readlink -f "$1") zip=$(readlink -f "$2") msi=$(readlink -f "$3")
for file in "$zip" "$msi"; do
  [ -f "$file" ] || { echo "FAIL: $file is missing (build the target windows_packages)"; exit 1; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
failed() { echo "FAIL: $*"; fail=1; }

cd "$dir"
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj "/CN=Throwaway test CA" -addext basicConstraints=critical,CA:TRUE \
  -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr \
  -subj "/CN=Throwaway code signer" 2>/dev/null
printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature \
  extendedKeyUsage=codeSigning >signer.ext
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 1 \
  -extfile signer.ext -out signer.pem 2>/dev/null
openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -out signer.p12 \
  -passout pass:throwaway-pass

unzip -q "$zip" Sveltara/sveltara.exe
cp Sveltara/sveltara.exe unsigned.exe
cp "$msi" unsigned.msi
cp unsigned.exe program.exe
cp unsigned.msi package.msi

# No key: nothing signed, nothing changed.
output=$(env -u SVELTARA_SIGN_KEY "$sign" program.exe package.msi)
echo "$output" | grep -q "Not signed" || failed "without a key it does not say so: $output"
cmp -s program.exe unsigned.exe && cmp -s package.msi unsigned.msi ||
  failed "without a key the files changed"

export SVELTARA_SIGN_KEY=$dir/signer.p12 SVELTARA_SIGN_PASS=throwaway-pass SOURCE_DATE_EPOCH=1700000000
unset SVELTARA_TIMESTAMP_URL
"$sign" program.exe package.msi
for file in program.exe package.msi; do
  if osslsigncode verify -CAfile ca.pem -in "$file" >"$file.verify" 2>&1; then
    grep -q "Throwaway code signer" "$file.verify" || failed "$file: not signed by the throwaway signer"
  else
    cat "$file.verify"
    failed "$file: the signature does not verify"
  fi
done
# Trusting nothing but the system's CAs, the throwaway chain is refused.
osslsigncode verify -CAfile /etc/ssl/certs/ca-certificates.crt -in program.exe >/dev/null 2>&1 &&
  failed "program.exe verifies without its CA"

# The same file signed again with the same key and time: the same bytes.
cp unsigned.exe again.exe
"$sign" again.exe >/dev/null
cmp -s program.exe again.exe || failed "signing the same file twice gave different bytes"

# A byte changed after signing breaks the signature.
cp program.exe tampered.exe
printf 'X' | dd of=tampered.exe bs=1 seek=1024 conv=notrunc 2>/dev/null
osslsigncode verify -CAfile ca.pem -in tampered.exe >/dev/null 2>&1 &&
  failed "a changed program still verifies"

[ "$fail" = 0 ] && echo "program and package signed and verified with the throwaway CA"
exit "$fail"
