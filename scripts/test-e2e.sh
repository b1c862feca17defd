#!/usr/bin/env bash
# End-to-end tests: the real program under a virtual display and a private D-Bus
# session (for its single-instance guard), driven through WebKitWebDriver.
#   scripts/test-e2e.sh <build-dir>
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-test}
binary=$(realpath "$build_dir/app/native/lumvik")
[ -x "$binary" ] || { echo "no program at $binary (build it first)" >&2; exit 1; }
# Writes synthetic SoundSwitch projects for the tests.
generator=$(realpath "$build_dir/soundswitch/soundswitch_project_gen")

cd app
LUMVIK_BIN="$binary" LUMVIK_SOUNDSWITCH_GEN="$generator" timeout 600 xvfb-run -a -s "-screen 0 1920x1080x24" \
  dbus-run-session -- npx vitest run --config tests/e2e/vitest.config.ts
