#!/usr/bin/env bash
# nutrobix with the shipped data under a private Xvfb, worked from the keyboard with xdotool:
# "Editiere Menü" composes a menu of two foods named XVFBMENU, "Edit abspeichern" saves it,
# "Programm beenden" ends the program; the report file must then be in the directory.
set -u
bin=$1
share=$2
# shellcheck source=tests/support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
on_fail() { ls -l "$tmp/run" 2>/dev/null; }

start_nutrobix "$bin" "$share"
focus_nutrobix

compose_xvfbmenu

choose Programm "Programm beenden"
wait_exit 100 "after Programm beenden"
[ "$prog_rc" -eq 0 ] || fail "exit code $prog_rc"

report=$tmp/run/XVFBMENU.MEN
[ "$(head -c 31 "$report")" = "Das Men$(printf '\x81')/Produkt hei$(printf '\xe1')t XVFBMENU" ] ||
  fail "first line: $(head -1 "$report")"
[ "$(grep -c $'\r$' "$report")" -eq 40 ] || fail "not 40 lines with CR LF"
[ "$(sed -n 4p "$report" | head -c 9)" = "  150 g  " ] || fail "first ingredient: $(sed -n 4p "$report")"
[ "$(sed -n 5p "$report" | head -c 9)" = "  250 g  " ] || fail "second ingredient: $(sed -n 5p "$report")"
echo ok
