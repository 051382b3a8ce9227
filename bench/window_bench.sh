#!/usr/bin/env bash
# Nutrobix's window as a user meets it, side by side with the reference program (a minimal
# event-driven SDL2 window on the software renderer, bench/reference_window.cpp, opened at
# the size of Nutrobix's window) in one private Xvfb, on screens of 640 x 480, 1920 x 1080
# and 3840 x 2160: start to the drawn window, memory and threads after the start, and key to
# presented picture for a pull-down and a report page, with the key held and tapped, at the
# program's default window size and full screen; wake-ups and CPU while idle. The sound is
# SDL's own choice of driver on a machine without sound. Prints the rows of the results
# table (bench/figures.sh).
set -u
build=$(cd "$1" && pwd)
share=$(cd "$(dirname "$0")/../share" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
runs=${BENCH_RUNS:-7}
idle_s=${BENCH_IDLE_S:-20}
screens=${BENCH_SCREENS:-640x480 1920x1080 3840x2160}
# shellcheck source=tests/support/xvfb.sh
. "$here/../tests/support/xvfb.sh"
# shellcheck source=bench/figures.sh
. "$here/figures.sh"

# The helpers that read the window's text and find menu items (as ctest names them to the
# window tests).
export NUTROBIX_WINDOW_TEXT=$build/bin/window_text NUTROBIX_MENU_KEYS=$build/bin/menu_keys
driver=$build/bin/window_driver
reference=$build/bin/reference_window
nutrobix=$build/bin/nutrobix
ref_pid=
on_cleanup() { [ -n "$ref_pid" ] && kill -KILL "$ref_pid" 2>/dev/null; }

# A machine without sound: SDL chooses its driver itself (no SDL_AUDIODRIVER), no sound
# server answers, and ALSA's default device is a card that is not there.
start_without_sound() {
  start_xvfb "$1"
  unset SDL_AUDIODRIVER
  mkdir -p "$tmp/home"
  echo 'pcm.!default { type hw card 31 }' >"$tmp/home/.asoundrc"
  export HOME=$tmp/home PULSE_SERVER=unix:$tmp/no-sound-server PIPEWIRE_REMOTE=no-sound-server
}

stop_xvfb() {
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
}

# value NAME FILE: the values of the lines "NAME value" in FILE.
value() { awk -v n="$1" '$1 == n { print $2 }' "$2"; }
mib() { median | awk '{ printf "%.1f", $1 / 1024 }'; }
keyms() { awk -v n="$1" '$1 == "key_ms" && $2 == n { print $3 }' "$2" | median; }
# figure_key WHAT VALUE REFERENCE: a key's picture within half a frame and no slower than the
# reference's.
figure_key() {
  local holds
  holds=$(awk -v a="$2" -v b="$3" 'BEGIN { print (a != "" && a != "nan" && a <= 8.3 && a <= b) ? "yes" : "NO" }')
  figure_row "$1" "$2" "$3" "≤ 8.3, ≤ 1.0 ×" "$holds"
}
keycpu() { awk -v n="$1" '$1 == "key_cpu_ms" && $2 == n { print $3 }' "$2" | median; }

pulldown_ref=(t:alt+F1 u:Escape)
pulldown_nut=(t:alt+F1 u:Escape)
report_ref=(t:Return t:Return t:Return t:Return)
report_nut=("u:alt+F2 Down Down Return" t:Return t:Return t:Return t:Return)

# keys_at PLACE MODE NAME: the pull-down (and at the default size the report page) with the
# key MODE (held, tapped), both windows at PLACE (0: default size, full: the whole screen);
# results in $tmp/NAME.pulldown.MODE and $tmp/NAME.report.MODE.
keys_at() {
  "$driver" keys "$2" "$runs" "@Referenz:$1" "${pulldown_ref[@]}" \
    "@Nutrobix:$1" "${pulldown_nut[@]}" >"$tmp/$3.pulldown.$2" || fail "pull-down keys ($3, $2)"
  [ "$1" = full ] && return 0
  "$driver" keys "$2" "$runs" "@Referenz:$1" "${report_ref[@]}" \
    "@Nutrobix:$1" "${report_nut[@]}" >"$tmp/$3.report.$2" || fail "report keys ($3, $2)"
}

first=
for screen in $screens; do
  start_without_sound "${screen}x24"
  rm -rf "$tmp/run"
  copy_shipped_data "$share"
  label=${screen/x/ x }

  # Start, memory and threads: the runs of the two programs alternate, the reference at the
  # size Nutrobix chose for this screen.
  : >"$tmp/start.ref"
  : >"$tmp/start.nut"
  for _ in $(seq "$runs"); do
    "$driver" start --at 0 Nutrobix "$tmp/run" "$nutrobix" >>"$tmp/start.nut" ||
      fail "nutrobix start"
    read -r win_w win_h < <(awk '$1 == "window_size" { print $2, $3 }' "$tmp/start.nut" | tail -1)
    "$driver" start --at 0 Referenz "$tmp/run" "$reference" "$win_w" "$win_h" >>"$tmp/start.ref" ||
      fail "reference start"
  done
  size="$label screen, ${win_w} x ${win_h} window"
  figure_ratio "Start to the drawn window, $size (ms)" \
    "$(value start_ms "$tmp/start.nut" | median)" "$(value start_ms "$tmp/start.ref" | median)" 1.5
  figure_ratio "Memory after the start, VmHWM, $size (MiB)" \
    "$(value vmhwm_kib "$tmp/start.nut" | mib)" "$(value vmhwm_kib "$tmp/start.ref" | mib)" 1.5
  if [ -z "$first" ]; then
    figure_limit "Threads after the start" \
      "$(value threads "$tmp/start.nut" | median)" "$(value threads "$tmp/start.ref" | median)" 3
    # Idle: both at once, left alone.
    "$driver" start --idle "$idle_s" --at 0 Referenz "$tmp/run" "$reference" "$win_w" "$win_h" \
      >"$tmp/idle.ref" &
    idle_ref=$!
    sleep 1
    "$driver" start --idle "$idle_s" --at 0 Nutrobix "$tmp/run" "$nutrobix" >"$tmp/idle.nut" ||
      fail "nutrobix idle"
    wait "$idle_ref" || fail "reference idle"
    figure_limit "Idle CPU over ${idle_s} s (% of a core)" \
      "$(value idle_cpu_percent "$tmp/idle.nut")" "$(value idle_cpu_percent "$tmp/idle.ref")" 0.05
    figure_limit "Idle wake-ups per second over ${idle_s} s" \
      "$(value idle_wakeups_per_s "$tmp/idle.nut")" "$(value idle_wakeups_per_s "$tmp/idle.ref")" 2
  fi
  # Full screen differs from the default window where the screen is larger than it.
  full=
  [ "$win_w x $win_h" != "$label" ] && full=yes
  if [ -n "$full" ]; then
    : >"$tmp/full.ref"
    : >"$tmp/full.nut"
    for _ in $(seq "$runs"); do
      "$driver" start --full Nutrobix "$tmp/run" "$nutrobix" >>"$tmp/full.nut" ||
        fail "nutrobix start, full screen"
      "$driver" start --full Referenz "$tmp/run" "$reference" "$win_w" "$win_h" >>"$tmp/full.ref" ||
        fail "reference start, full screen"
    done
    figure_ratio "Memory after the start, VmHWM, $label full screen (MiB)" \
      "$(value vmhwm_kib "$tmp/full.nut" | mib)" "$(value vmhwm_kib "$tmp/full.ref" | mib)" 1.5
  fi

  # Key to picture: both programs running, each raised for its turn.
  (cd "$tmp/run" && exec "$reference" "$win_w" "$win_h") &
  ref_pid=$!
  # The reference's window maps first, so that the one of Nutrobix, which may take its place
  # on a screen of the window's size, comes on top of it and is read, not the other.
  timeout 10 xdotool search --sync --onlyvisible --name '^Referenz$' >/dev/null ||
    fail "no reference window"
  start_in_run "$nutrobix"
  nutrobix_window
  timeout 10 xdotool windowraise "$wid" || fail "xdotool windowraise"
  focus_nutrobix
  # A menu of two foods to show, then its report once, so that every pass through the report
  # begins and ends at the same picture.
  keys alt+F2 Down Return
  for line in 1 150 2 250 0; do type_line "$line"; done
  sleep 1  # the pause after "Menüeingabe ok."
  type_line benchmen
  keys alt+F2 Down Down Return Return Return Return Return
  sleep 0.5
  for mode in held tapped; do keys_at 0 "$mode" "$screen"; done
  [ -n "$full" ] && for mode in held tapped; do keys_at full "$mode" "$screen.full"; done
  for mode in held tapped; do
    figure_key "Key ${mode} to the presented pull-down, $size (ms)" \
      "$(keyms Nutrobix "$tmp/$screen.pulldown.$mode")" \
      "$(keyms Referenz "$tmp/$screen.pulldown.$mode")"
    figure_key "Key ${mode} to the presented report page, $size (ms)" \
      "$(keyms Nutrobix "$tmp/$screen.report.$mode")" \
      "$(keyms Referenz "$tmp/$screen.report.$mode")"
    [ -n "$full" ] && figure_key "Key ${mode} to the presented pull-down, $label full screen (ms)" \
      "$(keyms Nutrobix "$tmp/$screen.full.pulldown.$mode")" \
      "$(keyms Referenz "$tmp/$screen.full.pulldown.$mode")"
  done
  figure_row "CPU of a pull-down key (tapped), $size (ms)" \
    "$(keycpu Nutrobix "$tmp/$screen.pulldown.tapped")" \
    "$(keycpu Referenz "$tmp/$screen.pulldown.tapped")" – –
  [ -n "$full" ] && figure_row "CPU of a pull-down key (tapped), $label full screen (ms)" \
    "$(keycpu Nutrobix "$tmp/$screen.full.pulldown.tapped")" \
    "$(keycpu Referenz "$tmp/$screen.full.pulldown.tapped")" – –
  kill -TERM "$prog_pid"
  wait_exit 50 "after SIGTERM"
  kill -TERM "$ref_pid"
  wait "$ref_pid" 2>/dev/null
  ref_pid=
  stop_xvfb
  [ -z "$first" ] && first=$screen
  last=$screen
done

# How the cost of a key (the CPU it takes the program) grows from the smallest screen to the
# largest (its largest window).
if [ "$first" != "$last" ]; then
  for mode in held tapped; do
    large=$tmp/$last.full.pulldown.$mode
    [ -s "$large" ] || large=$tmp/$last.pulldown.$mode
    growth() {
      awk -v a="$(keycpu "$1" "$large")" -v b="$(keycpu "$1" "$tmp/$first.pulldown.$mode")" \
        'BEGIN { printf "%.2f", a / b }'
    }
    figure_limit "Growth of a pull-down key's CPU ($mode), ${first/x/ x } to ${last/x/ x } full screen (×)" \
      "$(growth Nutrobix)" "$(growth Referenz)" 2
  done
fi
