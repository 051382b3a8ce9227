# shellcheck shell=bash
# Shared pieces of the scripts that run a program in a window under a private Xvfb; sourced.
#
#   . "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
#
# Sourcing makes a fresh directory $tmp, with an empty $tmp/home that is HOME from then on
# (none of the user's XDG base folders or data folder), and a trap that, on any exit, kills
# the program ($prog_pid, when set), calls the script's own `on_cleanup` when it defines
# one, stops Xvfb and removes $tmp. `fail` prints its message, the script's `on_fail` (when
# defined), the text of the window ($wid, when set) and the program's output ($tmp/out,
# $tmp/err), and exits 1.
# Every wait is bounded, so that a stuck program or server never hangs a test run, and
# waits for something the script can see: the window, its text, a file, the output.
# Reading the window's text and choosing menu items take the helpers that ctest names in
# NUTROBIX_WINDOW_TEXT and NUTROBIX_MENU_KEYS (tests/support/window_helpers.cmake).

tmp=$(mktemp -d)
mkdir "$tmp/home"
export HOME=$tmp/home
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME NUTROBIX_DATA_DIR
xvfb_pid=
prog_pid=

xvfb_cleanup() {
  [ -n "$prog_pid" ] && kill -KILL "$prog_pid" 2>/dev/null
  declare -F on_cleanup >/dev/null && on_cleanup
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap xvfb_cleanup EXIT

fail() {
  echo "FAIL: $*"
  declare -F on_fail >/dev/null && on_fail
  if [ -n "${wid:-}" ] && [ -n "${NUTROBIX_WINDOW_TEXT:-}" ]; then
    echo "--- the window shows:"
    screen
  fi
  if [ -s "$tmp/out" ]; then echo "--- program output:"; cat "$tmp/out"; fi
  if [ -s "$tmp/err" ]; then echo "--- program errors:"; cat "$tmp/err"; fi
  exit 1
}

# start_xvfb [SCREEN]: a display of our own (Xvfb picks a free number and writes it to
# fd 3), exported as DISPLAY with the SDL drivers for it. SCREEN defaults to 800x600x24;
# the sound goes to SDL's dummy driver unless $xvfb_audio names another.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1:-800x600x24}" -nolisten tcp 3>"$tmp/display" \
    2>"$tmp/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  [ -s "$tmp/display" ] || fail "Xvfb did not start"
  DISPLAY=":$(head -1 "$tmp/display")"
  export DISPLAY
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="${xvfb_audio:-dummy}"
}

# copy_shipped_data SHARE: a directory $tmp/run holding the shipped data files.
copy_shipped_data() {
  mkdir "$tmp/run"
  cp "$1"/PRONAMEN.DAT "$1"/PROWERTE.DAT "$1"/VITAINFO.DAT "$tmp/run/"
}

# start_in_run PROGRAM: runs PROGRAM in $tmp/run with its output in $tmp/out.
start_in_run() {
  (cd "$tmp/run" && exec "$1" >"$tmp/out" 2>&1 </dev/null) &
  prog_pid=$!
}

# start_nutrobix PROGRAM SHARE: a private display, the shipped data from SHARE in $tmp/run,
# and PROGRAM started there.
start_nutrobix() {
  start_xvfb
  copy_shipped_data "$2"
  start_in_run "$1"
}

