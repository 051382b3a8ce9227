#!/usr/bin/env bash
# No record of the programs is left out of its layer's reset. The changeable objects are
# read from the symbol tables of the built programs (Nutrobix and Blattlux) and of the
# back-ends their tests use (the headless back-end, the headless cell screen): everything
# in .data and .bss, so that a file-local static or a static inside a function counts as
# much as an extern record. Each one must be
#   - a record its layer's reset.cpp puts back with a line `NAME = ...` (NAME as the reset
#     spells it inside its namespace: `heap::Heap = {};`, `Loop = LoopState{};`), or
#   - listed in kKept below, with the reason it stays as it is over a reset.
# File-local state cannot be reached by a reset: it becomes a record of its file's header,
# or it is kept. File-local objects of files that are not ours (the C++ library Blattlux
# carries) are left out. Prints each object that breaks this (and kept entries the
# programs no longer have) and exits 1 if there is one.
#
# Usage: reset_check.sh SOURCE_DIR BINARY...
set -euo pipefail
source_dir=$1
shift

# The layer whose reset puts back the records of a namespace. info/ and shell/ have no
# reset of their own: app's puts back their records.
reset_file() {
  case $1 in
    app | info | shell) echo app/reset.cpp ;;
    editor | data | ui | platform | viewer) echo "$1/reset.cpp" ;;
    *) echo "" ;;
  esac
}

# Objects that stay as they are over a reset: NAME|why.
kKept="
app::MenuTable()::menus|the menu table, built at its first use and never changed
info::(anonymous namespace)::FixedEntries()::entries|the help texts, built at their first use and never changed
platform::(anonymous namespace)::Held|the table locks the process holds, each released by the TableLock that took it; a reset cannot give back a lock that a live TableLock counts on
platform::console::(anonymous namespace)::capture|where a test reads the console's lines: its fixture sets it before the reset and takes it back in TearDown
platform::headless::(anonymous namespace)::GlyphIndex()::index|the font's glyphs to bytes, built at their first use and never changed
platform::headless::(anonymous namespace)::State|the headless back-end's run: headless::Install starts it anew, and until then the reset leaves the null device installed
platform::printer::(anonymous namespace)::Cups()::cups|libcups, loaded once when printing is first asked for
platform::sdl::(anonymous namespace)::PreviousXErrorHandler|the SDL back-end's, which lives as long as the process; resets happen only in tests, on the headless back-end
platform::sdl::(anonymous namespace)::Audio|the SDL back-end's, which lives as long as the process; resets happen only in tests, on the headless back-end
platform::sdl::QuietStderr::depth|the SDL back-end's, which lives as long as the process; resets happen only in tests, on the headless back-end
platform::sdl::QuietStderr::mutex|the SDL back-end's, which lives as long as the process; resets happen only in tests, on the headless back-end
platform::sdl::QuietStderr::saved|the SDL back-end's, which lives as long as the process; resets happen only in tests, on the headless back-end
platform::sdl::SubsystemMutex|the SDL back-end's, which lives as long as the process; resets happen only in tests, on the headless back-end
platform::sdl::(anonymous namespace)::SignalPipe|the SDL back-end's, which lives as long as the process; resets happen only in tests, on the headless back-end
platform::sdl::(anonymous namespace)::State|the SDL back-end's, which lives as long as the process; resets happen only in tests, on the headless back-end
platform::cellscreen::(anonymous namespace)::Cells|the cell screen's run: cellscreen::Install starts it anew, and until then the reset leaves the null text device installed
platform::terminal::Description|the terminal back-end's, which lives as long as the process; resets happen only in tests, on the cell screen
platform::terminal::Shown|the terminal back-end's, which lives as long as the process; resets happen only in tests, on the cell screen
platform::terminal::(anonymous namespace)::Terminal|the terminal back-end's, which lives as long as the process; resets happen only in tests, on the cell screen
platform::terminal::(anonymous namespace)::StopRequested|the terminal back-end's, which lives as long as the process; resets happen only in tests, on the cell screen
platform::terminal::(anonymous namespace)::EndingSignal|the terminal back-end's, which lives as long as the process; resets happen only in tests, on the cell screen
platform::terminal::(anonymous namespace)::ResizeSeen|the terminal back-end's, which lives as long as the process; resets happen only in tests, on the cell screen
platform::terminal::(anonymous namespace)::SuspendRequested|the terminal back-end's, which lives as long as the process; resets happen only in tests, on the cell screen
platform::terminal::(anonymous namespace)::WakeRead|the terminal back-end's, which lives as long as the process; resets happen only in tests, on the cell screen
platform::terminal::(anonymous namespace)::WakeWrite|the terminal back-end's, which lives as long as the process; resets happen only in tests, on the cell screen
platform::terminal::(anonymous namespace)::PutFormatted(char const*, int, int)::formatted|the capabilities with their numbers as the terminal takes them, each formatted once from the description read at the start and never changed
platform::terminal::(anonymous namespace)::SendCells(int)::want|a scratch row that the update of each row fills anew before it reads it
"

