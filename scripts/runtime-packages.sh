#!/usr/bin/env bash
# The Debian packages a built program runs on, one a line: those holding the libraries it
# links directly, and the SVG loader its window icon is drawn with.
#   scripts/runtime-packages.sh <program>
set -euo pipefail
program=$1
{
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # usrmerge: a library may be known to dpkg under /lib or /usr/lib.
    dpkg-query -S "*/$soname" 2>/dev/null | sed -n '1s/^\([^:,]*\).*/\1/p'
  done
  echo librsvg2-common
} | sort -u