# wait_for PATTERN TENTHS: waits up to TENTHS tenths of a second for PATTERN in $tmp/out.
wait_for() {
  for _ in $(seq "$2"); do
    grep -q -- "$1" "$tmp/out" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# wait_file PATH TENTHS: waits up to TENTHS tenths of a second for PATH to be non-empty.
wait_file() {
  for _ in $(seq "$2"); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}

# nutrobix_window: waits up to 10 s for the window named Nutrobix (or $window_name, a
# pattern) and sets wid, width and height.
nutrobix_window() {
  wid=$(timeout 10 xdotool search --sync --name "${window_name:-^Nutrobix\$}" | head -1)
  [ -n "$wid" ] || fail "no window opened"
  read -r width height < <(xdotool getwindowgeometry --shell "$wid" |
    awk -F= '/WIDTH|HEIGHT/ {printf "%s ", $2}')
}

# screen: the 25 text rows the window $wid shows (tests/support/window_text.cpp); nothing
# while it shows none (not drawn yet, or closed).
screen() {
  xwd -id "$wid" -silent 2>/dev/null | "${NUTROBIX_WINDOW_TEXT:?}" 2>/dev/null
}

# wait_screen TEXT TENTHS: waits up to TENTHS tenths of a second until the window shows TEXT.
wait_screen() {
  for _ in $(seq "$2"); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# row_shows ROW TEXT: whether row ROW (0 is the menu bar) of the window holds TEXT.
row_shows() {
  screen | sed -n "$(($1 + 1))p" | grep -qF -- "$2"
}

# focus_nutrobix [READY]: waits for the window, gives it the keyboard with the pointer
# resting in its bottom right corner (away from the bar and every pull-down), and waits
# until the main screen shows READY ("Nutrobix ist jetzt bereit." unless given). Keys typed
# from then on wait in the program's queue, during the start chime too.
focus_nutrobix() {
  nutrobix_window
  timeout 10 xdotool mousemove --window "$wid" $((width - 3)) $((height - 3)) \
    windowfocus --sync "$wid" || fail "xdotool focus"
  wait_screen "${1:-Nutrobix ist jetzt bereit.}" 100 || fail "no main screen"
}

# keys KEY...: presses the keys; $key_delay sets the time between keys (ms). The main loop
# drops the keys that come before it takes a menu choice: `choose` waits for that.
keys() {
  timeout 30 xdotool key --delay "${key_delay:-100}" "$@" || fail "xdotool key $*"
}

# type_line TEXT: types TEXT and Return.
type_line() {
  timeout 30 xdotool type --delay 80 "$1" || fail "xdotool type $1"
  keys Return
}

# open_menu TITLE TEXT: opens the menu TITLE with its Alt key and waits until the pull-down
# shows the item TEXT; sets item (its row) and downs (the presses of Down that reach it),
# which come from the menu table by title and text (tests/support/menu_keys.cpp).
open_menu() {
  local menu=
  read -r menu item downs < <("${NUTROBIX_MENU_KEYS:?}" "$1" "$2")
  [ -n "$menu" ] || fail "no item \"$2\" in the menu \"$1\""
  keys "alt+F$menu"
  for _ in $(seq 100); do
    row_shows "$item" "$2" && return 0
    sleep 0.1
  done
  fail "the menu \"$1\" does not show \"$2\""
}

# choose TITLE TEXT: chooses the item TEXT of the menu TITLE from the keyboard, as a person
# does: the menu opens, Down moves onto the item once it is shown, Return chooses it; then
# waits until the pull-down has gone, which the program draws after it took the choice, so
# that the keys that follow are not dropped with the choice.
choose() {
  open_menu "$1" "$2"
  local presses=()
  for _ in $(seq "$downs"); do presses+=(Down); done
  keys "${presses[@]}" Return
  for _ in $(seq 100); do
    row_shows "$item" "$2" || return 0
    sleep 0.1
  done
  fail "\"$2\" of the menu \"$1\" was not chosen"
}

# compose_xvfbmenu: composes 150 g of food 1 and 250 g of food 2 with "Editiere Menü", names
# the menu xvfbmenu and saves it with "Edit abspeichern"; fails when XVFBMENU.MEN does not
# appear in the run folder.
compose_xvfbmenu() {
  choose Edit "Editiere Menü"
  type_line 1
  type_line 150
  type_line 2
  type_line 250
  type_line 0
  # "Menüeingabe ok.", a pause, then the question for the name.
  wait_screen "Wie soll dieses Menü heißen ?" 100 || fail "no question for the menu's name"
  type_line xvfbmenu
  choose Edit "Edit abspeichern"
  wait_file "$tmp/run/XVFBMENU.MEN" 100 || fail "no XVFBMENU.MEN"
}

# wait_exit TENTHS WHAT: waits up to TENTHS tenths of a second for the program to end (fails
# naming WHAT when it does not) and sets prog_rc to its exit code.
wait_exit() {
  for _ in $(seq "$1"); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$prog_pid" 2>/dev/null && fail "still running $2"
  wait "$prog_pid"
  # shellcheck disable=SC2034  # read by the scripts that source this file
  prog_rc=$?
  prog_pid=
}

