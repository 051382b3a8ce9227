# shellcheck shell=bash
# Starting Nutrobix as a desktop does: the Exec line of the installed .desktop file, in an
# empty $HOME, without a terminal, under the private Xvfb of tests/support/xvfb.sh. Sourced
# after xvfb.sh.

# exec_line DESKTOP_FILE: the command of the entry, without the field codes (%f, %U, ...).
exec_line() {
  sed -n 's/^Exec=//p' "$1" | head -1 | sed 's/ *%[a-zA-Z]//g'
}

# start_from_desktop DESKTOP_FILE BIN_DIR: runs the entry's command with BIN_DIR first in
# PATH, HOME=$tmp/home (made when missing), no XDG_DATA_HOME, the working directory $HOME;
# its output goes to $tmp/out and $tmp/err.
start_from_desktop() {
  local command
  command=$(exec_line "$1")
  [ -n "$command" ] || fail "no Exec line in $1"
  mkdir -p "$tmp/home"
  # shellcheck disable=SC2086  # the Exec line is split into words as a launcher splits it
  (cd "$tmp/home" && exec env -u XDG_DATA_HOME -u NUTROBIX_DATA_DIR HOME="$tmp/home" \
    PATH="$2:$PATH" $command >"$tmp/out" 2>"$tmp/err" </dev/null) &
  prog_pid=$!
}

# close_nutrobix: ends the program as a closed window does and expects exit code 0.
close_nutrobix() {
  kill -TERM "$prog_pid"
  wait_exit 50 "after SIGTERM"
  [ "$prog_rc" -eq 0 ] || fail "exit code $prog_rc"
}
