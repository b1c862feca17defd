#!/usr/bin/env bash
# The Debian packages a built program runs on, one a line: those holding the libraries it
# links directly (where the loader finds them for this machine), the SVG loader its window
# icon is drawn with, and the authorities its HTTPS requests (updates among them) trust.
#   scripts/runtime-packages.sh <program>
set -euo pipefail
program=$1
found=$(ldd "$program")
paths=()
for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path=$(awk -v name="$soname" '$1 == name && $3 ~ /^\// { print $3 }' <<< "$found")
  [ -n "$path" ] || { echo "the loader finds no $soname" >&2; exit 1; }
  # dpkg knows a file under the path its package ships it at: /lib or /usr/lib (usrmerge).
  paths+=("$path" "${path#/usr}" "/usr$path")
done
{
  # One query for all (each one reads every package's file list).
  dpkg-query -S "${paths[@]}" 2>/dev/null | sed -n 's/^\([^:,]*\).*/\1/p' || true
  echo librsvg2-common
  echo ca-certificates
} | sort -u
