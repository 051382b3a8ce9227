#!/usr/bin/env bash
# Runs nutrobix in an empty directory, as a copy without shipped data beside it and with an
# empty $HOME: it names the data folder it chose, writes the loading line and the
# VITAINFO.DAT line, nothing else, and exits 1, a failed start. No display is needed for that.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin" "$dir/home" "$dir/run"
cp "$1" "$dir/bin/nutrobix"
cd "$dir/run" || exit 1
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u NUTROBIX_DATA_DIR HOME="$dir/home" \
  "$dir/bin/nutrobix" </dev/null 2>&1)
rc=$?
expected="Datenordner: $dir/home/.local/share/nutrobix"$'\nIch lade Daten nach, bitte warten.\nDie Datei VITAINFO.DAT existiert nicht, oder ist defekt!'
if [ "$rc" -ne 1 ]; then echo "exit code $rc"; exit 1; fi
if [ "$out" != "$expected" ]; then printf 'unexpected output:\n%s\n' "$out"; exit 1; fi
echo "ok"
