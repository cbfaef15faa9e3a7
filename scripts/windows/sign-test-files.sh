#!/usr/bin/env bash
# Makes the signed executables of the code-signature test in <out dir>, from <exe>: two files
# signed with one test certificate (as an installed program and its update would be), one signed
# with another certificate, one tampered with after signing, and one left unsigned.
# The certificates are made here with openssl and live only in <out dir>.
set -euo pipefail
out=$1
exe=$2
rm -rf "$out" && mkdir -p "$out"
cert() { # cert <name> <subject>
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=$2" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$out/$1.key" -out "$out/$1.pem" 2>/dev/null
}
sign() { # sign <cert> <in> <out>
  osslsigncode sign -certs "$out/$1.pem" -key "$out/$1.key" -in "$2" -out "$3" >/dev/null
}
cert ours "Pinchlet test signer"
cert theirs "Someone else"
cp "$exe" "$out/unsigned.exe"
sign ours "$exe" "$out/installed.exe"
# The update differs from the installed file by a few bytes at its end.
cp "$exe" "$out/update-body.exe"
printf 'a newer build' >> "$out/update-body.exe"
sign ours "$out/update-body.exe" "$out/update.exe"
sign theirs "$out/update-body.exe" "$out/other-signer.exe"
# One byte of the signed code changed: the signature no longer matches the file.
cp "$out/update.exe" "$out/tampered.exe"
printf '\xff' | dd of="$out/tampered.exe" bs=1 seek=4096 conv=notrunc status=none
rm "$out/update-body.exe" "$out"/*.key
