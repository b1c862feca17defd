#!/usr/bin/env bash
# The Debian packages a built program runs on, one a line: those holding the libraries it
# links directly (where the loader finds them for this machine), the SVG loader its window
# icon is drawn with, and the authorities its HTTPS requests (updates among them) trust.
#   scripts/runtime-packages.sh <program>
set -euo pipefail
program=$1
# dpkg knows a file under the path its package ships it at: /lib or /usr/lib (usrmerge).
owner() {
  local path
  for path in "$1" "${1#/usr}" "/usr$1" "$(realpath "$1")"; do
    dpkg-query -S "$path" 2>/dev/null | sed -n '1s/^\([^:,]*\).*/\1/p' | grep . && return
  done
  echo "no Debian package holds $1" >&2
  return 1
}
{
  found=$(ldd "$program")
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner "$(awk -v name="$soname" '$1 == name && $3 ~ /^\// { print $3 }' <<< "$found")"
  done
  echo librsvg2-common
  echo ca-certificates
} | sort -u
