#!/usr/bin/env bash
# The stage benchmark: first in the program users run (WebKitGTK under Xvfb, driven through
# WebKitWebDriver, DMX as ArtDmx to 127.0.0.1:6454), then in Chromium as a second column.
#   scripts/bench-stage.sh [build-dir] [table] [latency] [idle] [soak] [startup] [nextstep] [chromium]
# With no parts named: table, latency, idle and chromium. The program needs a build with
# automation allowed (scripts/test.sh makes one in build-test). It binds UDP 6454: run it in
# a network namespace of its own where other programs may share the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/use-node.sh
build_dir=build-test
if [ $# -gt 0 ] && [ -d "$1" ]; then build_dir=$1; shift; fi
binary=$(realpath "$build_dir/app/native/lumvik" 2>/dev/null || true)
[ -x "$binary" ] || { echo "no program at $build_dir/app/native/lumvik: build it with scripts/build.sh $build_dir -DLUMVIK_AUTOMATION=ON" >&2; exit 1; }

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(table latency idle chromium)
program_parts=()
chromium=false
for part in "${parts[@]}"; do
  if [ "$part" = chromium ]; then chromium=true; else program_parts+=("$part"); fi
done

cd app
if [ ${#program_parts[@]} -gt 0 ]; then
  LUMVIK_BIN="$binary" xvfb-run -a -s "-screen 0 1920x1080x24" \
    dbus-run-session -- npx vite-node bench/stageProgramBench.ts "${program_parts[@]}"
fi
if $chromium; then
  npm run --silent bench:stage
fi
