#!/usr/bin/env bash
# Starts nutrobix in its data directory: the current one when it holds the data files,
# otherwise $XDG_DATA_HOME/nutrobix (default ~/.local/share/nutrobix), seeded with the
# shipped files without ever overwriting a user's own tables or reports.
#   launch.sh BIN_DIR SHARE_DIR [program]
set -euo pipefail
bin_dir=$(cd "$1" && pwd)
share_dir=$(cd "$2" && pwd)
program=${3:-nutrobix}

has_data() { [ -e "$1/PRONAMEN.DAT" ] && [ -e "$1/PROWERTE.DAT" ] && [ -e "$1/VITAINFO.DAT" ]; }

if has_data "$PWD"; then
  dir=$PWD
else
  dir=${XDG_DATA_HOME:-$HOME/.local/share}/nutrobix
  mkdir -p "$dir"
  # Seed only what is missing: -n never replaces an existing file. QUELLEN.md is the
  # notice of source, licence and changes that the food data's licence asks to pass on.
  for f in "$share_dir"/*.DAT "$share_dir"/QUELLEN.md; do
    [ -e "$f" ] && cp -n "$f" "$dir/"
  done
fi
# The viewer is started from the data directory or beside nutrobix.
cd "$dir"
exec "$bin_dir/$program"
