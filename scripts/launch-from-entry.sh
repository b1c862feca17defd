#!/usr/bin/env bash
# Starts an installed lumvik from its desktop entry, as a launcher does, inside the display
# and D-Bus session it is run in (scripts/test-install.sh gives it a fresh one), then writes
# what the desktop sees of its window into OUT: wm-class, wm-icon (the start of
# _NET_WM_ICON) and launched.png (the display). Ends the program.
#   scripts/launch-from-entry.sh HOME DESKTOP-ID OUT
set -euo pipefail
home=$1 desktop_id=$2 out=$3
[ "$(id -u)" -ne 0 ] || ip link set lo up 2>/dev/null || true
openbox > /dev/null 2>&1 &
HOME=$home gtk-launch "$desktop_id"

# The program: the process that runs from the install tree, and its visible window.
program_pid() {
  local exe
  for exe in /proc/[0-9]*/exe; do
    if [[ "$(readlink "$exe" 2>/dev/null)" == "$home"/.local/share/lumvik/* ]]; then
      exe=${exe#/proc/}
      echo "${exe%/exe}"
      return
    fi
  done
}
pid="" window=""
for _ in $(seq 1200); do
  pid=$(program_pid)
  [ -z "$pid" ] || window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  [ -z "$window" ] || break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window of the program appeared"; exit 1; }
sleep 8 # the page draws

xprop -id "$window" WM_CLASS > "$out/wm-class"
xprop -id "$window" _NET_WM_ICON > "$out/wm-icon.all"
head -n 2 "$out/wm-icon.all" > "$out/wm-icon" && rm "$out/wm-icon.all"
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$out/launched.png"
kill -TERM "$pid"
for _ in $(seq 100); do
  [ -d "/proc/$pid" ] || break
  sleep 0.1
done
