#!/usr/bin/env bash
# Runs nutrobix in an empty directory: it writes the loading line and the VITAINFO.DAT
# line, nothing else, and exits 0.
set -u
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
out=$("$bin" </dev/null 2>&1)
rc=$?
expected=$'Ich lade Daten nach, bitte warten.\nDie Datei VITAINFO.DAT existiert nicht, oder ist defekt!'
if [ "$rc" -ne 0 ]; then echo "exit code $rc"; exit 1; fi
if [ "$out" != "$expected" ]; then printf 'unexpected output:\n%s\n' "$out"; exit 1; fi
echo "ok"