declare -A kept=()
while IFS='|' read -r name why; do
  [[ -n $name ]] && kept[$name]=$why
done <<<"$kKept"

# Our source files by name, as the symbol tables name the file of their file-local objects.
our_sources() {
  find "$source_dir" -name '*.cpp' -printf '%f\n' | sort -u
}

# "LOCAL<TAB>NAME" of every changeable object of our code (LOCAL is l for a file-local one).
objects() {
  for binary in "$@"; do
    objdump -t -C "$binary"
  done | awk -F'\t' '
    NR == FNR { ours[$0] = 1; next }
    # A file symbol: the file-local symbols after it are that file'"'"'s.
    substr($1, 18, 7) ~ /f/ {
      file = $2
      sub(/^[0-9a-f]+ +/, "", file)
      next
    }
    {
      n = split($1, head, " ")
      section = head[n]
      if (section !~ /^\.t?(bss|data)(\.|$)/ || section ~ /^\.data\.rel\.ro/) next
      if (substr($1, 18, 7) !~ /O/) next
      name = $2
      sub(/^[0-9a-f]+ +/, "", name)
      sub(/^\.hidden /, "", name)
      if (name !~ /::/ || name ~ /^(std|__gnu_cxx|__cxxabiv1)::/) next
      if (name ~ /^(guard variable for|typeinfo|vtable for|VTT for|construction vtable)/) next
      if (substr($1, 18, 1) == "l" && file != "" && !(file in ours)) next
      print substr($1, 18, 1) "\t" name
    }' <(our_sources) - | sort -u
}

status=0
found=0
declare -A seen=()
while IFS=$'\t' read -r local name; do
  found=$((found + 1))
  seen[$name]=1
  [[ -n ${kept[$name]+x} ]] && continue
  top=${name%%::*}
  reset=$(reset_file "$top")
  if [[ -z $reset ]]; then
    echo "$name: no layer's reset is known for namespace $top (add it to reset_file in $0)"
    status=1
    continue
  fi
  if [[ $local == l || $name == *"(anonymous namespace)"* || $name == *"()::"* ]]; then
    echo "$name: file-local state that $reset cannot reach; make it a record of its file's" \
      "header that $reset puts back, or list it in kKept of $0 with the reason it stays"
    status=1
    continue
  fi
  namespace=$(sed -nE 's/^namespace ([a-z_:]+) \{.*/\1/p' "$source_dir/$reset" | head -n 1)
  spelled=${name#"$namespace"::}
  if ! grep -qE "^[[:space:]]*${spelled}[[:space:]]*=[^=]" "$source_dir/$reset"; then
    echo "$name: not put back by $reset (a line \`$spelled = ...;\` there)"
    status=1
  fi
done < <(objects "$@")

if [[ $found -eq 0 ]]; then
  echo "no changeable object found in $*: objdump's output was not understood"
  exit 1
fi
for name in "${!kept[@]}"; do
  if [[ -z ${seen[$name]+x} ]]; then
    echo "$name: listed in kKept of $0 but no longer in the program; take it out"
    status=1
  fi
done
[[ $status -eq 0 ]] && echo "every one of $found objects is reset or kept with a reason"
exit $status
